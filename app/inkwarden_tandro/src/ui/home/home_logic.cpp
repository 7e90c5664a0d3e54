/*
 * Runs the home controller's life: it registers services, starts file sync, follows the signed-in
 * user and the tablet binding, serves the tray menu and shuts things down. onInit sets up services
 * and listeners, and onReady does the start work that needs the navigator and the menu. A user
 * change goes through one serialized loop that swaps the database before the sign-out and sign-in
 * steps. Much of the work is detached coroutines, which check a QPointer or hold shared pointers
 * because the controller can be destroyed while they wait.
 */
#include "ui/home/home_logic.h"

#include "adapter/adapter_dialog.h"
#include "file_explorer/file_sync_overlay_status.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/bind_status.h"
#include "core/clock.h"
#include "lib_base/database/app_database.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/util.h"
#include "app/my_app.h"
#include "app/quit_request.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "plugin_note/activity/controllers/note_controller.h"
#include "services/app_database_service.h"
#include "sync/auto_sync_wake_handler.h"
#include "sync/sync_overlay_bridge.h"
#include "ui/home/window_channel.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

// The user id that stands for nobody signed in; onUserChanged tells sign-in from sign-out by
// comparing with it.
const QString kDefaultUser = QStringLiteral("default");

std::shared_ptr<AuthService> auth() { return DependencyRegistry::instance().find<AuthService>(); }
std::shared_ptr<SettingsService> settings() { return DependencyRegistry::instance().find<SettingsService>(); }

Navigator* mainNavigator() { return Navigator::withId(kMainNavigatorId); }

QString currentRoute() {
    const Navigator* navigator = mainNavigator();
    return navigator ? navigator->currentRoute() : QString();
}

bool isDialogOpen() {
    const Navigator* navigator = mainNavigator();
    return navigator && navigator->isDialogOpen();
}

// The adapter dialog is left open while the caller goes on.
QCoro::Task<> openAdapterDetached(QString route) {
    // The route is taken by value, so the detached coroutine owns its text after the caller has
    // returned.
    QCoro::Task<QVariant> opened = openAdapter(std::move(route));
    co_await std::move(opened);
}

// Written in onReady and nowhere else, so userPathPrefix() returns an empty string before that.
QString& storedUserPathPrefix() {
    static QString prefix;
    return prefix;
}

}  // namespace

HomeLogic::HomeLogic(HomeNeighbours neighbours) : neighbours_(std::move(neighbours)) {}

HomeLogic::~HomeLogic() { tray::Tray::instance().removeListener(this); }

QString HomeLogic::userPathPrefix() { return storedUserPathPrefix(); }

void HomeLogic::updateTabIndex(int index) {
    // Choosing the current tab again emits nothing, so listeners may treat the signal as a real
    // change.
    if (tabIndex_ == index) return;
    tabIndex_ = index;
    emit tabIndexChanged(index);
}

// ---- start

void HomeLogic::onInit() {
    auto& registry = DependencyRegistry::instance();
    registry.put(neighbours_.syncStatusService());
    // socket_ has to be set before listenUserChange is started below, since startFileSyncServices
    // uses it without a null check.
    socket_ = registry.put(neighbours_.socketManagerService());
    neighbours_.installWakeHandler(autoSyncWakeHandler(neighbours_.syncManager));
    tray::Tray& tray = tray::Tray::instance();
    tray.addListener(this);
    tray.setIcon(kTrayIcon);
    tray.setToolTip(iw::tr(QStringLiteral("tandro_app_name")));
    startDetached(listenUserChange());
    // The callback captures this; the returned remover is kept so that onClose can take the
    // listener away.
    removeBindListener_ = auth()->listenKey(auth_keys::bindValue, [this](const StoreJson&) { onBindValueChanged(); });
    setQuitAction([this] { startDetached(quit()); });
    // A close from code (the host's "close") quits, and so does the window system's close where
    // no tray shows the program's icon; with one, the program's host takes that close before this
    // handler and only hides the window.
    MyApp::setCloseHandler(&requestQuit);
}

QCoro::Task<> HomeLogic::listenUserChange() {
    QPointer<HomeLogic> self(this);
    // The listener is installed before the first wait, so a user change that arrives while the
    // merge offer is open is noticed.
    removeUserListener_ = auth()->listenKey(auth_keys::user, [this](const StoreJson&) { onUserKeyChanged(); });
    QCoro::Task<> started = startFileSyncServices();
    co_await std::move(started);
    if (!self) co_return;
    neighbours_.knowledgeSync->init();
    neighbours_.documentWatcher->startListen();
}

// The push socket stays stopped while the merge offer runs, so file activity does not wake it.
QCoro::Task<> HomeLogic::startFileSyncServices() {
    // Runs at program start and again from signInBranch. Sync manager, socket and overlay are
    // touched after the offer has ended, and not at all if the controller went meanwhile.
    QPointer<HomeLogic> self(this);
    socket_->stop();
    QCoro::Task<> offered = neighbours_.todoMerge->runMergeOffer();
    co_await std::move(offered);
    if (!self) co_return;
    socket_->start();
    socket_->switchAutoSync();
    neighbours_.syncManager->init();
    QCoro::Task<> overlay = initSyncOverlay();
    co_await std::move(overlay);
}

QCoro::Task<> HomeLogic::initSyncOverlay() {
    SyncOverlayBridge* bridge = neighbours_.overlayBridge;
    if (!bridge) co_return;
    // Both the bridge pointer and the sync manager are held locally, so the steps after the wait
    // touch no member and need no check of the controller.
    std::shared_ptr<SyncManager> syncManager = neighbours_.syncManager;
    QCoro::Task<> started = bridge->init();
    co_await std::move(started);
    // The bridge is handed out after init has finished, because it is disabled until then and
    // would have no statuses to give the engine or the file browser.
    syncManager->setOverlayBridge(bridge);
    file_explorer::FileExplorerSyncStatus::instance().setProvider(bridge);
}

void HomeLogic::onReady() {
    storedUserPathPrefix() = util::getUserPath();
    startDetached(handleOpenWith());
    // The menu is kept as the tray returns it, because clicks arrive as ids and are matched
    // against these items.
    rootMenu_ = tray::Tray::instance().setContextMenu(trayMenu());
    startDetached(neighbours_.noteLibrary->initLocale());
    startDetached(initMyscript());
    startDetached(checkBindStatus());
    ALog(QStringLiteral("HomeLogic onReady isLogin=") + util::boolText(auth()->isLogin()) +
         QStringLiteral(" initWelcome=") + util::boolText(settings()->initWelcome()) + QStringLiteral(" route=") +
         currentRoute() + QStringLiteral(" isDialogOpen=") + util::boolText(isDialogOpen()));
    showWelcomeOnFirstStart();
}

void HomeLogic::showWelcomeOnFirstStart() {
    // Either condition is enough to skip the welcome: it was shown before, or somebody is signed
    // in.
    if (settings()->initWelcome() || auth()->isLogin()) return;
    ALog(QStringLiteral("HomeLogic onReady will show splash (desktop=true)"));
    clock().singleShot(100ms, this, [] {
        // The flag is stored when the timer fires, not when it is set, so a program that ends
        // within the 100 ms leaves it unset and the next start tries again.
        settings()->setInitWelcome();
        // The adaptive view takes its argument as the page to show, so "/splash" opens inside the
        // panel.
        if (Navigator* navigator = mainNavigator()) navigator->push(QStringLiteral("/adaptiveView"), QStringLiteral("/splash"));
        ALog(QStringLiteral("HomeLogic onReady splash navigated route=") + currentRoute() + QStringLiteral(" isDialogOpen=") +
             util::boolText(isDialogOpen()));
    });
}

QCoro::Task<> HomeLogic::handleOpenWith() {
    const Navigator* navigator = mainNavigator();
    const routing::RouteSettings* route = navigator ? navigator->currentSettings() : nullptr;
    // The parameters are copied, so nothing here depends on the navigator's settings once openFile
    // is awaited.
    const routing::RouteParameters parameters = route ? route->parameters : routing::RouteParameters{};
    QStringList shown;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) shown << it.key() + QStringLiteral(": ") + it.value();
    ALog(QStringLiteral("HomeLogic _handleOpenWith() {") + shown.join(QStringLiteral(", ")) + QLatin1Char('}'));
    const QString path = parameters.value(QStringLiteral("path"));
    // A missing "path" and an empty one look the same here and both count as a normal start.
    if (path.isEmpty()) {
        ALog(QStringLiteral("HomeLogic _handleOpenWith() no path in route (normal cold start)"));
        co_return;
    }
    ALog(QStringLiteral("HomeLogic _handleOpenWith() open path ") + path);
    QCoro::Task<> opened = neighbours_.fileOpener->openFile(path, std::nullopt);
    co_await std::move(opened);
}

// The coroutines below hold what they use after a suspension: the controller may be gone by then.
QCoro::Task<> HomeLogic::initMyscript() {
    std::shared_ptr<NoteLibrary> library = neighbours_.noteLibrary;
    QCoro::Task<QString> folder = util::getMyScriptInstalledDirectory();
    const QString installFolder = co_await std::move(folder);
    QCoro::Task<bool> loaded = library->loadDefaultLanguage(installFolder);
    co_await std::move(loaded);
}

// ---- user changes

void HomeLogic::onUserKeyChanged() {
    // Changes during a running pass collapse into one flag. If the user goes from A to B and then
    // to C while A to B is handled, one more pass runs and reads C as the current user.
    if (handlingUserChange_) {
        userChangedAgain_ = true;
        return;
    }
    startDetached(handleUserChanges());
}

QCoro::Task<> HomeLogic::handleUserChanges() {
    QPointer<HomeLogic> self(this);
    handlingUserChange_ = true;
    do {
        // Cleared before the pass, not after it: a change that arrives during the pass must
        // survive to the loop's condition.
        userChangedAgain_ = false;
        QCoro::Task<> handled = onUserChanged();
        co_await std::move(handled);
        if (!self) co_return;
    } while (userChangedAgain_);
    handlingUserChange_ = false;
}

QCoro::Task<> HomeLogic::onUserChanged() {
    QPointer<HomeLogic> self(this);
    ALog(QStringLiteral("user listen"));
    // Read once, so the whole pass works for one user even if the id changes during a wait; the
    // next pass picks up the newer id.
    const QString current = util::getUserId();
    auto& registry = DependencyRegistry::instance();
    // With no database open there is no old user to leave, so one is registered and the sign-in
    // and sign-out steps are skipped.
    if (!registry.isRegistered<db::AppDatabase>()) {
        ALog(QStringLiteral("isLogin listen ") + current);
        registry.put(std::make_shared<db::AppDatabase>(current, appDatabaseSettings()), {{}, Permanence::permanent});
        ALog(QStringLiteral("locator refresh false"));
        co_return;
    }
    const QString open = registry.find<db::AppDatabase>()->userId();
    ALog(QStringLiteral("isLogin listen ") + open + QStringLiteral("  ") + current + QLatin1Char(' ') + kDefaultUser);
    // The user key can change without the id changing, for example when other user data is stored;
    // the open database then stays.
    if (open == current) {
        ALog(QStringLiteral("locator refresh false"));
        co_return;
    }
    // A knowledge task still running would send the old user's rows with the new user's token.
    std::shared_ptr<KnowledgeSyncManager> knowledge = neighbours_.knowledgeSync;
    try {
        QCoro::Task<> stopped = knowledge->stopSync();
        // A failure to stop is swallowed, because the database has to be swapped whether or not
        // the task ended cleanly.
        co_await std::move(stopped);
    } catch (...) {
    }
    if (!self) co_return;
    QCoro::Task<> swapped = swapDatabase(current);
    co_await std::move(swapped);
    if (!self) co_return;
    // Both can hold. From "42" to "57" runs sign-out and then sign-in, from "42" to "default" just
    // sign-out, from "default" to "57" just sign-in. Sign-out goes first because it disposes the
    // knowledge sync that sign-in initializes again.
    const bool signingOut = open != kDefaultUser;
    const bool signingIn = current != kDefaultUser;
    if (signingOut) {
        QCoro::Task<> out = signOutBranch();
        co_await std::move(out);
        if (!self) co_return;
    }
    if (signingIn) {
        QCoro::Task<> in = signInBranch();
        co_await std::move(in);
        if (!self) co_return;
    }
    ALog(QStringLiteral("locator refresh true"));
    // The store is refreshed last, when the new user's database is registered and both branches
    // are done.
    neighbours_.knowledgeStore->refreshDatabase();
    neighbours_.knowledgeStore->refreshHome();
}

QCoro::Task<> HomeLogic::swapDatabase(QString userId) {
    QPointer<HomeLogic> self(this);
    auto& registry = DependencyRegistry::instance();
    std::shared_ptr<DocumentFileWatcher> watcher = neighbours_.documentWatcher;
    // The watcher stops before the close and starts again after the new database is registered, so
    // it does not run while there is none to use.
    watcher->stopListen();
    std::shared_ptr<db::AppDatabase> old = registry.find<db::AppDatabase>();
    QCoro::Task<> closed = old->close();
    co_await std::move(closed);
    // The entry was put as permanent, hence the forced removal. It comes before the controller
    // check so that a closed database does not stay registered when the controller is gone.
    registry.remove<db::AppDatabase>({}, RemoveMode::force);
    // The home controller went while the old one closed (the program quits): a new database
    // opened now would be left writing as the process ends.
    if (!self) co_return;
    registry.put(std::make_shared<db::AppDatabase>(userId, appDatabaseSettings()), {{}, Permanence::permanent});
    watcher->startListen();
}

QCoro::Task<> HomeLogic::signInBranch() {
    QPointer<HomeLogic> self(this);
    ALog(QStringLiteral("isLogin listen login"));
    QCoro::Task<> started = startFileSyncServices();
    co_await std::move(started);
    if (!self) co_return;
    // Not awaited, so the store refresh at the end of onUserChanged does not wait for the
    // knowledge sync.
    startDetached(neighbours_.knowledgeSync->reinitialize());
}

QCoro::Task<> HomeLogic::signOutBranch() {
    ALog(QStringLiteral("isLogin listen logout"));
    socket_->switchAutoSync();
    neighbours_.syncManager->cancel();
    // Held locally because dispose comes after a wait and this coroutine does not check the
    // controller. Since the exception is swallowed, dispose also runs when stopSync fails.
    std::shared_ptr<KnowledgeSyncManager> knowledge = neighbours_.knowledgeSync;
    try {
        QCoro::Task<> stopped = knowledge->stopSync();
        co_await std::move(stopped);
    } catch (...) {
    }
    knowledge->dispose();
}

// ---- tablet binding

void HomeLogic::onBindValueChanged() {
    std::shared_ptr<AuthService> service = auth();
    if (!service->isLogin()) return;
    const BindStatus status = service->bindValue();
    // A tablet that is still bound needs nothing; every other status signs the user out below.
    if (status == BindStatus::bind) return;
    // The id must be read before logout, since the merge offer further down needs the user who was
    // signed in.
    const QString userId = util::getUserId();
    service->logout();
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
    if (status == BindStatus::none) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_device_not_bind_hint")));
        return;
    }
    ui::toast_util::showError(iw::tr(QStringLiteral("file_explorer_unbind_alert")));
    // The offer merges a user's to-dos into the default user, so there is nothing to offer when
    // that user is the default one.
    if (userId == kDefaultUser) return;
    clock().singleShot(2s, this, [todo = neighbours_.todoMerge, userId] {
        startDetached(todo->showMergeToDefaultDialog(userId));
    });
}

QCoro::Task<> HomeLogic::checkBindStatus() {
    if (!auth()->isLogin()) co_return;
    QPointer<HomeLogic> self(this);
    // The controller may go during these two seconds, and the query is reached through a member,
    // hence the check that follows.
    co_await clock().sleep(2s);
    if (!self) co_return;
    QCoro::Task<std::optional<QString>> asked = neighbours_.bindStatusQuery->bindValue();
    const std::optional<QString> value = co_await std::move(asked);
    // This stores the answer and no more; the reaction belongs to onBindValueChanged, which onInit
    // registered for this key. No member is used after the last wait.
    auth()->setBindValue(parseBindStatus(value));
}

// ---- tray

std::vector<tray::TrayMenuItem> HomeLogic::trayMenu() {
    using tray::TrayMenuItem;
    // The keys are the contract with onTrayMenuItemClick, which branches on them; the translated
    // texts are for display.
    return {TrayMenuItem::item(QStringLiteral("open"), iw::tr(QStringLiteral("splash_open"))),
            TrayMenuItem::separator(),
            TrayMenuItem::item(QStringLiteral("setting"), iw::tr(QStringLiteral("splash_settings"))),
            TrayMenuItem::separator(),
            TrayMenuItem::item(QStringLiteral("feedback"), iw::tr(QStringLiteral("splash_feedback"))),
            TrayMenuItem::separator(),
            TrayMenuItem::item(QStringLiteral("keyboard_link"), iw::tr(QStringLiteral("splash_keyboard_link"))),
            TrayMenuItem::separator(),
            TrayMenuItem::item(QStringLiteral("exit"), iw::tr(QStringLiteral("splash_exit")))};
}

void HomeLogic::onTrayIconMouseDown() {
    ALog(QStringLiteral("HomeLogic onTrayIconMouseDown()"));
    WindowChannel::leftClickRestoreForWin();
}

void HomeLogic::onTrayIconRightMouseDown() {
    ALog(QStringLiteral("HomeLogic onTrayIconRightMouseDown()"));
    tray::Tray::instance().popUpContextMenu();
}

void HomeLogic::onTrayMenuItemClick(int id) {
    // An id that is not in the kept menu is ignored.
    for (const tray::TrayMenuItem& item : rootMenu_) {
        if (item.id == id) {
            startDetached(onTrayMenuItemClick(item));
            return;
        }
    }
}

// The item is taken by value, so it stays valid across the waits even if rootMenu_ is replaced.
QCoro::Task<> HomeLogic::onTrayMenuItemClick(tray::TrayMenuItem item) {
    ALog(QStringLiteral("HomeLogic onTrayMenuItemClick() ") + item.key.value_or(QStringLiteral("null")));
    if (!item.key) co_return;
    const QString key = *item.key;
    if (key == QStringLiteral("open")) {
        co_await WindowChannel::restoreWindow();
    } else if (key == QStringLiteral("setting") || key == QStringLiteral("feedback")) {
        // Opened detached because awaiting it would delay restoring the window until the adapter's
        // task finishes.
        startDetached(openAdapterDetached(key == QStringLiteral("setting") ? QStringLiteral("/settings") : QStringLiteral("/feedback")));
        co_await WindowChannel::restoreWindow();
    } else if (key == QStringLiteral("keyboard_link")) {
        QCoro::Task<> linked = keyboardLink();
        co_await std::move(linked);
    } else {
        // "exit" has no test of its own: any key not matched above quits the program, so a new
        // menu item needs its branch before this one.
        requestQuit();
    }
}

QCoro::Task<> HomeLogic::keyboardLink() {
    std::shared_ptr<TabletLink> link = neighbours_.tabletLink;
    QCoro::Task<std::vector<PairedTablet>> listed = link->getDevices();
    const std::vector<PairedTablet> devices = co_await std::move(listed);
    ALog(QStringLiteral("HomeLogic onTrayMenuItemClick() devices length  %1").arg(devices.size()), ALogMode::error);
    if (devices.empty()) {
        startDetached(openAdapterDetached(QStringLiteral("/keyboardLink")));
        co_await WindowChannel::restoreWindow();
        co_return;
    }
    // With several paired tablets the last in the list is taken: of three, the third.
    const QString address = devices.back().address;
    link->setTargetAddress(address);
    // The check is started before the window is restored and awaited after it, so the two overlap.
    // If restoring takes 300 ms and the check 1 s, the answer is there after about 1 s, not 1.3 s.
    QCoro::Task<bool> checking = link->checkPort(address);
    co_await WindowChannel::restoreWindow();
    const bool reachable = co_await std::move(checking);
    if (reachable) {
        startDetached(openAdapterDetached(QStringLiteral("/keyboardState")));
        link->searchDevice();
    } else {
        ui::toast_util::showLongToast(iw::tr(QStringLiteral("assistant_keyboard_link_hint_connect_device")));
    }
}

// The sync and the push socket stop first, so nothing writes to the database or the stores
// while they are saved and closed.
QCoro::Task<> HomeLogic::quit() {
    stopSyncAndSocket();
    QCoro::Task<> quitting = WindowChannel::quitApplication(neighbours_.exitProcess, neighbours_.overlayBridge);
    co_await std::move(quitting);
}

// Shared by quit and onClose, so it can run twice in one life. socket_ is null until onInit has
// set it.
void HomeLogic::stopSyncAndSocket() {
    neighbours_.syncManager->cancel();
    if (socket_) socket_->stopClient();
}

void HomeLogic::onClose() {
    // The quit action captures this and has to be cleared before the controller goes.
    setQuitAction({});
    neighbours_.todoMerge->removeController();
    stopSyncAndSocket();
    tray::Tray::instance().removeListener(this);
    // The removers are empty when onInit has not registered the listeners, and calling an empty
    // function would throw.
    if (removeUserListener_) removeUserListener_();
    if (removeBindListener_) removeBindListener_();
    MyApp::setCloseHandler({});
}

// ---- free functions

QCoro::Task<> openNote(QString path) {
    ALog(QStringLiteral(" openNote() openNote ") + path);
    const QString root = util::getLocalPath();
    QCoro::Task<QString> folder = util::getMyScriptInstalledDirectory();
    const QString installFolder = co_await std::move(folder);
    // A registered NoteController means a note is still open. The return to home is requested but
    // not awaited; the 500 ms give it time to take the old note down before the new route is
    // pushed.
    if (DependencyRegistry::instance().isRegistered<plugin_note::NoteController>()) {
        FileOpenServiceFactory::instance().callFunc(QStringLiteral("backToHome"));
        co_await clock().sleep(500ms);
    }
    // Looked up after the waits, because a raw pointer fetched before them could be stale by now.
    Navigator* navigator = mainNavigator();
    if (!navigator) co_return;
    const QString route = routing::routeWithQuery(QStringLiteral("/noteMainView"),
                                                  {{QStringLiteral("notePath"), path},
                                                   {QStringLiteral("noteRootPath"), root},
                                                   {QStringLiteral("myscriptPath"), installFolder}});
    // The predicate compares the parsed path, so home with a query, such as "/?path=x", is
    // recognized too. Routes above home are removed and home stays beneath the note.
    navigator->pushAndRemoveUntil(route, [](const QString& name) { return routing::parseRoute(name).path == QStringLiteral("/"); });
}

QCoro::Task<> clearSharedMedia() { co_return; }

}  // namespace iw::shell
