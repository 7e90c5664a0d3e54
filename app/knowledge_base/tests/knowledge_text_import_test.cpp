// The import of exchange text files over a real app database: entries exported and read back
// into an empty database, files in other encodings, the record grammar, the conflict question,
// the older form's own base, progress, cancel, a failing statement, and a log without file text.

#include "knowledge_store_fixture.h"

#include "knowledge_base/core/utils/import_base_cache.h"
#include "text_codec_loaded.h"

#include "knowledge_base/core/utils/knowledge_import_export_utils.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "test_support/log_tail.h"

#include <QFile>
#include <QRegularExpression>

#include <unicode/ucnv.h>

#include <cstring>

namespace iw::knowledge_base::test {
namespace {

using Utils = KnowledgeImportExportUtils;
using std::chrono::milliseconds;

// The value is a parameter, so it's copied into the coroutine's frame. The lambda that calls this
// is an ordinary function, and nothing of its captures has to outlive the call.
QCoro::Task<bool> answer(bool value) { co_return value; }

// Tests write a file or export entries to one, import it into the fixture's database, and compare
// the rows that are live afterwards. Runs are compared through carried(), which turns each entry
// into one line of text. A test that imports the same entries again calls freshDatabase() in
// between, because the rows of an earlier import would otherwise meet the new ones.
class TextImportTest : public KnowledgeStoreTest {
protected:
    // An empty database in place of the current one; the files stay.
    void freshDatabase() {
        // The database is closed and set up again within one test, so rows and ids read earlier no
        // longer describe what is stored. Bases that a file refers to have to be made again.
        KnowledgeStoreTest::TearDown();
        KnowledgeStoreTest::SetUp();
    }
    // The file object closes when the function returns, so its bytes are written out before the
    // caller can import the path.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Calls without a name write to the same path, so a test that needs two exports side by side
    // has to name them.
    QString exported(std::vector<db::KnowledgeData> entries, const QString& name = QStringLiteral("out.txt")) {
        const QString path = folder.filePath(name);
        runTask(Utils::exportKnowledgeByBaseV3(*repo, {}, std::move(entries), path));
        return path;
    }
    std::optional<db::KnowledgeBaseData> import(const QString& path, bool overwrite = false, std::function<bool()> isCancelled = {},
                                                std::function<void(double)> onProgress = {}) {
        // Reset on each import, so the flag tells only of the latest one.
        asked = false;
        // The import lets time pass on the fixture's clock, which the progress test measures, so
        // it isn't run with the plain runTask() used elsewhere.
        return runMoving(Utils::importKnowledgeFromFileV3(
            *repo, path,
            [this, overwrite](QStringList) {
                // Any question is noted and gets the same answer, whatever the list it came with
                // holds.
                asked = true;
                return answer(overwrite);
            },
            std::move(isCancelled), std::move(onProgress)));
    }
    std::vector<db::KnowledgeData> live() const {
        // Rows in state 1 are left out. The order by id is the order of insertion, which lets
        // tests compare rows[0], rows[1] and so on with the records of a file.
        const db::SqlResult rows = runTask(database->executor().select(QStringLiteral("SELECT * FROM knowledge WHERE state != 1 ORDER BY id")));
        std::vector<db::KnowledgeData> entries;
        for (std::size_t i = 0; i < rows.rows.size(); ++i) entries.push_back(db::KnowledgeTable::map(rows, i));
        return entries;
    }
    // What an entry carries through a file, as one comparable text per entry.
    QStringList carried() const {
        // A missing value is written as "-", so it stays distinct from an empty one. The
        // modification time isn't part of the text, because an import sets its own.
        QStringList texts;
        for (const db::KnowledgeData& entry : live()) {
            texts << QStringList{entry.content,
                                 entry.commentStr.value_or(QStringLiteral("-")),
                                 KnowledgeExtension::author(entry).value_or(QStringLiteral("-")),
                                 KnowledgeExtension::identifier(entry).value_or(QStringLiteral("-")),
                                 entry.knowledgeBaseUniqueAttribute,
                                 entry.sourcePath.value_or(QStringLiteral("-")),
                                 entry.sourcePage.value_or(QStringLiteral("-")),
                                 Utils::_parseMetadata(entry.metadata).chapter.value_or(QStringLiteral("-")),
                                 Utils::_parseMetadata(entry.metadata).page.value_or(QStringLiteral("-")),
                                 QString::number(entry.creationTime.time_since_epoch().count())}
                         .join(u'|');
        }
        // Sorted, so two databases compare equal even if their entries were stored in a different
        // order.
        texts.sort();
        return texts;
    }
    static db::KnowledgeData entry(const QString& identifier, const QString& content) {
        db::KnowledgeData made;
        made.content = content;
        made.sourceType = 4;
        made.metadata = QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", identifier.toStdString()}}.dump());
        // A fixed time, so that entries made in different runs export alike.
        made.creationTime = TimePoint(milliseconds(1600000000000));
        made.lastModifiedTime = made.creationTime;
        return made;
    }
    bool asked = false;
    TextCodecLoaded codec;
};

// ICU is called twice: first without a buffer, to learn the length, then with one of exactly that
// length.
QByteArray converted(const QByteArray& utf8, const char* encoding) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert(encoding, "UTF-8", nullptr, 0, utf8.constData(), int32_t(utf8.size()), &status);
    QByteArray out(length, '\0');
    // The first call reports that its buffer was too small, which is expected. ICU functions
    // return at once when given a failed status, so without this reset the second call would write
    // nothing.
    status = U_ZERO_ERROR;
    ucnv_convert(encoding, "UTF-8", out.data(), length, utf8.constData(), int32_t(utf8.size()), &status);
    // A buffer with no room for a closing zero gives only a warning, and U_SUCCESS accepts
    // warnings.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return out;
}

TEST_F(TextImportTest, ExportedEntriesComeBackIntoAnEmptyDatabase) {
    // The entry below names this base by its attribute. The same base is made again before the
    // import, so that the attribute leads to a base there too.
    runTask(repo->importKnowledgeBase(QStringLiteral("Reading"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("base-a")));
    // The content and comment are full of what the record format itself uses: brackets alone on a
    // line, blank lines, indentation and a backslash. Each has to come back as text.
    add(QStringLiteral("first [line]\n\n  indented \\ end"),
        {.commentStr = QStringLiteral("a]b\n]\n\n[\n"),
         .creationTime = TimePoint(milliseconds(1700000000000)),
         .metadata = QStringLiteral(R"({"unique_identifier":"id-doc","author":"Ann",)"
                                    R"("document_location_data":"[{\"chapter\":2,\"page\":6,\"startPosition\":3,\"endPosition\":9}]"})"),
         .sourcePage = QStringLiteral("6"),
         .sourcePath = QStringLiteral("Document/x.pdf")},
        QStringLiteral("base-a"), 1);
    // An entry without a base, with the note keys in its metadata, so both kinds of source pass
    // through one file.
    add(QStringLiteral("note text"),
        {.creationTime = TimePoint(milliseconds(1690000000000)),
         .metadata = QStringLiteral(R"({"unique_identifier":"id-note","note_page":"3","note_fileId":"F","note_pageId":"P"})"),
         .sourcePath = QStringLiteral("Note/Diary.note")},
        {}, 2);
    // A line break in a key value must not open records of its own.
    add(QStringLiteral("plain"), {.creationTime = TimePoint(milliseconds(1)), .metadata = QStringLiteral(R"({"unique_identifier":"id-3","author":"x\n]\n\n[\ny"})")});
    const QStringList before = carried();
    ASSERT_EQ(before.size(), 3);
    const QString path = exported(live());
    freshDatabase();
    runTask(repo->importKnowledgeBase(QStringLiteral("Reading"), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("base-a")));
    // No base comes back: files in the record form name the bases of their entries themselves,
    // unlike the older form, which gets a base of its own.
    EXPECT_FALSE(import(path));
    // The identifiers are new to the empty database, so there is no conflict to ask about.
    EXPECT_FALSE(asked);
    QStringList expected = before;
    // Each line break in the author becomes one space, so the two breaks between the brackets
    // become two spaces. The content stands first in each line and differs between the entries, so
    // this replacement can't upset the sorted order.
    expected.replaceInStrings(QStringLiteral("x\n]\n\n[\ny"), QStringLiteral("x ]  [ y"));
    EXPECT_EQ(carried(), expected);
}

// Whether every 64 KiB block boundary of the file falls inside a character: a UTF-8 trail
// byte, the trail unit of a UTF-16 surrogate pair, or bytes ICU holds of a GB18030 sequence.
bool cutsACharacterAtEveryBlock(const QByteArray& bytes, const char* charset) {
    // Plain char may be signed, and then a byte such as 0x9F would be negative and fail the
    // comparisons with 0x80.
    const auto at = [&](qsizetype i) { return std::uint8_t(bytes[i]); };
    // A file of 65536 bytes or fewer has no boundary to check and answers true, so callers also
    // have to check the size.
    for (qsizetype boundary = 65536; boundary < bytes.size(); boundary += 65536) {
        bool cut = false;
        if (std::strcmp(charset, "UTF-8") == 0) {
            // Trail bytes run from 0x80 to 0xBF. The character F0 9F 98 80 is cut when the
            // boundary falls on 9F, 98 or 80, but not when it falls on F0, since the character
            // then begins the new block.
            cut = at(boundary) >= 0x80 && at(boundary) < 0xC0;
        } else if (std::strcmp(charset, "UTF-16LE") == 0) {
            // In little-endian order the high byte of a unit comes second, so the byte before an
            // even boundary is the high byte of the last unit. A value from D8 to DB marks a lead
            // surrogate: D83D DE00 is stored as 3D D8 00 DE and is cut after D8.
            cut = at(boundary - 1) >= 0xD8 && at(boundary - 1) <= 0xDB;
        } else {
            // A GB18030 byte doesn't show by its value alone whether it begins a character, so the
            // file is decoded from its start up to the boundary.
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(charset, &status);
            std::vector<UChar> units(std::size_t(boundary) + 8);
            UChar* target = units.data();
            const char* source = bytes.constData();
            // The flush argument is false, so an unfinished sequence at the end is kept in the
            // converter instead of being reported as an error. The next line asks whether anything
            // is being held.
            ucnv_toUnicode(converter, &target, units.data() + units.size(), &source, bytes.constData() + boundary, nullptr, false, &status);
            cut = U_SUCCESS(status) && ucnv_toUCountPending(converter, &status) > 0;
            ucnv_close(converter);
        }
        // One boundary between whole characters is enough to reject the file.
        if (!cut) return false;
    }
    return true;
}

// The UTF-8 file with a mark, in UTF-16LE with a mark, and in GB18030.
struct EncodedFile {
    const char* name;
    // The name serves twice: ICU opens its converter by it, and the check of block boundaries
    // chooses its rule by it.
    const char* charset;
    QByteArray bytes;
};
std::vector<EncodedFile> encodedFiles(const QByteArray& utf8) {
    // The marks move everything after them by three or two bytes, so the block boundaries fall on
    // other places than in the file without a mark. The GB18030 file has no mark, so the importer
    // has to recognise it from its bytes.
    return {{"bom8.txt", "UTF-8", QByteArray("\xEF\xBB\xBF") + utf8},
            {"utf16.txt", "UTF-16LE", QByteArray("\xFF\xFE") + converted(utf8, "UTF-16LE")},
            {"gb.txt", "GB18030", converted(utf8, "GB18030")}};
}

TEST_F(TextImportTest, OtherEncodingsImportAsTheUtf8File) {
    // Latin, CJK and characters outside the basic plane in every entry, so the 64 KiB blocks of
    // each encoding cut multi-byte characters.
    const QString piece = QStringLiteral("Aé汉字😀𠀋ß中文🎉 ");
    std::vector<db::KnowledgeData> entries;
    for (int i = 0; i < 40; ++i) {
        QString content;
        // Each entry is one piece longer than the one before, so the boundaries don't keep meeting
        // the text at the same place.
        for (int j = 0; j < 300 + i; ++j) content += piece;
        entries.push_back(entry(QStringLiteral("id-%1").arg(i), content));
    }
    const QString utf8Path = exported(entries);
    QFile file(utf8Path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray utf8 = file.readAll();
    // Above 256 KiB there are at least four block boundaries, at 65536, 131072, 196608 and 262144.
    ASSERT_GT(utf8.size(), 256 * 1024);
    import(utf8Path);
    // The expected rows come from importing the UTF-8 file, so the other encodings are held to
    // what that import stored.
    const QStringList expected = carried();
    ASSERT_EQ(expected.size(), 40);
    for (const EncodedFile& row : encodedFiles(utf8)) {
        ASSERT_GT(row.bytes.size(), 256 * 1024) << row.name;
        const QString path = write(QString::fromLatin1(row.name), row.bytes);
        // Without an empty database, the rows left by the previous import would match the expected
        // ones even if this import stored nothing.
        freshDatabase();
        import(path);
        EXPECT_EQ(carried(), expected) << row.name;
    }
}

TEST_F(TextImportTest, CharactersCutByEveryBlockBoundaryImportWhole) {
    // Contents of four-byte characters only (surrogate pairs in UTF-16) between frames of the
    // same length: identifier lengths are chosen so that every block boundary of every file
    // falls inside a character.
    const QString piece = QStringLiteral("😀𠀋🎉");
    // 3000 characters outside the basic plane take four bytes each in all three encodings, so one
    // content is 12000 bytes and thirty of them pass 256 KiB.
    QString content;
    for (int j = 0; j < 1000; ++j) content += piece;
    QByteArray utf8;
    // Reads the bytes of the current try. The file without a mark is checked as well, because it's
    // imported first to give the expected rows.
    const auto everyBoundaryCut = [&] {
        if (!cutsACharacterAtEveryBlock(utf8, "UTF-8")) return false;
        for (const EncodedFile& row : encodedFiles(utf8))
            if (!cutsACharacterAtEveryBlock(row.bytes, row.charset)) return false;
        return true;
    };
    std::vector<db::KnowledgeData> entries;
    bool found = false;
    // Up to sixteen layouts are tried. A longer identifier in every entry shifts later entries
    // more and more, while the extra padding in the first entry shifts all that follows by the
    // same amount.
    for (int length = 0; length < 4 && !found; ++length)
        for (int firstPad = 0; firstPad < 4 && !found; ++firstPad) {
            entries.clear();
            // The number is padded to two digits, so id-00 and id-29 are equally long and the
            // frames between the contents keep one length.
            for (int i = 0; i < 30; ++i)
                entries.push_back(entry(QStringLiteral("id-%1").arg(i, 2, 10, QLatin1Char('0')) + QString(length + (i == 0 ? firstPad : 0), u'x'), content));
            QFile file(exported(entries));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            utf8 = file.readAll();
            found = everyBoundaryCut();
        }
    // If the export format changes so that no layout cuts every boundary, the test stops here
    // instead of passing without having tested the cuts.
    ASSERT_TRUE(found);
    ASSERT_GT(utf8.size(), 256 * 1024);
    import(exported(entries));
    const QStringList expected = carried();
    ASSERT_EQ(expected.size(), 30);
    for (const EncodedFile& row : encodedFiles(utf8)) {
        freshDatabase();
        import(write(QString::fromLatin1(row.name), row.bytes));
        EXPECT_EQ(carried(), expected) << row.name;
    }
}

TEST_F(TextImportTest, RecordGrammar) {
    // A closing bracket ends a record only where a blank line and an opening bracket follow, or
    // the file ends. In the first case the text after the bracket is still content, which gives
    // "a", "]" and "b" on three lines. CR LF counts as one break and a lone CR as another, so "a"
    // CR LF CR "b" holds one blank line.
    const struct {
        const char* name;
        const char* text;
        QStringList contents;
    } cases[] = {
        {"bracket then content", "[\ncontent:\n  a\n]\n  b\n]\n", {"a\n]\nb"}},
        {"bracket, blank, bracket", "[\ncontent:\n  a\n]\n\n[\ncontent:\n  b\n]\n", {"a", "b"}},
        {"bracket, blank, text", "[\ncontent:\n  a\n]\n\n  b\n]\n", {"a\n]\n\nb"}},
        {"no content", "[\ncomment:\n  c\n]\n\n[\ncontent:\n  b\n]\n", {"b"}},
        {"left open", "[\ncontent:\n  a\n", {"a"}},
        {"mark and bracket", "\xEF\xBB\xBF[\ncontent:\n  a\n]\n", {"a"}},
        {"bracket and zero-width space", "[\xE2\x80\x8B\ncontent:\n  a\n]\n", {"a"}},
        {"CR LF and CR breaks", "[\r\ncontent:\r  a\r\n\r  b\r]\r\n\r\n[\rcontent:\r\n  c\r\n]\r", {"a\n\nb", "c"}},
        {"an identifier twice meets its first entry",
         "[\nidentity:\n  unique_id: twice\ncontent:\n  a\n]\n\n[\nidentity:\n  unique_id: twice\ncontent:\n  b\n]\n", {"a"}},
    };
    for (const auto& row : cases) {
        // The cases share the file name and the table, so entries of an earlier case would
        // otherwise show up among the contents.
        freshDatabase();
        import(write(QStringLiteral("g.txt"), row.text));
        QStringList contents;
        for (const db::KnowledgeData& stored : live()) contents << stored.content;
        EXPECT_EQ(contents, row.contents) << row.name;
    }
    // Identifiers and times.
    freshDatabase();
    // Rounded down to whole milliseconds, so a stored time that has lost its finer part doesn't
    // seem to lie before the import.
    const qint64 importTime = std::chrono::floor<milliseconds>(clock.now().time_since_epoch()).count();
    import(write(QStringLiteral("t.txt"), "[\ncreate_time:\n  timestamp: 1700000000000\nmodify_time:\n  timestamp: 5\ncontent:\n  a\n]\n\n"
                                          "[\ncreate_time:\n  timestamp: abc\ncontent:\n  b\n]\n\n[\ncontent:\n  c\n"));
    const std::vector<db::KnowledgeData> rows = live();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].creationTime, TimePoint(milliseconds(1700000000000)));
    // "abc" is no number, so the entry gets the time of the import instead of failing the file.
    EXPECT_GE(rows[1].creationTime, TimePoint(milliseconds(importTime)));
    // The modify_time of 5 in the file isn't taken over: the import counts as the modification.
    EXPECT_GE(rows[0].lastModifiedTime, TimePoint(milliseconds(importTime)));
    // The first record names no identifier, and the import gives it one of 32 hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(KnowledgeExtension::identifier(rows[0]).value_or(QString())).hasMatch());
    EXPECT_EQ(KnowledgeExtension::identifier(rows[2]).value_or(QString()).size(), 36);  // the entry step's UUID
}

TEST_F(TextImportTest, ConflictAnsweredNoChangesNothingAndYesOverwrites) {
    add(QStringLiteral("stored"), {.metadata = QStringLiteral(R"({"unique_identifier":"same"})")});
    // One record meets the stored identifier and the other meets nothing, so the answer can be
    // seen to apply to the whole file.
    const QString path = write(QStringLiteral("c.txt"), "[\nidentity:\n  unique_id: same\ncontent:\n  changed\n]\n\n[\ncontent:\n  new\n]\n");
    const QStringList entries = dump(QStringLiteral("knowledge"));
    const QStringList bases = dump(QStringLiteral("knowledge_base"));
    // With a no, the second record isn't stored either, although it has no conflict. Both tables
    // must be exactly as they were.
    EXPECT_FALSE(import(path, false));
    EXPECT_TRUE(asked);
    EXPECT_EQ(dump(QStringLiteral("knowledge")), entries);
    EXPECT_EQ(dump(QStringLiteral("knowledge_base")), bases);
    import(path, true);
    QStringList contents;
    for (const db::KnowledgeData& stored : live()) contents << stored.content;
    // The stored text has given way to the changed one, and no third entry is left live beside the
    // two.
    EXPECT_EQ(contents, (QStringList{"changed", "new"}));
}

TEST_F(TextImportTest, OlderFormGetsABaseOfItsOwnName) {
    // A base with the file's name is already there, so the import must not put its entries into
    // that one.
    const db::KnowledgeBaseData existing = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("notes")));
    // The lone bracket isn't followed by a field such as "content:", so the file is read in the
    // older form. There a blank line parts the entries, the link line gives the source and "--"
    // the author.
    const QString path = write(QStringLiteral("notes.txt"), "\n[\n[Field notes](file://Document/a.pdf)\n--Ann\nline one\n  two\n\nsecond\n");
    const std::optional<db::KnowledgeBaseData> made = import(path);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, QStringLiteral("notes"));
    EXPECT_NE(made->uniqueAttribute, existing.uniqueAttribute);
    const std::vector<db::KnowledgeData> rows = live();
    ASSERT_EQ(rows.size(), 2u);
    // The link and author lines are taken out of the content, while the bracket before them and
    // the indentation of "two" stay.
    EXPECT_EQ(rows[0].content, QStringLiteral("[\nline one\n  two"));
    EXPECT_EQ(rows[0].sourcePath, QStringLiteral("Document/a.pdf"));
    EXPECT_EQ(KnowledgeExtension::author(rows[0]), QStringLiteral("Ann"));
    EXPECT_EQ(rows[1].content, QStringLiteral("second"));
    for (const db::KnowledgeData& row : rows) EXPECT_EQ(row.knowledgeBaseUniqueAttribute, made->uniqueAttribute);
}

TEST_F(TextImportTest, ProgressRisesOverASecondAndACancelKeepsWhatCameBefore) {
    std::vector<db::KnowledgeData> entries;
    for (int i = 0; i < 5; ++i) entries.push_back(entry(QStringLiteral("p%1").arg(i), QStringLiteral("entry %1").arg(i)));
    const QString path = exported(entries);
    std::vector<double> progress;
    const TimePoint start = clock.now();
    import(path, false, {}, [&](double value) { progress.push_back(value); });
    // Even a file of five small entries takes at least a second on the fixture's clock.
    EXPECT_GE(clock.now() - start, std::chrono::seconds(1));
    // An assertion and not an expectation, because the lines below read the list by position and
    // would go past the end of a shorter one.
    ASSERT_GE(progress.size(), 4u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress[1], 0.1);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(live().size(), 5u);

    freshDatabase();
    // Cancelled once the third record has begun.
    int asks = 0;
    // This comes to 24: the first 24 asks are answered no and the 25th yes. The sum depends on how
    // often the importer asks for each exported record, so a change to the export format or to the
    // places where it asks moves the cancel to another record.
    const int cancelAt = 1 + 2 * 11 + 1;
    import(path, false, [&] { return ++asks > cancelAt; });
    QStringList contents;
    for (const db::KnowledgeData& stored : live()) contents << stored.content;
    // The two records read completely stay stored. The third had only begun and leaves nothing.
    EXPECT_EQ(contents, (QStringList{"entry 0", "entry 1"}));
}

TEST_F(TextImportTest, FailingStatementPassesOnAndEarlierEntriesStay) {
    const QString path = write(QStringLiteral("f.txt"), "[\ncontent:\n  kept\n]\n\n[\ncontent:\n  lost\n]\n");
    int inserts = 0;
    // The probe is static, not tied to this test's connection, and it holds a reference to the
    // local counter.
    db::NativeConnection::setStatementProbeForTests([&](const QString& sql) {
        // The counter only moves for statements that begin with INSERT, since the right side of &&
        // isn't evaluated otherwise. The second insert is that of the second entry.
        if (sql.startsWith(QStringLiteral("INSERT")) && ++inserts == 2) throw std::runtime_error("probe");
    });
    EXPECT_ANY_THROW(import(path));
    // Has to run before the probe's counter goes out of scope. The check above is an EXPECT, which
    // doesn't leave the test on failure, so this line is reached either way.
    db::NativeConnection::setStatementProbeForTests({});
    QStringList contents;
    for (const db::KnowledgeData& stored : live()) contents << stored.content;
    EXPECT_EQ(contents, (QStringList{"kept"}));
}

TEST_F(TextImportTest, AFailingEntrysWritesGoAloneAndWhatCameBeforeIsCommitted) {
    // The second entry makes its base, then its own insert fails: the base goes with it.
    const QString path = write(QStringLiteral("f.txt"), "[\ncontent:\n  kept\n]\n\n[\ncategory:\n  name: Fresh\ncontent:\n  lost\n]\n");
    int inserts = 0;
    db::NativeConnection::setStatementProbeForTests([&](const QString& sql) {
        // The inserts come in this order: the first entry, the base "Fresh", then the second
        // entry. The third one fails, after the base has been written.
        if (sql.startsWith(QStringLiteral("INSERT")) && ++inserts == 3) throw std::runtime_error("probe");
    });
    EXPECT_ANY_THROW(import(path));
    db::NativeConnection::setStatementProbeForTests({});
    // Shows that the base's insert did happen, so its absence below comes from the rollback and
    // not from a base that was never made.
    EXPECT_EQ(inserts, 3);
    EXPECT_FALSE(runTask(repo->getByName(QStringLiteral("Fresh"))));
    runTask(repo->addKnowledge(QStringLiteral("after"), {}, 4));  // no transaction was left open
    QStringList contents;
    for (const db::KnowledgeData& stored : live()) contents << stored.content;
    EXPECT_EQ(contents, (QStringList{"kept", "after"}));
}

// A new entry costs its savepoint and one insert: no savepoint of its own insert, no read-back.
TEST_F(TextImportTest, NewEntriesAreOneInsertInTheirSavepoint) {
    QByteArray text;
    // Even and odd entries name two categories in turn, so four of the six meet a base that an
    // earlier entry has already made.
    for (int i = 0; i < 6; ++i) text += "[\ncategory:\n  name: " + QByteArray(i % 2 ? "Odd" : "Even") + "\ncontent:\n  entry " + QByteArray::number(i) + "\n]\n\n";
    const QString path = write(QStringLiteral("f.txt"), text);
    int savepoints = 0;
    int entryInserts = 0;
    int entryReads = 0;
    db::NativeConnection::setStatementProbeForTests([&](const QString& sql) {
        savepoints += sql.startsWith(QStringLiteral("SAVEPOINT")) ? 1 : 0;
        // The quoted table name ends the prefix, so inserts into knowledge_base aren't counted.
        entryInserts += sql.startsWith(QStringLiteral("INSERT INTO \"knowledge\"")) ? 1 : 0;
        entryReads += sql.startsWith(QStringLiteral("SELECT * FROM knowledge WHERE")) ? 1 : 0;
    });
    import(path);
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_EQ(entryInserts, 6);
    // At most one savepoint for each entry. An insert that opened its own would bring the count to
    // twelve.
    EXPECT_LE(savepoints, 6);
    EXPECT_EQ(entryReads, 0);
    QStringList bases;
    for (const db::KnowledgeData& stored : live()) bases << runTask(repo->getByUniqueAttribute(stored.knowledgeBaseUniqueAttribute))->name;
    // The bases alternate as in the file, so sharing them between entries hasn't put an entry into
    // the wrong one.
    EXPECT_EQ(bases, (QStringList{"Even", "Odd", "Even", "Odd", "Even", "Odd"}));
}

// Within its life the cache asks the store once per category and once per attribute.
TEST_F(TextImportTest, BaseCacheAsksTheStoreOnce) {
    ImportBaseCache cache;
    int baseReads = 0;
    // Counts the statements that read from the table of bases. Asks answered by the cache send
    // none and leave the number alone.
    db::NativeConnection::setStatementProbeForTests([&](const QString& sql) { baseReads += sql.contains(QStringLiteral("FROM knowledge_base")) ? 1 : 0; });
    // No base of this name exists yet, so the first ask makes it and answers with its attribute.
    const std::optional<QString> made = runTask(cache.target(*repo, std::nullopt, QStringLiteral("Even"), std::nullopt));
    ASSERT_TRUE(made);
    EXPECT_EQ(runTask(cache.liveOrDefault(*repo, *made)), *made);
    const int firstReads = baseReads;
    for (int ask = 0; ask < 2; ++ask) {  // a cached answer stays for the next ask
        EXPECT_EQ(runTask(cache.target(*repo, std::nullopt, QStringLiteral("Even"), std::nullopt)), made);
        EXPECT_EQ(runTask(cache.liveOrDefault(*repo, *made)), *made);
    }
    EXPECT_EQ(baseReads, firstReads);
    // An attribute that no base has gives an empty text, not an error.
    EXPECT_EQ(runTask(cache.liveOrDefault(*repo, QStringLiteral("no-such-base"))), QString());
    cache.clear();
    runTask(cache.target(*repo, std::nullopt, QStringLiteral("Even"), std::nullopt));
    // The ask for "no-such-base" may have added one read since firstReads was taken. Only a number
    // beyond that shows that clear() made the cache go to the store again.
    EXPECT_GT(baseReads, firstReads + 1);
    db::NativeConnection::setStatementProbeForTests({});
}

TEST_F(TextImportTest, KnowledgeLogHoldsNoTextOfTheFile) {
    db::KnowledgeData one = entry(QStringLiteral("secret-id-1"), QStringLiteral("SecretContentWord"));
    // The content, comment and author each hold a word found nowhere else, so a hit in the log
    // would show which field it came from.
    one.commentStr = QStringLiteral("SecretCommentWord");
    one.metadata = QStringLiteral(R"({"unique_identifier":"secret-id-1","author":"SecretAuthorWord"})");
    const QString path = exported({one});
    // The log is followed only from here, after the export, so the lines checked belong to the
    // import.
    const iw::test::LogTail log(QStringLiteral("knowledge"));
    import(path);
    ASSERT_EQ(live().size(), 1u);
    const QString text = log.lines().join(u'\n');
    // An empty log would pass the search below without proving anything, so the import must have
    // logged something.
    ASSERT_FALSE(text.isEmpty());
    for (const char* word : {"SecretContentWord", "SecretCommentWord", "SecretAuthorWord"})
        EXPECT_FALSE(text.contains(QLatin1String(word))) << word;
}

}  // namespace
}  // namespace iw::knowledge_base::test
