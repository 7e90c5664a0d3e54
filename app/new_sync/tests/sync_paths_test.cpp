// Record paths under both rule sets, the disk boundary, and the errors' user texts.

#include "sync_fixture.h"

#include "new_sync/utils/file_event_type_parser.h"
#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/record_path_rules.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_names.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/translation.h"

namespace iw::file_sync::test {
namespace {

using SyncPathsTest = SyncTest;

// Pins down how record paths, disk paths and the errors' user texts relate. Record paths are
// relative to the sync root and use backslashes, while disk paths are absolute and use slashes.
// Two pieces of global state steer the functions tested: the rules given to setRecordPathRules
// decide on case and separators, and the folder given to setRoot is what disk paths are converted
// against. A test therefore sets the state it needs before it calls them. The error texts build on
// the same root, which they cut from the paths they show.
TEST_F(SyncPathsTest, RecordPathsUnderBothRuleSets) {
    const WindowsRecordPathRules windows;
    const LinuxRecordPathRules linux;
    struct Rules {
        const char* name;
        const RecordPathRules* rules;
        bool windows;
    } sets[] = {{"windows", &windows, true}, {"linux", &linux, false}};
    for (const Rules& set : sets) {
        setRecordPathRules(set.rules);
        const std::string label = set.name;
        EXPECT_TRUE(containerInSelectedDir(std::nullopt)) << label;
        EXPECT_TRUE(containerInSelectedDir(QStringLiteral("Note"))) << label;
        EXPECT_TRUE(containerInSelectedDir(QStringLiteral("INBOX\\a\\b"))) << label;
        EXPECT_FALSE(containerInSelectedDir(QStringLiteral("Other\\a"))) << label;
        // "Notes" starts with "Note" but is another folder, so the first segment has to match as a
        // whole.
        EXPECT_FALSE(containerInSelectedDir(QStringLiteral("Notes"))) << label;
        EXPECT_FALSE(containerInSelectedDir(QStringLiteral("/tmp/x/Sync/Note"))) << label;
        // A leading backslash makes the path fall outside the selected folders, although isWithin
        // below skips empty segments.
        EXPECT_FALSE(containerInSelectedDir(QStringLiteral("\\Note\\a"))) << label;
        // The windows flag serves as the expected result: those rules ignore case and also take a
        // slash as separator, and the Linux rules do neither.
        EXPECT_EQ(containerInSelectedDir(QStringLiteral("note\\x")), set.windows) << label;
        EXPECT_EQ(isRootSelectedDir(QStringLiteral("note")), set.windows) << label;
        EXPECT_EQ(containerInSelectedDir(QStringLiteral("Note/x")), set.windows) << label;
        // Whole segments, empty ones skipped, strictly below.
        struct Within {
            const char* inner;
            const char* outer;
            // "Note\\a\" and "Note\" shrink to Note, a and Note, so the first lies below. "Note\a"
            // and "Note\a\" name the same folder, so neither is below the other, and an empty
            // outer path holds nothing.
            bool below;
        } withins[] = {{"Note\\a\\b", "Note\\a", true},   {"Note\\\\a\\", "Note\\", true}, {"Note\\a", "Note\\a\\", false},
                       {"Note\\ab", "Note\\a", false},     {"Note\\a", "", false},             {"Note", "Note\\a", false}};
        for (const Within& w : withins)
            EXPECT_EQ(set.rules->isWithin(QString::fromLatin1(w.inner), QString::fromLatin1(w.outer)), w.below) << label << ' ' << w.inner;

        // Case counts here under both rule sets; the leniency of the Windows rules does not reach
        // this comparison. Two missing paths are equal, a missing and a present one are not.
        EXPECT_FALSE(pathsEqual(QStringLiteral("A"), QStringLiteral("a"))) << label;
        EXPECT_TRUE(pathsEqual(std::nullopt, std::nullopt)) << label;
        EXPECT_FALSE(pathsEqual(QStringLiteral("A"), std::nullopt)) << label;
        EXPECT_TRUE(equalsIgnoreCase(QStringLiteral("A"), QStringLiteral("a"))) << label;
        EXPECT_EQ(getPdfByMark(QStringLiteral("x.note.mark")), QStringLiteral("x.note")) << label;
        // The ending is matched whatever its case and kept as written. A name that is no PDF gives
        // no mark name instead of an error.
        EXPECT_EQ(getMarkByPdf(QStringLiteral("a.PDF")), QStringLiteral("a.PDF.mark")) << label;
        EXPECT_EQ(getMarkByPdf(QStringLiteral("a.note")), std::nullopt) << label;
        // Text that is not recognised, here because of its capital, falls back to noChange and
        // raises nothing.
        EXPECT_EQ(FileEventTypeParser::fromString(QStringLiteral("Create")), db::FileEventType::noChange) << label;
        EXPECT_EQ(FileEventTypeParser::fromString(QStringLiteral("delete")), db::FileEventType::delete_) << label;
        // The first segment is not counted: Note, a and b.note give 2, and Note alone gives 0.
        EXPECT_EQ(countPathSegments(QStringLiteral("Note\\a\\b.note")), 2) << label;
        EXPECT_EQ(countPathSegments(QStringLiteral("Note")), 0) << label;
        EXPECT_EQ(ensurePath(QString()), QStringLiteral("/")) << label;
        // A leading slash is added and the trailing one cut, except for the bare root. With false
        // as second argument the text comes back unchanged.
        EXPECT_EQ(ensurePath(QStringLiteral("a/b/")), QStringLiteral("/a/b")) << label;
        EXPECT_EQ(ensurePath(QStringLiteral("/")), QStringLiteral("/")) << label;
        EXPECT_EQ(ensurePath(QStringLiteral("a/"), false), QStringLiteral("a/")) << label;
    }
    // The rules were passed by address and live on this test's stack, so the global pointer is
    // reset before they go.
    setRecordPathRules(nullptr);
}

TEST_F(SyncPathsTest, DiskBoundarySwapsSeparators) {
    setRoot(QStringLiteral("/tmp/x/Sync"));
    EXPECT_EQ(relativePath(QStringLiteral("/tmp/x/Sync/Note/a b/c.note")), QStringLiteral("Note\\a b\\c.note"));
    EXPECT_EQ(absolutePath(QStringLiteral("Note\\a b\\c.note")), QStringLiteral("/tmp/x/Sync/Note/a b/c.note"));
    // A path already in record form passes through, so converting twice does no harm.
    EXPECT_EQ(relativePath(QStringLiteral("Note\\kept")), QStringLiteral("Note\\kept"));
    // Spaces at the ends of a name belong to it; trimming them would point to another file.
    EXPECT_EQ(relativePath(QStringLiteral("/tmp/x/Sync/Note/ spaced ")), QStringLiteral("Note\\ spaced "));
    // A backslash inside a disk name would read as a separator: "a\b.note" would become file
    // b.note in folder a and could not be turned back. The other two lie outside the root, the
    // last by way of "..".
    for (const char* outside : {"/tmp/x/Sync/Note/a\\b.note", "/tmp/x/Other/a", "/tmp/x/Sync/../a"}) {
        try {
            relativePath(QString::fromUtf8(outside));
            ADD_FAILURE() << outside;
        } catch (const SyncException& error) {
            EXPECT_EQ(error.code(), ErrorCode::PATH_ILLEGAL) << outside;
        }
    }
    EXPECT_EQ(toWatchRelativePath(QStringLiteral("/tmp/x/Sync/Note/a.pdf")), QStringLiteral("Note\\a.pdf"));
    EXPECT_EQ(toWatchRelativePath(QStringLiteral("Note\\a.pdf")), QStringLiteral("Note\\a.pdf"));
    // Where relativePath throws, this function answers with no value. The root itself gives none
    // either, and "~$a.docx" lies inside but is left out because of its name.
    for (const char* none : {"", "/tmp/x/Sync", "/tmp/x/Sync/Note/a\\b", "/tmp/y/a", "/tmp/x/Sync/Note/~$a.docx"})
        EXPECT_EQ(toWatchRelativePath(QString::fromUtf8(none)), std::nullopt) << none;

    EXPECT_EQ(insideSyncRoot(QStringLiteral("Note/a/../b")), QStringLiteral("/tmp/x/Sync/Note/b"));
    // The path is resolved before it is judged: "Note/../../x" climbs one level above the root.
    // The empty path and "." resolve to the root itself, which is refused as well.
    for (const char* escaping : {"../etc/passwd", "Note/../../x", "", "."}) {
        try {
            insideSyncRoot(QString::fromUtf8(escaping));
            ADD_FAILURE() << escaping;
        } catch (const SyncException& error) {
            EXPECT_EQ(error.code(), ErrorCode::PATH_ILLEGAL) << escaping;
        }
    }

    setRoot(std::nullopt);
    // Without a root, asking for it throws, while the watch conversion just gives no value.
    EXPECT_THROW(rootPath(), SyncRootNotSetError);
    EXPECT_EQ(toWatchRelativePath(QStringLiteral("/tmp/x/Sync/Note/a.pdf")), std::nullopt);
}

TEST_F(SyncPathsTest, ErrorTextsShowCodeMessageAndShortPath) {
    setRoot(QStringLiteral("/tmp/r"));
    const QString unsynced = tr(QStringLiteral("file_explorer_sync_there_are_has_unsync_files"));
    // The code decides what is shown. A storage error drops its path, an illegal name puts its
    // message in place of the standard text, and the others add message or path on a new line. The
    // root shortens to nothing and so adds no line; "/tmp/r2/x" shares the letters of "/tmp/r" but
    // is not below it and stays whole.
    struct Row {
        const char* name;
        SyncException error;
        QString expected;
    } rows[] = {
        {"storage error hides its path", SyncException(ErrorCode::NOT_ENOUGH_STORAGE, QStringLiteral("/tmp/r/Note/a")),
         tr(QStringLiteral("file_explorer_sync_inkwarden_not_enough_storage"))},
        {"illegal name shows message and path",
         SyncException(ErrorCode::ILLEGAL_CHARACTERS, QStringLiteral("/tmp/r/Note/a"), QStringLiteral("m")), "m\nNote/a"},
        {"illegal name without message", SyncException(ErrorCode::ILLEGAL_CHARACTERS),
         tr(QStringLiteral("file_explorer_sync_spechars_sync_file"))},
        {"http error with message", SyncHttpException(-1, QStringLiteral("E0078"), QStringLiteral("m")), unsynced + "\nm"},
        {"root itself", SyncException(ErrorCode::UNKNOWN, QStringLiteral("/tmp/r")), unsynced},
        {"outside the root", SyncException(ErrorCode::UNKNOWN, QStringLiteral("/tmp/r2/x")), unsynced + "\n/tmp/r2/x"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.error.toString(), row.expected) << row.name;
    EXPECT_EQ(removeAbsoluteRootPath(QStringLiteral("/tmp/r")), QString());
    EXPECT_EQ(removeAbsoluteRootPath(QStringLiteral("/tmp/r/Note/a")), QStringLiteral("Note/a"));
    EXPECT_EQ(removeAbsoluteRootPath(QStringLiteral("/other/x")), QStringLiteral("/other/x"));
    EXPECT_EQ(SyncHttpException(500, std::nullopt).code(), ErrorCode::HTTP);
    EXPECT_EQ(errorCodeText(ErrorCode::MD5_ERROR), QStringLiteral("ErrorCode.MD5_ERROR"));
    // The line break is added between two texts that both have content, so an empty first part
    // leaves no blank line at the top.
    EXPECT_EQ(combineString(QString(), QString()), QString());
    EXPECT_EQ(combineString(QString(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(combineString(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a\nb"));
}

}  // namespace
}  // namespace iw::file_sync::test
