// The export of entries as exchange text over a real app database: the file against a golden
// copy, the sections each entry gets, escaping, pages and display paths, the page written back
// to a document entry, cancel and the empty list.

#include "knowledge_store_fixture.h"

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include <QFile>

namespace iw::knowledge_base::test {
namespace {

using Utils = KnowledgeImportExportUtils;
using std::chrono::milliseconds;

// Shared by the example entry and the base that the golden comparison stores. The two attributes
// must be equal, because an entry whose attribute leads to no stored base gets no category
// section.
const QString exampleBase = QStringLiteral("9f1c2e7ab3d44e5fa6b7c8d9e0f1a2b3");

class ExportTest : public KnowledgeStoreTest {
protected:
    QString path() const { return folder.filePath(QStringLiteral("export.txt")); }
    // Runs the export to its end and then reads the whole file back. A file that cannot be opened
    // also gives an empty array, so an empty result alone does not tell a missing file from an
    // empty one; the cancel test asks QFile::exists for that.
    QByteArray exportEntries(std::vector<db::KnowledgeData> entries, std::function<bool()> isCancelled = {}) {
        runTask(Utils::exportKnowledgeByBaseV3(*repo, std::move(isCancelled), std::move(entries), path()));
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Goes through the import call because that one accepts a unique attribute, which lets a test
    // fix the value an entry refers to.
    db::KnowledgeBaseData base(const QString& name, const std::optional<QString>& attribute = std::nullopt) {
        return runTask(repo->importKnowledgeBase(name, std::nullopt, std::nullopt, std::nullopt, attribute));
    }
    // An entry with the fields for the export filled in, built in memory and never added to the
    // store. Tests change a copy of it, so a change here also touches the golden file and the
    // section rows.
    static db::KnowledgeData example() {
        db::KnowledgeData entry;
        entry.id = 1;
        entry.content = QStringLiteral("The first line of the excerpt,\nand a second one with [brackets].");
        entry.knowledgeBaseUniqueAttribute = exampleBase;
        entry.sourceType = 1;
        entry.sourcePath = QStringLiteral("Document/Reading/field-notes.pdf");
        entry.sourcePage = QStringLiteral("11");
        // The locations are a JSON array kept as a string inside the JSON object, which is why
        // their quotes are escaped. The raw literals pass the backslashes on to the JSON parser
        // unchanged.
        entry.metadata = QStringLiteral(
            R"({"author":"Example Author","unique_identifier":"c1d2e3f4-a5b6-4c7d-8e9f-a0b1c2d3e4f5",)"
            R"("document_location_data":"[{\"chapter\":0,\"page\":11,\"startPosition\":120,\"endPosition\":164}]","source_size":512})");
        entry.commentStr = QStringLiteral("Worth a second look.");
        // The two times lie 600000 ms apart, so an export that mixed up creation and modification
        // would not match.
        entry.creationTime = TimePoint(milliseconds(1700000000000));
        entry.lastModifiedTime = TimePoint(milliseconds(1700000600000));
        return entry;
    }
    static QByteArray golden() {
        QFile file(QStringLiteral(":/knowledge_base/assets/knowledge_export_example.txt"));
        // An ASSERT cannot stand in a function that returns a value. If the resource is missing,
        // the empty array fails the caller's check of the ending instead.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(ExportTest, ExampleEntryMatchesTheGoldenFileAndRecordsStandOneEmptyLineApart) {
    base(QStringLiteral("Reading notes"), exampleBase);
    const QByteArray expected = golden();
    // The comparison of two records relies on this ending: "]\n" plus one more line feed is
    // exactly one empty line before the next record. A golden file with a different ending stops
    // here rather than in a confusing difference below.
    ASSERT_TRUE(expected.endsWith("]\n"));
    EXPECT_EQ(exportEntries({example()}), expected);
    EXPECT_EQ(exportEntries({example(), example()}), expected + '\n' + expected);
}

// Calls the section writer directly, without a file. Each line gets two spaces in front and a line
// feed behind, and a backslash goes before brackets and backslashes. "x\n" gives two lines, since
// the text after its last line feed is an empty line, written as two spaces; the three characters
// [\] become six.
TEST_F(ExportTest, TextLinesAreEscapedAndSplitAtLineFeeds) {
    const struct {
        const char* text;
        const char* lines;
    } cases[] = {
        {"a]b", "  a\\]b\n"},
        {"x\n\ny", "  x\n  \n  y\n"},
        {"a\\b", "  a\\\\b\n"},
        {"[\\]", "  \\[\\\\\\]\n"},
        {"x\n", "  x\n  \n"},
    };
    for (const auto& row : cases) {
        QString out;
        Utils::_exportCommentSection(out, QString::fromUtf8(row.text));
        EXPECT_EQ(out, QString::fromUtf8(row.lines)) << row.text;
    }
}

TEST_F(ExportTest, SectionsFollowTheEntry) {
    const db::KnowledgeBaseData deleted = base(QStringLiteral("Gone"));
    // The attribute of the deleted base stays usable in an entry but no longer leads to a base,
    // which is the case the "deleted base" row needs.
    runTask(repo->deleteKnowledgeBaseWithItems(deleted.id));
    const QString sync = QStringLiteral("Android/data/com.morvo.inkwarden.lunvex/files/sync/Books/a.epub");
    // Each row changes the example and names text that must or must not appear. A creation time of
    // -1 microsecond has to give -1 ms, so times round down; cutting the fraction off would give
    // 0. In key values every carriage return and line feed turns into one space, so "u\r\nv" has
    // two, and a value cannot put a bracket on a line of its own.
    const struct {
        const char* name;
        // A std::function, since some rows capture the sync path or the deleted base, which a
        // plain function pointer could not hold.
        std::function<void(db::KnowledgeData&)> set;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"stored page", [](db::KnowledgeData& e) { e.sourcePage = QStringLiteral("4"), e.metadata = QStringLiteral("{}"); }, {"  page: 5\n"}, {}},
        {"note page",
         [](db::KnowledgeData& e) {
             // The note's page is taken from the metadata and written as it stands, 3, although
             // the example's source page is still 11. A document's page counts from zero and is
             // written one higher, as 4 becoming 5 in the row above.
             e.sourceType = 2, e.sourcePath = QStringLiteral("Note/Diary.note"), e.metadata = QStringLiteral(R"({"note_page":"3"})");
         },
         {"  path: file://Note/Diary.note\n  page: 3\n"},
         {"chapter", "size"}},
        {"sync folder", [&](db::KnowledgeData& e) { e.sourcePath = sync; }, {"  path: webdav://Books/a.epub\n"}, {}},
        {"before the epoch", [](db::KnowledgeData& e) { e.creationTime = TimePoint(std::chrono::microseconds(-1)); },
         {"create_time:\n  timestamp: -1\n"}, {}},
        {"default base", [](db::KnowledgeData& e) { e.knowledgeBaseUniqueAttribute.clear(); }, {}, {"category:"}},
        {"deleted base", [&](db::KnowledgeData& e) { e.knowledgeBaseUniqueAttribute = deleted.uniqueAttribute; }, {}, {"category:"}},
        {"no source path", [](db::KnowledgeData& e) { e.sourcePath.reset(), e.metadata = QStringLiteral(R"({"link_id":"L"})"); }, {},
         {"linkinfo:", "link_id"}},
        {"link id", [](db::KnowledgeData& e) { e.metadata = QStringLiteral(R"({"link_id":"L"})"); }, {"linkinfo:\n  link_id: L\n  path: "}, {}},
        {"empty content", [](db::KnowledgeData& e) { e.content.clear(); }, {"modify_time:\n  timestamp: 1700000600000\n]\n"}, {"content:"}},
        {"line breaks in key values",
         [](db::KnowledgeData& e) { e.metadata = QStringLiteral(R"({"author":"A\n]\n\n[\nB","unique_identifier":"u\r\nv"})"); },
         {"author:\n  name: A ]  [ B\nidentity:\n  unique_id: u  v\n"}, {}},
    };
    for (const auto& row : cases) {
        // A fresh example for each row keeps one row's changes out of the next.
        db::KnowledgeData entry = example();
        row.set(entry);
        const QString text = QString::fromUtf8(exportEntries({entry}));
        for (const QString& part : row.present) EXPECT_TRUE(text.contains(part)) << row.name << "\n" << text.toStdString();
        for (const QString& part : row.absent) EXPECT_FALSE(text.contains(part)) << row.name << "\n" << text.toStdString();
        // Counts the lines that open a record: the search finds those after a line feed, and the
        // bool adds 1 for one at the very start of the text. More than 1 would mean that a value
        // had broken out of its section.
        EXPECT_EQ(text.count(QStringLiteral("\n[\n")) + text.startsWith(QStringLiteral("[\n")), 1) << row.name;
    }
    EXPECT_EQ(_KnowledgeImportExportHelper::convertFromDisplayPath(QStringLiteral("webdav://Books/a.epub")), sync);
    EXPECT_EQ(_KnowledgeImportExportHelper::convertFromDisplayPath(QStringLiteral("webdav:///Books/a.epub")), sync);
    EXPECT_EQ(_KnowledgeImportExportHelper::convertFromDisplayPath(QStringLiteral("file://Note/Diary.note")), QStringLiteral("Note/Diary.note"));
}

TEST_F(ExportTest, PageKnownFromLocationsIsStoredWithoutNoticeOrNewTime) {
    // The entry is stored without a source page; its page is known solely from the locations, as
    // the zero-based 4.
    const db::KnowledgeData entry =
        add(QStringLiteral("excerpt"),
            {.metadata = QStringLiteral(R"({"document_location_data":"[{\"chapter\":0,\"page\":4,\"startPosition\":1,\"endPosition\":2}]"})"),
             .sourcePath = QStringLiteral("Document/a.pdf")},
            {}, 1);
    // Adding the entry may have left notices, so the list starts empty and shows what the export
    // itself causes.
    notifier->notices.clear();
    // With the clock moved on, a modification time set by the write-back would differ from the
    // stored one and fail the comparison of rows.
    clock.advance(std::chrono::seconds(5));
    EXPECT_TRUE(QString::fromUtf8(exportEntries({entry})).contains(QStringLiteral("  page: 5\n")));
    const std::optional<db::KnowledgeData> row = stored(entry.id);
    ASSERT_TRUE(row);
    // Comparing the whole row proves that nothing but the source page changed. It holds the
    // zero-based "4", while the file shows 5.
    db::KnowledgeData expected = entry;
    expected.sourcePage = QStringLiteral("4");
    EXPECT_EQ(*row, expected);
    EXPECT_TRUE(notifier->notices.isEmpty()) << notifier->notices.join(u';').toStdString();
}

TEST_F(ExportTest, CancelBeforeTheFirstEntryLeavesAnEmptyFileAndAnEmptyListMakesNone) {
    // The empty list has to come first: the second export creates the file at the same path, after
    // which its absence could no longer be checked.
    EXPECT_EQ(exportEntries({}), QByteArray());
    EXPECT_FALSE(QFile::exists(path()));
    // The cancel test answers true from its first call. The file is there but empty, so it is
    // opened before that answer ends the export.
    EXPECT_EQ(exportEntries({example()}, [] { return true; }), QByteArray());
    EXPECT_TRUE(QFile::exists(path()));
}

}  // namespace
}  // namespace iw::knowledge_base::test
