// The helpers of names, kinds and display texts, and the free-name moves and copies on a real
// sync folder.

#include "browser_fixture.h"

#include "file_explorer/file_errors.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_moves.h"
#include "file_explorer/file_names.h"
#include "file_explorer/file_texts.h"

#include "lib_base/interface_locale.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTimeZone>

namespace iw::file_explorer::test {
namespace {

// The number goes in front of the extension, or at the end when there is none, and no number
// leaves the name as it is. The result stays within 150 UTF-8 bytes by shortening the part before
// the number, so the number and the extension survive the cut.
TEST(FileNames, NumberedNamesKeepTheirNumberAndNeverSplitALetter) {
    EXPECT_EQ(numberedName(QStringLiteral("a.pdf"), std::nullopt), QStringLiteral("a.pdf"));
    EXPECT_EQ(numberedName(QStringLiteral("a.pdf"), 2), QStringLiteral("a(2).pdf"));
    EXPECT_EQ(numberedName(QStringLiteral("noext"), 1), QStringLiteral("noext(1)"));

    const QString longLatin = QString(146, u'x') + QStringLiteral(".pdf");  // 150 bytes
    const QString numbered = numberedName(longLatin, 3);
    // 146 letters, "(3)" and ".pdf" would be 153 bytes, so three letters give way: 143 + 3 + 4 =
    // 150.
    EXPECT_EQ(getBytes(numbered), 150);
    EXPECT_TRUE(numbered.endsWith(QStringLiteral("(3).pdf")));

    QString fourByte;
    // One such letter is four bytes in UTF-8 and two QChars, so a cut made by bytes or by QChars
    // can fall inside it.
    for (int i = 0; i < 40; ++i) fourByte += QString::fromUcs4(U"\U0001F600", 1);  // 160 bytes
    for (const QString& name : {numberedName(fourByte + QStringLiteral(".txt"), 7), sanitizeFileName(fourByte + QStringLiteral(".txt"))}) {
        // The result may fall short of 150. "(7).txt" takes 7 bytes and leaves 143, which hold at
        // most 35 whole letters (140 bytes), so the numbered name ends at 147 bytes or less.
        EXPECT_LE(getBytes(name), 150) << name.toStdString();
        // Half of a surrogate pair has no UTF-8 form and is replaced in the conversion, so a name
        // cut inside a letter would come back different.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "no half letter at the cut";
    }
    EXPECT_TRUE(numberedName(fourByte + QStringLiteral(".txt"), 7).endsWith(QStringLiteral("(7).txt")));
}

// Each row gives a name that is refused as typed and the legal one made from it. Blanks at the
// ends and a trailing dot go, while refused characters and a leading dot turn into "_".
TEST(FileNames, SanitisingMakesRefusedNamesLegal) {
    const struct {
        const char* name;
        QString given;
        QString clean;
    } rows[] = {
        {"characters, blanks and a trailing dot", QStringLiteral(" a:b?.txt. "), QStringLiteral("a_b_.txt")},
        {"a leading dot", QStringLiteral(".hidden"), QStringLiteral("_hidden")},
        {"a reserved name", QStringLiteral("NUL"), QStringLiteral("NUL_")},
        {"only dots", QStringLiteral("..."), QStringLiteral("_")},
        {"only blanks", QStringLiteral("   "), QStringLiteral("unnamed")},
    };
    // For "..." the leading dot has to become "_" before the trailing dots are dropped. In the
    // other order nothing would be left of the name, as with the blanks that end up as "unnamed".
    for (const auto& row : rows) EXPECT_EQ(sanitizeFileName(row.given), row.clean) << row.name;
}

// The function returns the translated message itself, or nullopt for a legal name, so a caller can
// show the value directly. The length row is one byte over the limit of 150. A reserved name is
// caught in lower case too, and its message quotes that name, while a refused character gets the
// whole list of such characters.
TEST(FileNames, RefusalMessagesFollowTheFirstRuleThatApplies) {
    const struct {
        const char* name;
        QString given;
        std::optional<QString> message;
    } rows[] = {
        {"empty", QString(), iw::tr(QStringLiteral("file_explorer_file_name_not_null_hint"))},
        {"leading dot", QStringLiteral(".git"), iw::tr(QStringLiteral("file_explorer_file_name_illegal_prefix"))},
        {"151 letters", QString(151, u'a'), iw::trArgs(QStringLiteral("file_explorer_file_name_too_long_hint"), {QStringLiteral("150")})},
        {"reserved", QStringLiteral("con"), iw::trArgs(QStringLiteral("file_explorer_file_name_illegal_characters"), {QStringLiteral("con")})},
        {"trailing dot", QStringLiteral("a.b."), iw::tr(QStringLiteral("file_explorer_file_name_illegal_suffix"))},
        {"refused character", QStringLiteral("a|b"),
         iw::trArgs(QStringLiteral("file_explorer_file_name_illegal_characters"), {QStringLiteral("\\/:*?\"<>|")})},
        {"legal", QStringLiteral("report.pdf"), std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(getIllegalFileNameMsg(row.given), row.message) << row.name;
}

TEST(FileNames, HiddenNamesAndKinds) {
    // Hidden are names with a leading dot, mark files and the "-wal" companion of a drawing. The
    // two system files of the table count as visible here, so whoever wants them out of a list has
    // to filter them elsewhere.
    const struct {
        const char* path;
        bool hidden;
    } rows[] = {{"/x/a.pdf.mark", true}, {"/x/desktop.ini", false}, {"/x/Thumbs.db", false},
                {"/x/.git", true},       {"/x/drawing.vsk-wal", true}, {"/x/A.PDF", false}};
    for (const auto& row : rows) EXPECT_EQ(fileHidden(QString::fromUtf8(row.path)), row.hidden) << row.path;

    // The extension is compared regardless of case.
    EXPECT_TRUE(isImage(SFile::fromPath(QStringLiteral("/x/a.WEBP"))));
    EXPECT_FALSE(isImage(SFile::fromPath(QStringLiteral("/x/a.bmp"))));
    EXPECT_TRUE(isMupdfSupport(SFile::fromPath(QStringLiteral("/x/a.epub"))));
    // The kind of the entity counts before its name: a folder called a.pdf is no document.
    EXPECT_FALSE(isMupdfSupport(SDirectory::fromPath(QStringLiteral("/x/a.pdf"))));
    // isMark takes the extension with its dot, not a whole path.
    EXPECT_TRUE(isMark(QStringLiteral(".MARK")));
}

TEST(FileTexts, BytesAndDates) {
    // The unit changes at 1024, not at 1000: 1023 is still shown in B, and 1536 / 1024 gives 1.50
    // KB. A negative count keeps its sign and stays in B.
    const struct {
        std::int64_t bytes;
        QString text;
    } rows[] = {{0, QStringLiteral("0.00 B")},          {1023, QStringLiteral("1023.00 B")}, {1536, QStringLiteral("1.50 KB")},
                {1048576, QStringLiteral("1.00 MB")}, {-5, QStringLiteral("-5.00 B")}};
    for (const auto& row : rows) EXPECT_EQ(formatBytes(row.bytes), row.text) << row.bytes;

    // The interface locale is shared state that outlives this test, so it is kept here and put
    // back after the three languages. The checks in between are EXPECTs, which do not leave the
    // test early and skip that step.
    const QLocale before = interfaceLocale();
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7), QTimeZone::utc());
    const QDateTime local = time.toLocalTime();
    const QString hour = local.toString(QStringLiteral("HH:mm"));
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(formatToYMDHms(local), QStringLiteral("March 5, 2024 ") + hour);
    setInterfaceLocale(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(formatToYMDHms(local), QStringLiteral("2024年3月5日 ") + hour);
    setInterfaceLocale(QLocale(QStringLiteral("ja_JP")));
    EXPECT_EQ(formatToYMDHms(local), QStringLiteral("2024年3月5日 ") + hour);
    setInterfaceLocale(before);

    // Combining marks are dropped and their base letters stay. The work has to go by code points:
    // U+1D167 is a mark stored as two QChars, and looking at single QChars would miss it or tear
    // the emoji before it apart. In the surrogate row the "a" keeps the two halves from forming a
    // pair, so each becomes U+FFFD.
    const struct {
        QString text;
        QString normalized;
    } marked[] = {
        {QStringLiteral("e\u0301te\u0301"), QStringLiteral("ete")},
        {QStringLiteral("Ka\u0308se\u20DD ok"), QStringLiteral("Kase ok")},  // a diaeresis and an enclosing circle
        {QString::fromUcs4(U"\U0001F600x\U0001D167"), QString::fromUcs4(U"\U0001F600x")},  // a mark beyond the basic plane
        {QString(QChar(0xD800)) + u'a' + QChar(0xDC00), QStringLiteral("\uFFFDa\uFFFD")},  // lone surrogates
        {QString(), QString()},
    };
    for (const auto& row : marked) EXPECT_EQ(normalize(row.text), row.normalized) << row.text.toStdString();
}

using FileMovesTest = BrowserTest;

TEST_F(FileMovesTest, FreeNamesRenamesMovesAndCopies) {
    write(QStringLiteral("Note/a.pdf"));
    write(QStringLiteral("Note/a(1).pdf"));
    QDir().mkpath(disk(QStringLiteral("Note/dir")));
    // a.pdf and a(1).pdf are both taken, so the search goes on to 2.
    EXPECT_EQ(run(autoRename(disk(QStringLiteral("Note")), QStringLiteral("a.pdf"))), disk(QStringLiteral("Note/a(2).pdf")));
    // A folder has no extension to step over, so its number goes at the end.
    EXPECT_EQ(run(autoRename(disk(QStringLiteral("Note")), QStringLiteral("dir"))), disk(QStringLiteral("Note/dir(1)")));

    // A change of letter case renames in place; onto another file it takes a free name.
    write(QStringLiteral("Document/Report.pdf"), "R");
    const FileEntity renamed = run(renameTo(SFile::fromPath(disk(QStringLiteral("Document/Report.pdf"))), QStringLiteral("report.pdf")));
    EXPECT_EQ(renamed.path(), disk(QStringLiteral("Document/report.pdf")));
    // This needs a disk that tells the two spellings apart. Report.pdf is then a second file next
    // to report.pdf, and renaming it would hit the first one, so it gets report(1).pdf.
    write(QStringLiteral("Document/Report.pdf"), "other");
    const FileEntity beside = run(renameTo(SFile::fromPath(disk(QStringLiteral("Document/Report.pdf"))), QStringLiteral("report.pdf")));
    EXPECT_EQ(beside.path(), disk(QStringLiteral("Document/report(1).pdf")));
    EXPECT_EQ(read(QStringLiteral("Document/report.pdf")), "R") << "the other file is not replaced";

    // Into its own folder: the entity itself, nothing touched.
    const FileEntity same = SFile::fromPath(disk(QStringLiteral("Note/a.pdf")));
    // The file's own name is of course taken in that folder. A plain search for a free name would
    // have turned the file into a(2).pdf, so the move has to notice that source and target folder
    // are the same.
    EXPECT_EQ(run(moveTo(same, disk(QStringLiteral("Note")))), same);
    EXPECT_TRUE(exists(QStringLiteral("Note/a.pdf")));
}

// The mark belongs to a document by name alone: the full file name plus ".mark". Its copy must
// therefore follow the number the document received, or it would belong to the report.pdf that was
// there before.
TEST_F(FileMovesTest, ACopiedDocumentTakesItsMarkAlongUnderTheCopysName) {
    write(QStringLiteral("Note/report.pdf"), "pdf");
    write(QStringLiteral("Note/report.pdf.mark"), "mark");
    write(QStringLiteral("Document/report.pdf"));
    write(QStringLiteral("Document/report.pdf.mark"));
    const FileEntity copy = run(copyFileTo(SFile::fromPath(disk(QStringLiteral("Note/report.pdf"))), disk(QStringLiteral("Document"))));
    EXPECT_EQ(copy.path(), disk(QStringLiteral("Document/report(1).pdf")));
    EXPECT_EQ(read(QStringLiteral("Document/report(1).pdf")), "pdf");
    EXPECT_EQ(read(QStringLiteral("Document/report(1).pdf.mark")), "mark");
    // The two files that were there and the two copies; neither old file was replaced and nothing
    // else was left behind.
    EXPECT_EQ(names(QStringLiteral("Document")).size(), 4);
}

// Finding a free name and creating the file are two steps. A QCoro task starts running when it is
// called, so the second copy can look for a name while the first has not finished, and both could
// settle on a(1).pdf if names were not kept apart between them.
TEST_F(FileMovesTest, CopiesStartedAtOnceNeverShareAName) {
    write(QStringLiteral("Note/a.pdf"), "source");
    write(QStringLiteral("Document/a.pdf"), "kept");
    const FileEntity source = SFile::fromPath(disk(QStringLiteral("Note/a.pdf")));
    QCoro::Task<FileEntity> first = copyTo(source, disk(QStringLiteral("Document")));
    QCoro::Task<FileEntity> second = copyTo(source, disk(QStringLiteral("Document")));
    const QString one = run(std::move(first)).name();
    const QString two = run(std::move(second)).name();
    // Compared as a set, because it is not fixed which of the two copies gets which number.
    EXPECT_EQ(QSet<QString>({one, two}), QSet<QString>({QStringLiteral("a(1).pdf"), QStringLiteral("a(2).pdf")}));
    EXPECT_EQ(read(QStringLiteral("Document/a.pdf")), "kept");
}

// The digest comes as lower-case hex text. A file that cannot be read ends the task with a
// FileSystemError instead of an empty digest, and the exception reaches the caller that waits for
// the task.
TEST_F(FileMovesTest, Md5IsTheContentsDigest) {
    write(QStringLiteral("Note/a.bin"), "hello world");
    EXPECT_EQ(run(getMd5(disk(QStringLiteral("Note/a.bin")))),
              QString::fromLatin1(QCryptographicHash::hash("hello world", QCryptographicHash::Md5).toHex()));
    EXPECT_THROW(run(getMd5(disk(QStringLiteral("Note/none.bin")))), FileSystemError);
}

}  // namespace
}  // namespace iw::file_explorer::test
