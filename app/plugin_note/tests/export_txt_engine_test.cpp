// The text export end to end: notes from the fixture builder read by the built note library,
// pages recognised on the export worker by the built handwriting export library (its stand-in
// engine over the shipped resources), the file written; a gated engine for the cancel.

#include "note_open_fixture.h"

#include <plugin_note/domain/usecases/export_txt_usecase.h>

#include <core/app_paths.h>
#include <ink_export_binding/asset_copy.h>
#include <ink_export_binding/ink_export.h>
#include <note_fixture/paged_note.h>
#include <test_support/qt_printers.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace iw::note {
namespace {

// A stored result of one word, as a recognition note keeps it.
const QString kStoredJiix = QStringLiteral(
    R"({"type":"Text","elements":[{"type":"Text","label":"kestrel","words":[{"label":"kestrel","bounding-box":{"x":10,"y":10,"width":40,"height":8}}]}]})");

// Holds its first recognition until released, answering one word. The engine shares its gate:
// the export worker may still be leaving the wait when the test has ended.
class GatedEngine : public ink_export::InkExportEngine {
public:
    // The test polls entered without taking the mutex, so it is atomic. The released flag is read
    // and written only under the mutex.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        std::atomic<int> entered{0};
    };
    explicit GatedEngine(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    void myscriptInit(const QString&, const QString&, const QString&, const QString&, double, double) override {}
    QString exportTxt(const GetTrailsList&) override {
        // Counted before the wait, so the test can see that a recognition has begun while it is
        // still held.
        ++gate_->entered;
        std::unique_lock lock(gate_->mutex);
        // The predicate covers spurious wake-ups and a release that came before the wait. After 30
        // seconds the wait gives up and the word is returned anyway, so a test that ends early
        // cannot hold the worker for good.
        gate_->changed.wait_for(lock, std::chrono::seconds(30), [this] { return gate_->released; });
        return kStoredJiix;
    }

private:
    std::shared_ptr<Gate> gate_;
};

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ExportTxtEngineTest : public test_open::NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        setClock(nullptr);  // the stored results' pauses run on the system clock
        Global::setMyscriptPackageDir(path("package"));
        useCase = std::make_unique<ExportTxtUseCase>(repository);
        // The language files must be in place before any export or recognition, because params()
        // and recognised() both point at the conf folder under install.
        ASSERT_TRUE(test::runTask(ink_export::copyMyScriptData2Storage(install)));
    }
    void TearDown() override {
        // The use case goes first, then the engine factory is emptied so that a gated engine set
        // by one test does not serve the next. The installed files lie in the application support
        // folder and are removed by hand, before the base fixture is taken down.
        useCase.reset();
        ink_export::setEngineFactory({});
        QDir(applicationSupportDir() + QStringLiteral("/myscriptv4")).removeRecursively();
        NoteOpenTest::TearDown();
    }
    // A two-page note: page 1 with a stored result (status 1), page 2 with strokes only.
    QString writeNote(const std::string& name, std::optional<std::string> language, int strokes = 3) {
        test::PagedNotePlan plan;
        plan.fileRecognType = 1;
        plan.fileRecognLanguage = std::move(language);
        plan.pages.resize(2);
        for (test::PagedNotePage& page : plan.pages) page.strokes = strokes;
        // Only page 1 gets a status and a text, so page 2 needs recognition whatever the note's
        // language. With strokes = 0 neither page has anything to recognise, though page 1 still
        // carries its stored word.
        plan.pages[0].recognStatus = 1;
        plan.pages[0].recognText = kStoredJiix.toUtf8().toBase64().toStdString();  // stored in base64
        const QString file = path(name);
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        return file;
    }
    ExportTxtParams params(const QString& note, QString lang = QStringLiteral("en_US"), int noteMode = 1) const {
        ExportTxtParams given;
        given.notePath = note;
        given.pageList = {1, 2};
        given.confDir = install + QStringLiteral("/conf");
        given.tmpDir = path("temp");
        given.lang = std::move(lang);
        given.txtPath = path("report.txt");
        given.noteMode = noteMode;
        return given;
    }
    Result<QString> run(ExportTxtParams given) { return test::runTask(useCase->call(std::move(given))); }
    // Asks the repository directly, without the use case, for the text a fresh recognition gives
    // one page. Tests build their expected file content from it.
    QString recognised(const QString& note, int page) {
        return test::runTask(repository->recognizeNoteTrails(note, page, install + QStringLiteral("/conf"), path("temp"),
                                                             QStringLiteral("en_US")));
    }

    QString install = applicationSupportDir() + QStringLiteral("/myscriptv4/install");
    std::unique_ptr<ExportTxtUseCase> useCase;
};

TEST_F(ExportTxtEngineTest, StoredResultsInTheNotesLanguageAndTheEnginesTextElsewhere) {
    const QString note = writeNote("en.note", "en_US");
    // The expected texts come from the same repository calls instead of literals, so the
    // comparison below checks which source each page used and the order they are joined in, not
    // the layout of the text.
    const QString stored = test::runTask(repository->convertRecognizeResultWithText(kStoredJiix, note, 1));
    const QString second = recognised(note, 2);
    ASSERT_TRUE(stored.contains(QStringLiteral("kestrel")));
    ASSERT_TRUE(second.contains(QStringLiteral("en_US:"))) << "the stand-in engine names its language";

    const Result<QString> written = run(params(note));
    ASSERT_TRUE(written.isValue()) << written.failureRef().message().toStdString();
    EXPECT_EQ(written.valueRef(), path("report.txt"));
    const QByteArray content = bytesOf(written.valueRef());
    EXPECT_FALSE(content.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_EQ(QString::fromUtf8(content), stored + second);

    // Page 1 still has its stored result in both notes below, but neither "none" nor "de_DE"
    // equals the export language en_US, so its strokes are recognised again.
    const QString anew = recognised(note, 1) + second;
    for (const auto& [name, language] : {std::pair{"none.note", "none"}, std::pair{"de.note", "de_DE"}}) {
        SCOPED_TRACE(language);
        const QString other = writeNote(name, language);
        // Each run asks for report.txt again. That file has content, so none.note goes to
        // report(1).txt and de.note to report(2).txt.
        const Result<QString> again = run(params(other));
        ASSERT_TRUE(again.isValue());
        EXPECT_EQ(QString::fromUtf8(bytesOf(again.valueRef())), anew) << "both pages recognised anew";
        EXPECT_FALSE(bytesOf(again.valueRef()).contains("kestrel"));
    }
    EXPECT_EQ(bytesOf(path("report.txt")), content) << "a file with content is never replaced";
    EXPECT_TRUE(QFileInfo::exists(path("report(2).txt")));

    // The note's language keeps page 1's stored word out and there are no strokes, so both pages
    // give no text. The file then holds a single space, under the next free number, 3.
    const Result<QString> blank = run(params(writeNote("blank.note", "de_DE", 0)));
    ASSERT_TRUE(blank.isValue());
    EXPECT_EQ(blank.valueRef(), path("report(3).txt"));
    EXPECT_EQ(bytesOf(blank.valueRef()), QByteArray(" "));

    // The language pack is looked for in the export language, not the note's: this note exported
    // well in en_US above. The failure leaves no report(4).txt behind.
    const Result<QString> missing = run(params(note, QStringLiteral("fr_FR")));
    ASSERT_TRUE(missing.isFailure());
    EXPECT_EQ(missing.failureRef().message(), QStringLiteral("myscript_lang_pack_missing"));
    EXPECT_FALSE(QFileInfo::exists(path("report(4).txt")));
}

TEST_F(ExportTxtEngineTest, ACancelWhileAPageIsRecognisedEndsRightAfterIt) {
    const auto shared = std::make_shared<GatedEngine::Gate>();
    GatedEngine::Gate& gate = *shared;
    // The factory may be called more than once. Each engine it makes shares the one gate, so
    // entered counts recognitions over all of them.
    ink_export::setEngineFactory([shared] { return std::make_unique<GatedEngine>(shared); });
    const QString note = writeNote("plain.note", std::nullopt);
    // A QCoro task starts running when called, and goes on only while events are processed. The
    // loop below does that until the worker has entered the engine or 30 seconds have passed.
    QCoro::Task<Result<QString>> exporting = useCase->call(params(note, QStringLiteral("en_US"), 0));
    const QDeadlineTimer bound(std::chrono::seconds(30));
    while (gate.entered == 0 && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(gate.entered, 1);
    useCase->cancel();
    // The export is awaited while the gate is still shut. One that needed the engine's answer
    // could end only after the engine's own 30-second wait had run out.
    const Result<QString> ended = test::runTask(std::move(exporting));
    {
        // Setting the flag under the mutex keeps the change from falling between the worker's
        // check of it and its going to sleep, where the notification would be lost.
        const std::lock_guard lock(gate.mutex);
        gate.released = true;
    }
    gate.changed.notify_all();
    ASSERT_TRUE(ended.isFailure());
    EXPECT_EQ(ended.failureRef().message(), QStringLiteral("cancel"));
    EXPECT_EQ(gate.entered, 1) << "page 2 was never recognised";
    EXPECT_FALSE(QFileInfo::exists(path("report.txt")));
}

}  // namespace
}  // namespace iw::note
