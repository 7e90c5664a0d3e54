// The mapping between record paths and cloud paths, with the checks on cloud-given segments,
// and the delete marker that hides an id from cloud lookups.

#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/utils/delete_marker.h"
#include "new_sync/utils/sync_errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace iw::file_sync {
namespace {

// Checks the mapping of record paths to cloud paths and back, and the suffix that marks an id as
// deleted. The path tests are tables run through mapped, which turns a PATH_ILLEGAL exception into
// an empty optional, so that accepted and refused paths go through the same comparison. The calls
// work on plain strings and need no fixture or fake cloud.
struct Row {
    const char* name;
    QString from;
    std::optional<QString> to;  // none: PATH_ILLEGAL
};

// Another kind of exception is not caught and fails the test. A refusal must also name a path, so
// that the caller can tell which entry was meant.
std::optional<QString> mapped(QString (*map)(const QString&), const QString& path) {
    try {
        return map(path);
    } catch (const SyncException& error) {
        EXPECT_EQ(error.code(), ErrorCode::PATH_ILLEGAL);
        EXPECT_FALSE(error.path().value_or(QString()).isEmpty());
        return std::nullopt;
    }
}

TEST(CloudPaths, RecordPathsMapToTheirCloudRoots) {
    // A root has to match the whole first segment, in its exact case: Documents\a begins with
    // Document and is still refused.
    const Row rows[] = {
        {"the Document root", QStringLiteral("Document"), QStringLiteral("/DOCUMENT/Document")},
        {"a style below MyStyle", QStringLiteral(R"(MyStyle\s\x.png)"), QStringLiteral("/NOTE/MyStyle/s/x.png")},
        {"a top-level root", QStringLiteral(R"(INBOX\a.pdf)"), QStringLiteral("/INBOX/a.pdf")},
        {"a longer name than the root", QStringLiteral(R"(Documents\a)"), std::nullopt},
        {"a root's name inside a name", QStringLiteral(R"(Note2\a)"), std::nullopt},
        {"a leading backslash", QStringLiteral(R"(\Document\a)"), std::nullopt},
        {"a leading slash", QStringLiteral("/Note/a"), std::nullopt},
        {"another case", QStringLiteral(R"(document\a)"), std::nullopt},
        {"no root", QStringLiteral(R"(Other\a)"), std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(mapped(cloud_paths::platformPath2CloudPath, row.from), row.to) << row.name;
}

TEST(CloudPaths, CloudPathsMapToRecordPathsOnlyWhenEverySegmentIsSafe) {
    // One trailing slash is dropped, but an empty segment in the middle is refused. A container
    // such as /NOTE has no record path of its own.
    const Row rows[] = {
        {"a nested file", QStringLiteral("/DOCUMENT/Document/a/b.pdf"), QStringLiteral(R"(Document\a\b.pdf)")},
        {"a trailing slash", QStringLiteral("/EXPORT/"), QStringLiteral("EXPORT")},
        {"no leading slash", QStringLiteral("NOTE/Note/x"), QStringLiteral(R"(Note\x)")},
        {"a container", QStringLiteral("/NOTE"), std::nullopt},
        {"no root", QStringLiteral("/DOCUMENT/Other"), std::nullopt},
        {"a root", QStringLiteral("/NOTE/Note"), QStringLiteral("Note")},
        {"a folder whose name begins with a root's", QStringLiteral("/NOTE/Notebook/x"), std::nullopt},
        {"a top-level folder whose name begins with a root's", QStringLiteral("/EXPORTED/x"), std::nullopt},
        {"a root's name in another case", QStringLiteral("/Note2/x"), std::nullopt},
        {"parent segments", QStringLiteral("/NOTE/Note/../../x"), std::nullopt},
        {"backslashes", QStringLiteral(R"(/NOTE/Note/a\..\..\x)"), std::nullopt},
        {"an empty segment", QStringLiteral("/NOTE/Note//x"), std::nullopt},
        {"a NUL", QStringLiteral("/NOTE/Note/a") + QChar(0) + QStringLiteral("b"), std::nullopt},
        {"a DEL", QStringLiteral("/NOTE/Note/a") + QChar(0x7f), std::nullopt},
        {"a current-folder segment", QStringLiteral("/INBOX/./x"), std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(mapped(cloud_paths::toLocalPath, row.from), row.to) << row.name;
}

TEST(CloudPaths, AnIdCarriesTheDeleteMarkerOnlyWithItsOwnHash) {
    const QString id = QStringLiteral("1001");
    EXPECT_TRUE(carriesDeleteMarker(withDeleteMarker(id)));
    // The part after _delete_ is a hash of the id before it, so an id that merely contains
    // _delete_ is not taken for a deleted one.
    EXPECT_EQ(withDeleteMarker(QStringLiteral("a")), QStringLiteral("a_delete_0cc175b9c0f1b6a831c399e269772661"));
    EXPECT_FALSE(carriesDeleteMarker(id + QStringLiteral("_delete_x")));
    // Marking twice hides the marker: the result no longer counts as marked, so an id must be
    // marked once.
    EXPECT_FALSE(carriesDeleteMarker(withDeleteMarker(withDeleteMarker(id))));
    EXPECT_FALSE(carriesDeleteMarker(id));
}

}  // namespace
}  // namespace iw::file_sync
