// The page overview opened from a note window: a double click on a page closes the overview
// and the note window shows that page.

#include "note_window_fixture.h"

#include <plugin_note/activity/controllers/windows_note_page_controller.h>
#include <plugin_note/activity/pages/windows_note_page_overview.h>
#include <plugin_note/note_routes.h>

#include <file_explorer/file_routes.h>
#include <lib_base/guarded_context.h>
#include <lib_base/routing/page_navigation.h>

#include <QMouseEvent>
#include <qcoro/qcorotimer.h>

namespace iw::plugin_note {
namespace {

// Discards the callback and drops each call, so the controller under test neither hears from other
// windows nor reaches them.
class NoOtherWindows : public note::WindowsRepository {
public:
    void setWindowsMethodCallback(note::WindowsMethodCallback) override {}
    void invokeMethod(int, const QString&, const QJsonValue&) override {}
};

// Shared by the navigation handlers, the waiting coroutine and the fixture: opening fills `page`,
// closing fills the other two.
struct ShownRoute {
    QWidget* page = nullptr;
    bool closed = false;
    QVariant result;
};

// Completes with the route's result once its page was closed.
QCoro::Task<QVariant> resultOf(std::shared_ptr<ShownRoute> shown) {
    while (!shown->closed) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    co_return shown->result;
}

class OverviewFromNoteWindowTest : public test_window::NoteWindowFixture {
protected:
    // The page is deleted while its controller is still registered. The page state is removed
    // last, after the pending events have run.
    void TearDown() override {
        delete shown->page;
        routing::installPageNavigation({});
        DependencyRegistry::instance().remove<WindowsNotePageController>();
        settle();
        DependencyRegistry::instance().remove<NotePageState>({}, RemoveMode::force);
        NoteWindowFixture::TearDown();
    }
    std::shared_ptr<ShownRoute> shown = std::make_shared<ShownRoute>();
};

TEST_F(OverviewFromNoteWindowTest, ADoubleClickedPageIsShownInTheNoteWindow) {
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("twelve.note"), 12), {}, 0));
    DependencyRegistry::instance().put(
        std::make_shared<WindowsNotePageController>(repository, std::make_shared<NoOtherWindows>()));
    // The handlers hold this shared pointer by value, so they do not depend on the fixture object.
    const std::shared_ptr<ShownRoute> route = shown;
    routing::installPageNavigation(
        {.push = {},
         .close =
             [route](QWidget* closing, const QVariant& result) {
                 if (closing != route->page) return;
                 // Setting the flag before the result is harmless: resultOf polls from a timer on
                 // this same thread and cannot run between the two lines.
                 route->closed = true;
                 route->result = result;
             },
         .pushForResult = [route](int, const QString& name, const QVariant& arguments) -> QCoro::Task<QVariant> {
             const routing::RouteTable table = notePages();
             route->page = routing::findRoute(table, name)->page(routing::parseRoute(name, arguments));
             route->page->resize(1000, 800);
             route->page->show();
             // The lambda is no coroutine itself; resultOf takes its own copy of the pointer, so
             // the task survives the handler being replaced.
             return resultOf(route);
         }});
    // Left running, because it finishes only after the double click sent further down; waiting for
    // it here would never end.
    startDetached(pageShow->onPagesThumbClick());
    waitUntil([&] { return shown->page && WindowsNotePageController::get()->pageList()->size() == 12; });
    settle();
    auto* overview = qobject_cast<WindowsNotePageOverview*>(shown->page);
    ASSERT_NE(overview, nullptr);
    // Index 4 is page 5, hence the "5/12" expected at the end.
    const QPoint at = overview->pictureRect(4).center();
    // The order in which Qt delivers a double click. The events go to the grid, whose coordinates
    // pictureRect uses.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, QPointF(at), overview->grid()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(overview->grid(), &event);
    }
    // The note window follows once the polling coroutine has seen the close, so the page bar is
    // waited for.
    waitUntil([this] { return page->pageBar()->text() == QStringLiteral("5/12"); });
}

}  // namespace
}  // namespace iw::plugin_note
