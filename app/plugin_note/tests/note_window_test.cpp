/*
 * Drives the note page as a user would: key and wheel events go to a shown page, and the tests
 * read back the shared note, window and cache state. The fixture puts three controllers into the
 * dependency registry, replaces the window host's callbacks with recorders, and opens notes
 * through a route. Much of the work is asynchronous, so tests pump events or drain tasks before
 * they assert. The cases cover page turns, the back control, zooming, a missing note and the
 * clean-up when the controller leaves the registry.
 */
#include "note_open_fixture.h"

#include <plugin_note/activity/pages/note_main_page.h>
#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/activity/note_window_host.h>
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <file_explorer/file_routes.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/routing/page_navigation.h>
#include <lib_base/translation.h>
#include <lib_base/ui/loading_overlay.h>
#include <note_fixture/paged_note.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

namespace iw::plugin_note {
namespace {

using note::test_open::NoteOpenTest;

// Acts as a database without records: the look-up finds nothing and a saved page number is
// dropped, so nothing carries over from one test to the next through it.
class NoDatabase : public note::DBRepository {
public:
    QCoro::Task<std::optional<note::UpgradedNoteEntity>> getUpgradedNoteBypath(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveFinalNotePage(QString, int) override { co_return; }
};

class NoteWindowTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        note::LoadingOverlayExt::reset();
        auto& registry = DependencyRegistry::instance();
        note = registry.put(std::make_shared<NoteController>(repository));
        pageShow = registry.put(std::make_shared<NotePageShowController>(repository, std::make_shared<NoDatabase>()));
        registry.put(std::make_shared<NoteBarController>(repository, pageShow));
        // The host's callbacks only record the window id and count the steps back; no window is
        // closed for real.
        noteWindowHost().closeWindow = [this](int id) { closed.push_back(id); };
        noteWindowHost().back = [this] { ++backs; };
    }
    void TearDown() override {
        // The page goes while its controllers are still registered; these then leave in the
        // reverse of the order they were put in. Deleting a null page does nothing.
        delete page;
        auto& registry = DependencyRegistry::instance();
        registry.remove<NoteBarController>();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        // Queued work gets its chance to finish before the shared states are removed by force.
        drain();
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
        note::LoadingOverlayExt::reset();
        NoteOpenTest::TearDown();
    }

    // A 12-page note whose name needs every kind of encoding, opened as the file browser does.
    QString writeNote() {
        QDir().mkpath(path("My Notes"));
        const QString file = path("My Notes/a&b=c#d%e?f é.note");
        plan.pages.resize(12);
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        return file;
    }
    // Waits until the controller has taken in a note path, so a route without one would run into
    // the time-out. The cast is unchecked: the builder must return a WindowsNoteMainPage.
    void open(const QString& route) {
        page = static_cast<WindowsNoteMainPage*>(buildNoteMainPage(routing::parseRoute(route)));
        // The title bar takes 48 pixels, which leaves a view of 1000 x 1000, the size the expected
        // rectangles are worked out for.
        page->resize(1000, 1048);
        page->show();
        waitUntil([this] { return !note->noteState()->notePath.isEmpty(); });
        drain();
    }
    // Pumps the event loop until the condition holds, for at most 30 seconds of real time. The
    // fatal assertion leaves only this helper, so after a time-out the calling test goes on with
    // its next line.
    template <class Done>
    void waitUntil(Done done) {
        const QDeadlineTimer bound(std::chrono::seconds(30));
        while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(done());
    }
    // The native value is passed as the virtual key. It tells the left Control from the right one,
    // for which Qt::Key_Control is the same. sendEvent delivers at once and takes no ownership, so
    // the event can live on the stack.
    void key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, quint32 native = 0, bool repeat = false) {
        QKeyEvent event(type, key, modifiers, 0, native, 0, {}, repeat);
        QCoreApplication::sendEvent(page->pageView(), &event);
    }
    // A page turn started by a key, run to its end.
    void turnWith(int keyCode, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
        key(QEvent::KeyPress, keyCode, modifiers, 0, repeat);
        key(QEvent::KeyRelease, keyCode, modifiers);
        drain();
        // These rounds also give an unwanted turn time to happen, so that a check for an unchanged
        // page number means something.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        drain();
    }
    // The steps land at the centre of the view. The events carry no modifiers, so a zoom depends
    // on the Control press sent beforehand through key().
    void wheel(int steps, int deltaY) {
        for (int i = 0; i < steps; ++i) {
            QWheelEvent event(QPointF(500, 500), QPointF(500, 500), {}, QPoint(0, deltaY), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(page->pageView(), &event);
        }
    }
    QImage shot(const char* name) {
        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage image = page->grab().toImage();
        EXPECT_EQ(image.size(), page->size() * page->devicePixelRatio());
        EXPECT_TRUE(image.save(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name))));
        return image;
    }
    // The dark pixels of the page's area in a grab (the handwriting).
    static int inkIn(const QImage& image, QRect area) {
        // Looks at every second pixel in both directions, about a quarter of the area, so the
        // result tells whether there is ink but is no full count.
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                if (qGray(image.pixel(x, y)) < 128) ++ink;
        return ink;
    }

    test::PagedNotePlan plan;
    std::shared_ptr<NoteController> note;
    std::shared_ptr<NotePageShowController> pageShow;
    WindowsNoteMainPage* page = nullptr;
    std::vector<int> closed;
    int backs = 0;
};

TEST_F(NoteWindowTest, OpensThroughTheFileRouteAndTurnsPagesWithTheArrows) {
    const QString file = writeNote();
    open(file_explorer::getOpenFileRoute(file, {}, 0));
    const auto state = note->noteState();
    EXPECT_EQ(state->notePath, file) << "the path byte for byte";
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_EQ(page->pageView()->size(), QSize(1000, 1000));
    EXPECT_EQ(note->windowState()->pageRect(), QRectF(143, 24, 714, 952));
    EXPECT_EQ(page->title()->text(), QStringLiteral("a&b=c#d%e?f é"));
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("1/12"));

    // The page rectangle is relative to the view, while the grab also holds the title bar above
    // it, so y becomes 48 + 24 = 72.
    const QRect pageArea(143, 48 + 24, 714, 952);
    const QImage first = shot("note_main_page");
    EXPECT_EQ(first.pixel(150, 48 + 30), qRgb(255, 255, 255)) << "white inside the page";
    EXPECT_NE(first.pixel(100, 500), qRgb(255, 255, 255)) << "grey around it";
    EXPECT_GT(inkIn(first, pageArea), 0) << "page 1's handwriting";

    turnWith(Qt::Key_Left);
    EXPECT_EQ(state->currentPageNum(), 1) << "no page before the first";
    turnWith(Qt::Key_Right, Qt::ControlModifier);
    turnWith(Qt::Key_Right, {}, true);
    EXPECT_EQ(state->currentPageNum(), 1) << "Control held or a repeated press turns nothing";

    for (int i = 0; i < 3; ++i) {
        turnWith(Qt::Key_Right);
        waitUntil([&] { return state->currentPageNum() == i + 2; });
    }
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("4/12"));
    const QImage fourth = page->grab().toImage();
    EXPECT_GT(inkIn(fourth, pageArea), 0);
    EXPECT_NE(fourth.copy(pageArea), first.copy(pageArea)) << "page 4's own handwriting";

    test::runTask(pageShow->jumpPage(12));
    drain();
    turnWith(Qt::Key_Right);
    EXPECT_EQ(state->currentPageNum(), 12) << "no page after the last";
}

// The title bar starts with the back control, which does what Esc does on the window's navigator.
TEST_F(NoteWindowTest, TheTitleBarsBackControlDoesWhatEscDoes) {
    std::vector<QWidget*> escaped;
    routing::PageNavigation navigation;
    navigation.escape = [&escaped](QWidget* from) { escaped.push_back(from); };
    routing::installPageNavigation(std::move(navigation));
    open(file_explorer::getOpenFileRoute(writeNote(), {}, 0));
    auto* back = page->findChild<QToolButton*>(QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_LT(back->mapTo(page, QPoint()).x(), 40);
    back->click();
    EXPECT_EQ(escaped, std::vector<QWidget*>{page});
    // The installed callback refers to the local vector, so it is replaced before that goes out of
    // scope.
    routing::installPageNavigation({});
}

TEST_F(NoteWindowTest, ControlAndTheWheelZoomOtherKeysStopIt) {
    open(file_explorer::getOpenFileRoute(writeNote(), {}, 0));
    const auto window = note->windowState();
    const quint32 left = ui::KeyTracker::leftControlKey;
    const quint32 right = ui::KeyTracker::rightControlKey;

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, left);
    // Thirty steps of 1.1 would come to about 17 times the fit; the limit of eight stops the page
    // at 714 * 8 = 5712 by 952 * 8 = 7616.
    wheel(30, 120);
    EXPECT_EQ(window->pageShowSize(), QSizeF(5712, 7616));
    shot("note_zoomed");
    wheel(30, -120);
    key(QEvent::KeyRelease, Qt::Key_Control, {}, left);
    EXPECT_EQ(window->pageRect(), QRectF(143, 24, 714, 952)) << "back to the fit, centred";

    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, left);
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    wheel(1, 120);
    EXPECT_EQ(window->pageRect(), QRectF(143, 24, 714, 952)) << "left Control and Shift: neither zoom nor scroll";
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, {}, left);

    // The same sequence as before with the other Control, so the native key alone makes the
    // difference.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, right);
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    wheel(1, 120);
    EXPECT_EQ(window->pageShowSize(), QSizeF(714 * 1.1, 952 * 1.1)) << "right Control pressed first: zoom";
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Control, {}, right);

    // No key: the wheel scrolls a page taller than the view by delta / 10.
    const double top = window->pageY();
    wheel(1, -120);
    EXPECT_DOUBLE_EQ(window->pageY(), top - 12);

    // A jump resets the zoom; a drag on a fitted page moves nothing.
    test::runTask(pageShow->jumpPage(2));
    drain();
    EXPECT_EQ(window->pageRect(), QRectF(143, 24, 714, 952));
    pageShow->onPageMove(QPointF(40, 40));
    EXPECT_EQ(window->pageRect(), QRectF(143, 24, 714, 952));
    pageShow->onAndroidPageScale(1.5);
    EXPECT_EQ(window->pageShowSize(), QSizeF(714 * 1.02, 952 * 1.02)) << "a pinch zooms by at most 1.02";
}

TEST_F(NoteWindowTest, AMissingNoteShowsTheTipsAndConfirmingLeavesAndClosesASecondaryWindow) {
    // Each row pairs a route that names no note with the window ids to be closed: 3 is closed,
    // while 0 and an absent id close nothing. Every row expects one step back.
    for (const auto& [route, windows] : std::vector<std::pair<QString, std::vector<int>>>{
             {QStringLiteral("/noteMainView?windowsId=3"), {3}},
             {QStringLiteral("/noteMainView?windowsId=0"), {}},
             {QStringLiteral("/noteMainView"), {}}}) {
        SCOPED_TRACE(route.toStdString());
        closed.clear();
        backs = 0;
        delete page;
        // A fresh route: a new controller, started by the registry on the next loop turn.
        DependencyRegistry::instance().remove<NoteController>();
        note = DependencyRegistry::instance().put(std::make_shared<NoteController>(repository));
        page = static_cast<WindowsNoteMainPage*>(buildNoteMainPage(routing::parseRoute(route)));
        page->resize(1000, 1048);
        page->show();
        OneButtonTipsDialog* dialog = nullptr;
        waitUntil([&] {
            dialog = page->findChild<OneButtonTipsDialog*>();
            return dialog && dialog->isVisible();
        });
        EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("tipsTitle"))->text(), iw::tr(QStringLiteral("txt_tips")));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("tipsContent"))->text(),
                  iw::tr(QStringLiteral("txt_note_file_doesnt_exist")));
        if (windows.size() == 1) {
            QDir().mkpath(QStringLiteral("screenshots"));
            const QImage image = dialog->grab().toImage();
            EXPECT_EQ(image.size(), dialog->size() * dialog->devicePixelRatio());
            EXPECT_TRUE(image.save(QStringLiteral("screenshots/tips_one_button.png")));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
        waitUntil([&] { return backs == 1; });
        EXPECT_EQ(closed, windows);
    }
}

class RecordingOpenService : public IFileOpenService {
public:
    QCoro::Task<> open(const QString&, int) override { co_return; }
    void cancelBeforeOpen() override { ++cancels; }
    int cancels = 0;
};

TEST_F(NoteWindowTest, ClosingCancelsThePendingOpenAndClearsTheNotesCaches) {
    auto service = std::make_shared<RecordingOpenService>();
    FileOpenServiceFactory::instance().openService = service;
    open(file_explorer::getOpenFileRoute(writeNote(), {}, 0));
    const auto state = note->noteState();
    // Copied now, because closing clears part of the state. The path ends in a slash, so folder
    // names can be appended directly.
    const QString folder = state->thumbnailsDirPath;
    ASSERT_FALSE(folder.isEmpty());
    // The nested folders mean that the removal has to be recursive.
    for (const char* sub : {"thumbnails/x", "title_png/y"}) QDir().mkpath(folder + QLatin1String(sub));
    ASSERT_FALSE(cache->pageNumbers().isEmpty());

    // The fixture still shares this controller, so the effects below come from its leaving the
    // registry, not from its destruction.
    DependencyRegistry::instance().remove<NoteController>();
    drain();
    EXPECT_EQ(service->cancels, 1);
    EXPECT_FALSE(QDir(folder + "thumbnails").exists());
    EXPECT_FALSE(QDir(folder + "title_png").exists());
    EXPECT_TRUE(state->noteName().isEmpty());
    EXPECT_TRUE(state->fileId.isEmpty());
    EXPECT_FALSE(state->notePath.isEmpty()) << "kept until the next open";
    EXPECT_TRUE(cache->pageNumbers().isEmpty());

    // Closed while a note opens: the indicator goes and its time-out never fires.
    note = DependencyRegistry::instance().put(std::make_shared<NoteController>(repository));
    note->setPage(page);
    test::runTask(note::LoadingOverlayExt::dismiss());
    // A QCoro task runs up to its first suspension when it is called, so the indicator can show
    // before anything awaits the task.
    auto opening = note->openNote({.notePath = state->notePath});
    EXPECT_TRUE(ui::LoadingIndicator::instance().isShowing());
    clock.advance(std::chrono::seconds(5));
    DependencyRegistry::instance().remove<NoteController>();
    // Drops the fixture's own reference as well, so the rest of the open runs without the test
    // holding the controller.
    note.reset();
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    // By now 5 + 25 = 30 seconds have passed on the test clock. The pending task is then run to
    // its end, and neither a dialog nor a step back may come of it.
    clock.advance(std::chrono::seconds(25));
    test::runTask(std::move(opening));
    drain();
    EXPECT_EQ(page->findChild<OneButtonTipsDialog*>(), nullptr);
    EXPECT_EQ(backs, 0);
    FileOpenServiceFactory::instance().openService.reset();
    // Puts a controller back, since TearDown removes one from the registry.
    note = DependencyRegistry::instance().put(std::make_shared<NoteController>(repository));
}

}  // namespace
}  // namespace iw::plugin_note
