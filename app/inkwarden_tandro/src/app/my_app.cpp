/*
 * Builds and runs the one top-level window of this process, main or secondary. runMain and
 * runSecondary work out the first route and then share startWindow, which sets up locale, theme,
 * navigator and overlays before showing the window and pushing the route. The event filter serves
 * two purposes: it reports the next painted frame to afterNextFrame, and it passes a close request
 * to the close handler. The close handler and the window installer are process-wide, so they can
 * be set before a MyApp exists.
 */
#include "app/my_app.h"

#include "inkwarden_tandro/main_window_installer.h"
#include "app/app_locale.h"
#include "app/toolkit_translations.h"
#include "app/initial_route.h"
#include "app/light_theme.h"
#include "app/window_host.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/translation.h"
#include "lib_base/ui/easy_toast_overlay.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/simple_easy_float.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "plugin_note/activity/note_window_host.h"
#include "routes/application_route_config.h"
#include "ui/home/home_logic.h"
#include "ui/home/home_page.h"
#include "window_manager/window_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::shell {
namespace {

std::function<void()>& closeHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void(QMainWindow*)>& mainWindowInstaller() {
    static std::function<void(QMainWindow*)> installer;
    return installer;
}

}  // namespace

MyApp::MyApp(std::function<HomeNeighbours()> homeNeighbours) : homeNeighbours_(std::move(homeNeighbours)) {}

// The window is made without a parent, so no other widget deletes it.
MyApp::~MyApp() { delete window_; }

void MyApp::setCloseHandler(std::function<void()> handler) { closeHandler() = std::move(handler); }

void setMainWindowInstaller(std::function<void(QMainWindow*)> installer) { mainWindowInstaller() = std::move(installer); }

void MyApp::runMain(const QStringList& arguments) {
    initialRoute_ = _getFileOpenRoute(arguments);
    startWindow();
}

// The id is stored first because startWindow tells a secondary window by it. An argument that is
// not a JSON object throws here, before a window is made.
void MyApp::runSecondary(int windowId, const QString& argumentJson) {
    windowId_ = windowId;
    initialRoute_ = _getFileOpenRoute(argumentJson, windowId);
    startWindow();
}

void MyApp::startWindow() {
    startWindowHost(windowId_);
    if (homeNeighbours_) {
        // The factory is copied into the registration and runs only when the controller is
        // registered, so the neighbours are not built here.
        HomePage::setControllerRegistration([neighbours = homeNeighbours_] {
            DependencyRegistry::instance().put(std::make_shared<HomeLogic>(neighbours()));
        });
    }
    // Comes before the window is made, since the title below is translated in the locale set here.
    _initLocale();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) applyLightTheme(*application);

    auto* window = new QMainWindow();
    window->setWindowTitle(iw::tr(QStringLiteral("tandro_app_name")));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    followInterfaceLanguage(window);
    // The installer's filter, installed last, sees the window's events before this one.
    if (mainWindowInstaller() && !windowId_)
        mainWindowInstaller()(window);
    else
        window->resize(1200, 800);
    auto* frame = new QWidget(window);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    installNavigatorPageNavigation();
    navigator_ = new Navigator(&ApplicationRouteConfig::generate, kMainNavigatorId, frame);
    layout->addWidget(navigator_);
    // A note window leaves its route through this window's navigator.
    plugin_note::noteWindowHost().back = [navigator = navigator_] {
        // With nothing to go back to, the request is ignored and the first route stays.
        if (navigator && navigator->canPop()) navigator->back();
    };
    window->setCentralWidget(frame);
    // The base widgets' layers, outermost first; the toast layer keeps itself on top.
    new ui::SimpleEasyToastOverlay(frame);
    new ui::LoadingOverlay(frame);
    new ui::EasyToastOverlay(frame);
    window_ = window;
    closeWindowOnRequest(window, windowId_.has_value());
    wm::WindowManager::instance().attach(window);
    window->show();
    // The push waits for the event loop, so the window is already shown when the first page is
    // built. The window is the timer's context: if it is destroyed first, the push is dropped.
    QTimer::singleShot(0, window, [this] {
        if (navigator_) navigator_->push(initialRoute_);
    });
}

void MyApp::afterNextFrame(std::function<void()> action) {
    // Any widget of the window may be the one painted; the filter watches until the frame is drawn.
    if (frameActions_.empty()) QCoreApplication::instance()->installEventFilter(this);
    // Actions added before the frame is drawn join the same batch, and one filter on the
    // application serves them all.
    frameActions_.push_back(std::move(action));
}

// Empty until startWindow has made the navigator.
QString MyApp::currentRoute() const { return navigator_ ? navigator_->currentRoute() : QString(); }

bool MyApp::isDialogOpen() const { return navigator_ && navigator_->isDialogOpen(); }

bool MyApp::eventFilter(QObject* watched, QEvent* event) {
    // The cast is made for paint events only, as this filter sees every event of the application
    // while actions are waiting.
    auto* widget = event->type() == QEvent::Paint ? qobject_cast<QWidget*>(watched) : nullptr;
    if (widget && window_ && widget->window() == window_ && !frameActions_.empty()) {
        // The filter is removed and the list emptied before any action runs. An action that calls
        // afterNextFrame therefore finds an empty list, installs the filter again and waits for a
        // later frame.
        QCoreApplication::instance()->removeEventFilter(this);
        // Runs once the paint in progress has finished.
        QTimer::singleShot(0, this, [actions = std::exchange(frameActions_, {})] {
            for (const auto& action : actions) action();
        });
    }
    // With a handler set, the close event is refused and consumed, so the window stays open and
    // the handler decides what follows. Without one the close goes ahead, and the window is
    // deleted because of WA_DeleteOnClose.
    if (watched == window_ && event->type() == QEvent::Close && closeHandler()) {
        event->ignore();
        closeHandler()();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace iw::shell
