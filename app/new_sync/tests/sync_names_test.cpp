// Conflict names, shortened names, name checks and the ignore rules.

#include "sync_fixture.h"

#include "new_sync/utils/ignore_rules.h"
#include "new_sync/utils/sync_errors.h"
#include "new_sync/utils/sync_names.h"

#include "lib_base/translation.h"

namespace iw::file_sync::test {
namespace {

// Holds the clock at 14:07:09.123 local time. The SyncTest constructor has fixed the time zone
// before SetUp runs, so localMoment() already reckons with it.
class SyncNamesTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        clock.setNow(localMoment(QDate(2024, 3, 5), QTime(14, 7, 9, 123)));
    }
};

TEST_F(SyncNamesTest, ConflictNamesCarryTheLocalTime) {
    // Year, month, day, hour, minute, second and milliseconds without separators, 17 digits.
    const QString stamp = QStringLiteral("20240305140709123");
    // A marker with 17 digits is replaced, in either letter case, so repeated conflicts do not
    // pile up markers; 123 is too short and counts as part of the name. The marker goes before the
    // last extension, but in book.epub.mark before .epub.mark, so the mark's name still fits a
    // document renamed the same way.
    struct Row {
        const char* name;
        QString given;
        QString expected;
    } rows[] = {
        {"plain file", "report.pdf", "report_CONFLICT_" + stamp + ".pdf"},
        {"old marker replaced", "report_CONFLICT_20230101000000000.pdf", "report_CONFLICT_" + stamp + ".pdf"},
        {"old marker in lower case", "report_conflict_20230101000000000.pdf", "report_CONFLICT_" + stamp + ".pdf"},
        {"too few digits", "report_CONFLICT_123.pdf", "report_CONFLICT_123_CONFLICT_" + stamp + ".pdf"},
        {"document mark", "book.epub.mark", "book_CONFLICT_" + stamp + ".epub.mark"},
        {"other mark", "data.mark", "data_CONFLICT_" + stamp + ".mark"},
        {"folder", "Archive", "Archive_CONFLICT_" + stamp},
        {"two extensions", "a.tar.gz", "a.tar_CONFLICT_" + stamp + ".gz"},
        {"hidden name", ".hidden", ".hidden_CONFLICT_" + stamp},
    };
    for (const Row& row : rows) EXPECT_EQ(generateNewName(row.given), row.expected) << row.name;

    // A path of one part stays as it is unless the first argument is true; in Note\Work the last
    // part is renamed even with false.
    EXPECT_EQ(generateNewPath(false, QStringLiteral("Note")), QStringLiteral("Note"));
    EXPECT_EQ(generateNewPath(true, QStringLiteral("Note")), "Note_CONFLICT_" + stamp);
    EXPECT_EQ(generateNewPath(false, QStringLiteral("Note\\Work")), "Note\\Work_CONFLICT_" + stamp);
    EXPECT_EQ(generateTempPath(QStringLiteral("Note\\a.pdf")), QStringLiteral("Note\\.tmp_a.pdf"));
}

TEST_F(SyncNamesTest, LongNamesAreCutAtWholeCharacters) {
    // 254 is the greatest length allowed, counted in UTF-8 bytes.
    const QString ascii254(254, u'a');
    EXPECT_EQ(trimFileNameToFitLength(ascii254), ascii254);
    EXPECT_TRUE(checkFileNameLength(ascii254));
    EXPECT_FALSE(checkFileNameLength(ascii254 + u'a'));

    QString ascii300;
    for (int i = 0; i < 300; ++i) ascii300 += QChar(u'a' + i % 26);
    // 125 bytes from each end and three dots make 253. The letters run through the alphabet, so an
    // end taken from the wrong place would not compare equal.
    EXPECT_EQ(trimFileNameToFitLength(ascii300), ascii300.left(125) + "..." + ascii300.right(125));

    // 100 letters of three bytes: byte 125 falls inside the 42nd letter.
    const QString wide(100, QChar(0x65E5));
    const QString cut = trimFileNameToFitLength(wide);
    const QByteArray utf8 = cut.toUtf8();
    EXPECT_LE(utf8.size(), 254);
    // U+FFFD would show a letter cut in the middle of its bytes.
    EXPECT_FALSE(cut.contains(QChar(0xFFFD)));
    EXPECT_EQ(QString::fromUtf8(utf8), cut);
    // 41 letters are 123 bytes, so each end shrinks from 125 to whole letters and the result has
    // 123 + 3 + 123 = 249.
    EXPECT_EQ(cut, QString(41, QChar(0x65E5)) + "..." + QString(41, QChar(0x65E5)));

    // A conflict copy of a long name keeps its extension.
    const QString longConflict = generateNewName(QString(250, u'b') + ".pdf");
    // 250 letters and .pdf already fill 254 bytes, and the marker adds 27, so 281 must be cut. The
    // cut falls in the middle, which spares the extension.
    EXPECT_LE(longConflict.toUtf8().size(), 254);
    EXPECT_TRUE(longConflict.endsWith(".pdf"));
}

// The names . and .. also end in a dot, but must be reported as names that cannot be used and not
// as a bad suffix. Reserved names are compared whole: con is refused, CON.txt accepted.
TEST_F(SyncNamesTest, NameChecksThrowTheFirstRuleBroken) {
    struct Row {
        QString name;
        const char* key;  // nullptr: acceptable
    } rows[] = {
        {"", "file_explorer_sync_file_name_not_empty"},
        {".", "file_explorer_sync_file_name_can_not_be"},
        {"..", "file_explorer_sync_file_name_can_not_be"},
        {"a:b", "file_explorer_file_name_illegal_characters"},
        {"a\\b", "file_explorer_file_name_illegal_characters"},
        {QStringLiteral("a") + QChar(u'\0') + "b", "file_explorer_file_name_illegal_characters"},
        {"a.", "file_explorer_file_name_illegal_suffix"},
        {"con", "file_explorer_sync_file_name_windows_reserve"},
        {"CON.txt", nullptr},
        {" a", "file_explorer_sync_file_name_windows_prefix_illegal"},
        {"a ", "file_explorer_sync_file_name_windows_suffix_illegal"},
        {"plan.note", nullptr},
    };
    const QString path = root + "/Note/x";
    for (const Row& row : rows) {
        const std::string label = row.name.toStdString();
        if (!row.key) {
            EXPECT_FALSE(hasIllegalCharacters(row.name, path)) << label;
            continue;
        }
        try {
            hasIllegalCharacters(row.name, path);
            // Reached only if nothing was thrown: a broken rule is reported by exception, not by
            // the return value.
            ADD_FAILURE() << "accepted " << label;
        } catch (const SyncException& error) {
            const QString key = QString::fromLatin1(row.key);
            const QString expected = key == "file_explorer_file_name_illegal_characters"
                                         ? trArgs(key, {QStringLiteral("\\/:*?\"<>|")})
                                         : tr(key);
            EXPECT_EQ(error.code(), ErrorCode::ILLEGAL_CHARACTERS) << label;
            EXPECT_EQ(error.errorMsg(), expected) << label;
            EXPECT_EQ(error.path(), path) << label;
        }
    }
    // Without the list in the text, both sides of the comparison above could lack it and still be
    // equal.
    EXPECT_TRUE(trArgs("file_explorer_file_name_illegal_characters", {"\\/:*?\"<>|"}).contains("\\/:*?\"<>|"));
    EXPECT_FALSE(isValidWindowsFilename("con"));
    EXPECT_TRUE(isValidWindowsFilename("CON.txt"));
}

TEST_F(SyncNamesTest, IgnoreRulesLookAtTheBaseNameOnly) {
    // Letter case counts for some rules and not for others: .TMP_upload and movie.PART are
    // ignored, while .ds_store, thumbs.db and a.SWP are not. An empty name counts as ignored.
    for (const char* name : {"notes~", "#a#", ".DS_Store", ".TMP_upload", "~WRL0001.TMP", "movie.PART", "Thumbs.db", "a.docxxxx",
                             "", "~$report.docx", ".~lock.a.odt#", "x.vsk-wal", "a.note.repair", "a.note.rollback", "a.swp", ".sb-1", "update.zip",
                             "page.vsk.prev.jpg", "a.Download", ".update"})
        EXPECT_TRUE(isEditorLockOrTempFile(QString::fromUtf8(name))) << name;
    for (const char* name : {"~", "#", "##", ".ds_store", "~wrl0001.tmp", "thumbs.db", "notes.txt", "a.docx", "a.SWP", "a.prev.jpg",
                             "a.repair", "update", "a.partx"})
        EXPECT_FALSE(isEditorLockOrTempFile(QString::fromUtf8(name))) << name;
    // A folder named like a lock file does not make the files in it ignored.
    EXPECT_FALSE(isEditorLockOrTempPath("Note\\~$x\\plan.note"));
    EXPECT_TRUE(isEditorLockOrTempPath("Note\\x\\~$plan.note"));
    // An ignored path is answered with the code for a file that does not exist, and no path with
    // no code.
    EXPECT_EQ(isFilter(QStringLiteral("Note\\a.part")), ErrorCode::FILE_NOT_EXIST);
    EXPECT_EQ(isFilter(std::nullopt), std::nullopt);
    // One ignored name is enough, be it in the path or in the delete path.
    EXPECT_TRUE(isFilteredSyncRecord(QStringLiteral("Note\\a.pdf"), QStringLiteral("Note\\.tmp_a.pdf")));
    // An empty path is no match here, although an empty name is one for isEditorLockOrTempFile().
    EXPECT_FALSE(isFilteredSyncRecord(QString(), std::nullopt));
}

}  // namespace
}  // namespace iw::file_sync::test
