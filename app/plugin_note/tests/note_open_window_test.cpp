/*
 * Drives a note window through the opening of a note: a route goes in through show() or open(),
 * the wrapped data source answers from the real library, and the checks read the shared states,
 * the page bar and the tips dialog. A case swaps one hook of the source to refuse or delay an
 * answer, and a gate timer decides when a delayed one goes on. The open's time-out follows the
 * fake clock, moved by clock.advance(), while the waits are bounded in real time. The states
 * outlast a controller, so a second open in the same test starts from what the first one left.
 */
#include "note_window_fixture.h"
#include "service_stores.h"

#include <plugin_note/activity/dialogs/note_bar_dialogs.h>
#include <plugin_note/activity/dialogs/select_lang_dialog.h>
#include <plugin_note/common/global.h>
#include <plugin_note/data/repositories/myscript_repository_impl.h>
#include <plugin_note/injection.h>

#include <file_explorer/file_routes.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>
#include <note_fixture/picture_notes.h>
#include <note_fixture/sample_notes.h>

#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace iw::plugin_note {
namespace {

using namespace std::chrono_literals;
using test_window::NoteWindowFixture;

// The source's hooks return tasks, so a fixed answer needs a coroutine. The value is taken by
// value because it must live in the coroutine frame, not in the caller's temporary.
QCoro::Task<QString> text(QString value) { co_return value; }
QCoro::Task<int> number(int value) { co_return value; }
template <class T>
QCoro::Task<T> failing(QString message) {
    throw IwError(message);
    // Not reached, but a co_return is what makes this function a coroutine: the error is kept in
    // the task and comes out where the task is awaited, not from the call itself.
    co_return T();
}

class NoteOpenWindowTest : public NoteWindowFixture {
protected:
    // Every call that awaits the gate waits until the test releases it.
    QCoro::Task<> gateOpen() {
        // Awaiting the timer resumes at its next timeout. The flag is tested first because a call
        // that arrives after the release would find no timeout left to wait for.
        if (!released) co_await gate;
    }
    void hold() {
        released = false;
        gate.setSingleShot(true);
        // The hour only keeps the timer active: awaiting a timer that is not running goes straight
        // on without suspending.
        gate.start(1h);
    }
    void release() {
        released = true;
        // Restarting the running timer at zero makes it fire on a coming turn of the event loop,
        // so the held calls resume there and not inside release().
        gate.start(0ms);
    }
    OneButtonTipsDialog* shownTips() const {
        // A dialog that was closed may still be a child of the page, so a hidden one counts as
        // none.
        auto* dialog = page->findChild<OneButtonTipsDialog*>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    static QString contentOf(OneButtonTipsDialog* dialog) {
        return dialog->findChild<QLabel*>(QStringLiteral("tipsContent"))->text();
    }
    // Opens a note of the route in a fresh route's controller.
    void reopen(const QString& route) {
        note = makeNoteController();
        // open() takes a filled notePath as its sign that the note is there. The shared state
        // still holds the last note's path, which could end that wait too early.
        note->noteState()->notePath.clear();
        open(route);
    }
    // sendEvent() delivers before it returns, so the events can live on the stack. The page turn
    // they start runs on, and the caller has to wait for its result.
    void pressRight() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(page->pageView(), &press);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(page->pageView(), &up);
    }

    QTimer gate;
    bool released = true;
};

// Plays both orders of the race between the open and its twenty seconds: a finished open must
// leave no time-out behind, and a late one must still fill the states beneath the dialog.
TEST_F(NoteOpenWindowTest, AnOpenHeldTwentySecondsTimesOutAndItsLateSuccessStillFillsTheStates) {
    const QString file = writeNote(QStringLiteral("held.note"), 3);

    // The result first: the time-out never comes.
    open(file_explorer::getOpenFileRoute(file, {}, 3));
    // 25 s is past the limit, so a time-out that was still armed would show its dialog here.
    clock.advance(25s);
    settle();
    EXPECT_EQ(shownTips(), nullptr);

    // The time-out first.
    bool entered = false;
    hold();
    // The captures live in the lambda object, not in the coroutine frame, so this hook must stay
    // in place while a call is suspended at the gate.
    source->baseNoteModel = [this, &entered](QString path) -> QCoro::Task<note::BaseNoteModel> {
        entered = true;
        co_await gateOpen();
        note::BaseNoteModel model = co_await library->getBaseNoteModel(path);
        co_return model;
    };
    note = makeNoteController();
    note->noteState()->notePath.clear();
    // Drops the page left by the first open, so that the image check further down can only be met
    // by the late one.
    note->currentPageState()->dispose();
    show(file_explorer::getOpenFileRoute(file, {}, 3));
    // The clock may move only once the open is known to hang in the hook.
    waitUntil([&] { return entered; });
    EXPECT_TRUE(ui::LoadingIndicator::instance().isShowing());
    clock.advance(19s);
    // settle() ends in drain(), which moves the clock on by the preload delay as well. The 19 s
    // plus that delay must stay below twenty for the next check to hold.
    settle();
    EXPECT_EQ(shownTips(), nullptr);
    clock.advance(1s);
    waitUntil([&] { return shownTips() != nullptr; });
    EXPECT_EQ(contentOf(shownTips()), iw::tr(QStringLiteral("txt_open_note_timeout")));
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_TRUE(note->noteState()->notePath.isEmpty());

    release();
    waitUntil([&] { return note->noteState()->notePath == file; });
    settle();
    EXPECT_EQ(note->noteState()->totalPageNum(), 3);
    EXPECT_EQ(note->noteState()->currentPageNum(), 1);
    EXPECT_NE(note->currentPageState()->firstPageImage(), nullptr) << "the page is painted behind the dialog";
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    ASSERT_NE(shownTips(), nullptr);
    shownTips()->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
    waitUntil([&] { return backs == 1; });
    // The 3 is the id given as the last argument of the route; the page count merely has the same
    // value.
    EXPECT_EQ(closed, std::vector<int>{3});
}

TEST_F(NoteOpenWindowTest, EachFailureOfTheOpenShowsItsText) {
    const QString file = writeNote(QStringLiteral("refused.note"), 2);
    // Each row changes at most one answer of the source and names the translation key of the text
    // it expects. For updateCheck, -2 leads to the text about the app's version and -1 to the
    // general note error.
    const struct {
        const char* name;
        std::function<void()> prepare;
        QString path;
        const char* key;
    } rows[] = {
        {"missing file", [] {}, path("missing.note"), "txt_note_file_doesnt_exist"},
        {"too old", [&] { source->noteVersion = [](QString) { return text(QStringLiteral("IW_FILE_VER_20200008")); }; },
         file, "txt_note_version_to_low_error"},
        {"newer than the library", [&] { source->updateCheck = [](QString) { return number(-2); }; }, file,
         "txt_app_version_to_low_error"},
        {"refused by the library", [&] { source->updateCheck = [](QString) { return number(-1); }; }, file,
         "txt_note_error"},
        {"version unreadable", [&] { source->noteVersion = [](QString) { return failing<QString>("library gone"); }; },
         file, "txt_open_failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        *source = note::fakes::WrappedNoteDataSource(library);
        // The assignment above puts back the hooks of a fresh wrapper, so one row's answer does
        // not reach the next. The row's own change has to come after it.
        row.prepare();
        note = makeNoteController();
        // show() deletes the old page and its dialog with it, so the wait below cannot be met by
        // the dialog of the row before.
        show(file_explorer::getOpenFileRoute(row.path, {}, 0));
        waitUntil([&] { return shownTips() != nullptr; });
        EXPECT_EQ(contentOf(shownTips()), iw::tr(QString::fromLatin1(row.key)));
        EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
        EXPECT_TRUE(note->noteState()->notePath.isEmpty()) << "the states stay as they were";
        EXPECT_EQ(note->noteState()->totalPageNum(), 0);
    }
}

TEST_F(NoteOpenWindowTest, ADamagedNoteOpenedAfterAnotherShowsNothingOfTheOther) {
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("three.note"), 3), {}, 0));
    // Page 2 of 3 with a painted image gives the second open something it could wrongly leave on
    // screen.
    pressRight();
    waitUntil([&] { return page->pageBar()->text() == QStringLiteral("2/3"); });
    ASSERT_NE(note->currentPageState()->firstPageImage(), nullptr);

    const QString damaged = path("damaged.note");
    QFile bytes(damaged);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("not a note at all");
    bytes.close();
    // Unlike in reopen(), nothing is cleared here: the empty path, the missing image and the 0/0
    // have to come from the code under test.
    note = makeNoteController();
    show(file_explorer::getOpenFileRoute(damaged, {}, 0));
    waitUntil([&] { return shownTips() != nullptr; });
    // save() does not create folders, so the folder, relative to the working directory, must exist
    // first.
    QDir().mkpath(QStringLiteral("screenshots"));
    EXPECT_TRUE(page->grab().save(QStringLiteral("screenshots/damaged_note_after_another.png")));
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("0/0"));
    EXPECT_EQ(page->title()->text(), QStringLiteral("damaged"));
    EXPECT_EQ(note->currentPageState()->firstPageImage(), nullptr) << "the other note's page is not painted";
    EXPECT_TRUE(note->noteState()->notePath.isEmpty());
}

TEST_F(NoteOpenWindowTest, AnErrorThrownByTheOpenIsAnsweredAtOnceNotByTheTimeOut) {
    const QString file = writeNote(QStringLiteral("thrown.note"), 1);
    // Without the window's page cache the open cannot even be made: it throws.
    DependencyRegistry::instance().remove<note::NotePageCache>();
    show(file_explorer::getOpenFileRoute(file, {}, 0));
    waitUntil([&] { return shownTips() != nullptr; });
    EXPECT_EQ(contentOf(shownTips()), iw::tr(QStringLiteral("txt_open_failed")));
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    clock.advance(25s);
    settle();
    // findChildren() counts hidden dialogs too, so a second one would show up even if it had been
    // closed.
    EXPECT_EQ(page->findChildren<OneButtonTipsDialog*>().size(), 1) << "no time-out dialog after it";
    // The base TearDown() drains through the member and then removes the registered cache, so both
    // get the new one.
    cache = DependencyRegistry::instance().put(std::make_shared<note::NotePageCache>());
}

TEST_F(NoteOpenWindowTest, AnEmptyNoteRootKeepsTheCachedRootAGivenOneReplacesIt) {
    const QString file = writeNote(QStringLiteral("rooted.note"), 1);
    // The root is kept in Global and not in a controller, so it survives the new controller that
    // reopen() makes.
    note::Global::setNoteRootDir(QStringLiteral("/cached/root"));
    reopen(file_explorer::getOpenFileRoute(file, {{QStringLiteral("noteRootPath"), QString()}}, 0));
    EXPECT_EQ(test::runTask(note::Global::noteRootDir()), QStringLiteral("/cached/root"));
    reopen(file_explorer::getOpenFileRoute(file, {{QStringLiteral("noteRootPath"), QStringLiteral("/given/root")}}, 0));
    EXPECT_EQ(test::runTask(note::Global::noteRootDir()), QStringLiteral("/given/root"));
}

TEST_F(NoteOpenWindowTest, ALandscapeFirstLayerSetsIsHorizontal) {
    const QString pics = path("pics.note");
    test::writePicturesNote(pics.toStdString());
    // The route's page argument opens the note at page 2, the landscape one.
    open(file_explorer::getOpenFileRoute(pics, {{QStringLiteral("page"), 2}}, 0));
    const auto window = note->windowState();
    EXPECT_TRUE(window->isHorizontal());
    EXPECT_EQ(window->pageSize, QSizeF(1872, 1404));
    // The page is fitted to the width of the 1000 x 1000 view and centred: 1404 * 1000 / 1872 =
    // 750 high, and (1000 - 750) / 2 = 125 from the top.
    EXPECT_EQ(window->pageRect(), QRectF(0, 125, 1000, 750));
    test::runTask(pageShow->jumpPage(1));
    drain();
    EXPECT_FALSE(window->isHorizontal()) << "the portrait page after it";
}

TEST_F(NoteOpenWindowTest, TwoRightPressesWhileTheFirstTurnLoadsGoOnePageFurther) {
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("turns.note"), 5), {}, 0));
    int held = 0;
    int read = 0;
    // open() has already drained its preloads, so the hook set next counts only reads that the
    // turns cause. held counts reads begun, read those finished.
    hold();
    source->pageLayers = [this, &held, &read](QString path, int pageNum) -> QCoro::Task<std::optional<QList<note::LayerModel>>> {
        ++held;
        co_await gateOpen();
        std::optional<QList<note::LayerModel>> layers = co_await library->getPageLayers(path, pageNum);
        ++read;
        co_return layers;
    };
    pressRight();
    waitUntil([&] { return held == 1; });
    pressRight();
    waitUntil([&] { return held == 2; });
    // The page number changes only once a page has loaded, so both presses count from page 1: 1 +
    // 1 = 2 twice, not 3.
    EXPECT_EQ(note->noteState()->currentPageNum(), 1) << "still loading";
    release();
    waitUntil([&] { return read == 2; });
    waitUntil([&] { return note->noteState()->currentPageNum() == 2; });
    settle();
    EXPECT_EQ(note->noteState()->currentPageNum(), 2) << "both turns went to the same page";
    pressRight();
    waitUntil([&] { return note->noteState()->currentPageNum() == 3; });
    // The hook writes to locals of this test, so reads that the last turn may still start have to
    // end before those go out of scope.
    settle();
}

TEST_F(NoteOpenWindowTest, LanguagesLoadAfterTheOpenAndStayWhenTheyCannotBe) {
    const QString file = writeNote(QStringLiteral("langs.note"), 1);
    const QList<note::LangEntity> before = {{QStringLiteral("fr_FR"), QStringLiteral("note_lang_fr_FR"), true}};
    const QList<note::LangEntity> found = {{QStringLiteral("en_US"), QStringLiteral("note_lang_en_US"), false},
                                           {QStringLiteral("de_DE"), QStringLiteral("note_lang_de_DE"), true}};
    langList->languages = found;
    // folder goes into the route; loads and fails set what the fake loader does. An empty confDirs
    // means the language list was not asked for at all, so the list planted in the state must
    // remain.
    const struct {
        const char* name;
        QString folder;
        bool loads;
        bool fails;
        QList<note::LangEntity> expected;
        QStringList confDirs;  // the list was asked for these
    } rows[] = {
        {"loaded", QStringLiteral("/ms/install"), true, false, found, {QStringLiteral("/ms/install/conf")}},
        {"empty folder", QString(), true, false, before, {}},
        {"resources not loaded", QStringLiteral("/ms/install"), false, false, before, {}},
        {"loading fails", QStringLiteral("/ms/install"), true, true, before, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set through the old controller, yet seen by the next one, because both use the same
        // state.
        note->noteState()->setLangList(before);
        loadDefaultLang->loads = row.loads;
        loadDefaultLang->fail = row.fails;
        loadDefaultLang->folders.clear();
        langList->confDirs.clear();
        note = makeNoteController();
        note->noteState()->notePath.clear();
        // Taken after the new controller is made, so the one further clear belongs to the open.
        const int clears = catalog->clears;
        open(file_explorer::getOpenFileRoute(file, {{QStringLiteral("myscriptPath"), row.folder}}, 0));
        EXPECT_EQ(note->noteState()->notePath, file) << "the note shows";
        EXPECT_EQ(shownTips(), nullptr);
        EXPECT_EQ(note->noteState()->langList(), row.expected);
        // The fake notes the folder before it throws, so a failed load is listed as well; an empty
        // folder does not reach the loader.
        EXPECT_EQ(loadDefaultLang->folders, row.folder.isEmpty() ? QStringList() : QStringList{row.folder});
        EXPECT_EQ(langList->confDirs, row.confDirs);
        EXPECT_EQ(catalog->clears, clears + 1) << "the catalog is built afresh for the note";
    }

    // The window's own language source copies the shipped resources and lists the built-ins.
    note::test_stores::ServiceStores stores;
    QTemporaryDir resources;
    // A controller made without neighbours uses its own use cases in place of the fakes, so the
    // repository behind them has to be registered before loadLang() runs.
    note::injection::locator().put(std::shared_ptr<note::MyScriptRepository>(
        std::make_shared<note::MyScriptRepositoryImpl>(std::make_shared<note::MyScriptDataSource>())));
    NoteController standard(repository);
    test::runTask(standard.loadLang(resources.filePath(QStringLiteral("install"))));
    QStringList codes;
    // The list is read through note although standard loaded it: the two controllers share one
    // state.
    for (const note::LangEntity& entity : note->noteState()->langList()) codes << entity.lang;
    EXPECT_EQ(codes.join(QLatin1Char(' ')), QStringLiteral("en_US zh_CN zh_TW ja_JP"));
    note::Global::reset();

    // The language list shows the note's languages, the current one marked.
    note->noteState()->setLangList(found);
    // Started detached because the test has to act on the dialog while it is shown.
    startDetached(noteBarDialogs().showSelectLangDialog(page));
    SelectLangDialog* dialog = nullptr;
    waitUntil([&] { return (dialog = page->window()->findChild<SelectLangDialog*>()) && dialog->isVisible(); });
    ASSERT_NE(dialog, nullptr);
    waitUntil([&] { return dialog->entries().size() == 3; });
    // The assertion inside waitUntil() leaves only that function, so the size is asserted again
    // here before the list is indexed.
    ASSERT_EQ(dialog->entries().size(), 3);
    // Index 1 is de_DE, the language of found whose last field is true.
    EXPECT_NE(dialog->entries()[1]->findChild<QWidget*>(QStringLiteral("currentDot")), nullptr);
    dialog->reject();
    // The locator outlasts this test, so the repository is taken out again for those that follow.
    note::injection::locator().remove<note::MyScriptRepository>({}, RemoveMode::force);
}

}  // namespace
}  // namespace iw::plugin_note
