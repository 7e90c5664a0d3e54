// The text export: stored recognition results where the note's language is the export
// language, new recognition elsewhere, the file's name and content, cancel and the missing pack.

#include "fake_note_data_source.h"

#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/usecases/export_txt_usecase.h>

#include <core/app_paths.h>
#include <test_support/run_task.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace iw::note {
namespace {

// Page n's stored result is "J<n>" when its status is 1, laid out as "stored-<n>\n"; a new
// recognition gives "new-<n>\n" (or "" for the pages in `blank`).
class RecognitionSource : public fakes::FakeNoteDataSource {
public:
    QCoro::Task<QString> fetchNoteRecognLanguage(QString) override { co_return noteLang; }
    QCoro::Task<QString> fetchPageId(QString, int page) override { co_return QStringLiteral("P%1").arg(page); }
    // A page without an entry in the map reads as 0, so it counts as having no stored result.
    QCoro::Task<int> fetchPageRecognStatus(QString, QString, int page) override { co_return statuses[page]; }
    QCoro::Task<QString> fetchPageRecognText(QString, QString, int page) override { co_return QStringLiteral("J%1").arg(page); }
    QCoro::Task<QString> convertRecognizeResultWithText(QString jiix, QString, int) override {
        // Drops the leading J, so page 1's "J1" becomes "stored-1" and a line break. The result
        // shows both which page was laid out and that the text came from storage.
        co_return QStringLiteral("stored-") + jiix.mid(1) + QLatin1Char('\n');
    }
    QCoro::Task<QString> recognizeNoteTrails(QString, int page, QString, QString, QString lang) override {
        // Recorded before the hook and before the answer, so a page whose recognition is cancelled
        // still appears in the list.
        recognised.push_back(page);
        languages.push_back(lang);
        if (whileRecognising) whileRecognising(page);
        if (blank) co_return QString();
        co_return QStringLiteral("new-%1\n").arg(page);
    }
    void cancelRecognizeNoteTrails() override { ++cancels; }

    QString noteLang;
    std::map<int, int> statuses;
    // One switch for the whole source: while it is set, each page recognised gives an empty text.
    bool blank = false;
    std::function<void(int page)> whileRecognising;
    std::vector<int> recognised;
    QStringList languages;
    int cancels = 0;
};

class ExportTxtTest : public ::testing::Test {
public:
    void SetUp() override {
        // Only en_US gets a language file. Exports in that language pass the check for the pack,
        // and another language such as de_DE fails it.
        conf = applicationSupportDir() + QStringLiteral("/myscriptv4/install/conf/en_US.conf");
        QDir().mkpath(QFileInfo(conf).path());
        QFile file(conf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("conf");
    }
    // The language file lies in the application support folder, outside the temporary directory,
    // so it has to be removed here or it would still be there for later tests.
    void TearDown() override { QDir(applicationSupportDir() + QStringLiteral("/myscriptv4")).removeRecursively(); }

    ExportTxtParams params(QList<int> pages, int noteMode = 1, QString lang = QStringLiteral("en_US")) const {
        // The note, conf and temp paths need not exist, because the fake source ignores them. Only
        // txtPath leads to a real place, inside the temporary directory.
        return {.notePath = QStringLiteral("/notes/a.note"), .pageList = std::move(pages), .confDir = QStringLiteral("/c"),
                .tmpDir = QStringLiteral("/t"), .packagePath = {}, .lang = std::move(lang), .txtPath = folder.filePath(QStringLiteral("report.txt")),
                .noteMode = noteMode};
    }
    Result<QString> run(ExportTxtParams given) { return test::runTask(useCase.call(std::move(given))); }
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Must stay above useCase, whose initialiser takes this pointer.
    std::shared_ptr<RecognitionSource> source = std::make_shared<RecognitionSource>();
    ExportTxtUseCase useCase{std::make_shared<NoteRepositoryImpl>(source)};
    QTemporaryDir folder;
    QString conf;
};

TEST_F(ExportTxtTest, StoredResultsOrNewRecognitionPerPage) {
    struct Row {
        const char* name;
        QString noteLang;
        int noteMode;
        QByteArray expected;
        // The pages that needed a new recognition, in order; a page served from storage is absent.
        std::vector<int> recognised;
    };
    // A stored text is used only when the note's language equals the export language, the mode is
    // 1 and the page's status is 1. The first row meets all three for page 1, while page 2 has
    // status 0. Each later row breaks one condition, so both pages are recognised.
    const Row rows[] = {
        {"stored where present", QStringLiteral("en_US"), 1, "stored-1\nnew-2\n", {2}},
        {"note language none", QStringLiteral("none"), 1, "new-1\nnew-2\n", {1, 2}},
        {"another note language", QStringLiteral("de_DE"), 1, "new-1\nnew-2\n", {1, 2}},
        {"not a recognition note", QStringLiteral("en_US"), 0, "new-1\nnew-2\n", {1, 2}},
    };
    source->statuses = {{1, 1}, {2, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the previous row's file, which has content, would push the next export to
        // report(1).txt and the path check would fail.
        QFile::remove(folder.filePath(QStringLiteral("report.txt")));
        source->noteLang = row.noteLang;
        source->recognised.clear();
        ExportTxtParams given = params({1, 2}, row.noteMode);
        // The pointer is copied first because the parameters are moved into the call. The export
        // updates the same object, so the final value can be read afterwards.
        const std::shared_ptr<ExportProgress> progress = given.progress;
        const Result<QString> written = run(std::move(given));
        ASSERT_TRUE(written.isValue()) << written.failureRef().message().toStdString();
        EXPECT_EQ(written.valueRef(), folder.filePath(QStringLiteral("report.txt")));
        EXPECT_EQ(contentOf(written.valueRef()), row.expected);
        EXPECT_EQ(source->recognised, row.recognised);
        EXPECT_DOUBLE_EQ(progress->progress(), 1.0);
    }
    // The languages are not cleared between rows, so the first entry comes from page 2 of the
    // first row.
    EXPECT_EQ(source->languages.first(), QStringLiteral("en_US"));
}

TEST_F(ExportTxtTest, NamesEmptyTextsCancelAndMissingPacks) {
    // Every page empty: a single space. Then a second export beside the non-empty file.
    source->blank = true;
    // Two empty texts join to nothing, and the export writes one space in their place.
    const Result<QString> first = run(params({1, 2}, 0));
    ASSERT_TRUE(first.isValue());
    EXPECT_EQ(contentOf(first.valueRef()), " ");
    source->blank = false;
    // That single space already counts as content, so the second export leaves report.txt alone
    // and takes (1).
    const Result<QString> second = run(params({1}, 0));
    ASSERT_TRUE(second.isValue());
    EXPECT_EQ(second.valueRef(), folder.filePath(QStringLiteral("report(1).txt")));
    EXPECT_EQ(contentOf(first.valueRef()), " ") << "the earlier file stays";

    // A cancel while page 1 is recognised: "cancel" right after it, no file.
    source->whileRecognising = [this](int) { useCase.cancel(); };
    source->recognised.clear();
    ExportTxtParams cancelled = params({1, 2, 3}, 0);
    // A name of its own, since report.txt already exists and would make the check for no file
    // meaningless.
    cancelled.txtPath = folder.filePath(QStringLiteral("cancelled.txt"));
    const Result<QString> stopped = run(cancelled);
    ASSERT_TRUE(stopped.isFailure());
    EXPECT_EQ(stopped.failureRef().message(), QStringLiteral("cancel"));
    EXPECT_EQ(source->recognised, std::vector<int>{1});
    // The use case passes its cancel on to the data source, once.
    EXPECT_EQ(source->cancels, 1);
    EXPECT_FALSE(QFileInfo::exists(cancelled.txtPath));
    source->whileRecognising = nullptr;

    // No pack for the export language: before any page; an empty list: its own failure.
    source->recognised.clear();
    // Fails on the language alone. The list cleared just above stays empty, which shows that the
    // pack is checked before any page is recognised.
    const Result<QString> missing = run(params({1}, 0, QStringLiteral(" de_DE ")));
    ASSERT_TRUE(missing.isFailure());
    EXPECT_EQ(missing.failureRef().message(), QStringLiteral("myscript_lang_pack_missing"));
    EXPECT_TRUE(source->recognised.empty());
    // Uses the installed language, so the pack check passes and the failure can only be about the
    // list.
    const Result<QString> empty = run(params({}, 0));
    ASSERT_TRUE(empty.isFailure());
    EXPECT_EQ(empty.failureRef().message(), QStringLiteral("error:pageList is empty!"));
}

}  // namespace
}  // namespace iw::note
