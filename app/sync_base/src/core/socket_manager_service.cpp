/*
 * Decides when the push socket runs: auto sync is on, a user is signed in and the window is not in
 * the background. A change of the setting leads to _switchAutoSync, which starts or stops the
 * client after a short delay. Window signals lead to _enterBackground, which stops it after a
 * grace period, and _enterForeground, which calls that stop off and reconnects. Both paths share
 * isBackground_. onInit begins the work, listenTo ties in the window signals, and onClose undoes
 * both.
 */
#include "sync_base/core/socket_manager_service.h"

#include "core/clock.h"
#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "lib_base/guarded_context.h"
#include "lib_base/settings_service.h"
#include "lib_base/util.h"
#include "window_manager/window_manager.h"

#include <QDateTime>
#include <QSysInfo>

namespace iw::sync_base {
namespace {

// The system the log lines name ("linux" on Linux); what the server is sent is chosen elsewhere.
const QString platformName = QSysInfo::kernelType();

}  // namespace

SocketServiceSources SocketServiceSources::standard() {
    // The lambdas look their services up when called, so the registry has to hold them by then and
    // not yet here, and the token and setting read are the current ones.
    return {
        .isAutoSyncOpen = [] { return DependencyRegistry::instance().find<SettingsService>()->isAutoSyncOpen(); },
        .listenAutoSync =
            [](std::function<void(bool)> listener) -> std::function<void()> {
            KeyValueStore& box = DependencyRegistry::instance().find<SettingsService>()->settingsBox();
            return box.listenKey(settings_keys::isAutoSyncOpen, [listener = std::move(listener)](const StoreJson& value) {
                // Anything but a stored boolean counts as on, so a missing value turns auto sync
                // on and a stored false turns it off.
                listener(!value.is_boolean() || value.get<bool>());
            });
        },
        .token = [] { return DependencyRegistry::instance().find<AuthService>()->token(); },
    };
}

SocketManagerService::SocketManagerService(SocketServiceSources sources, PushSocketClient& client, QObject* parent)
    : QObject(parent), sources_(std::move(sources)), client_(client) {}

void SocketManagerService::onInit() {
    ALog(QStringLiteral("onInit ================================================"));
    // A second onInit without an onClose between them adds no second key listener, but it does
    // schedule another decision.
    if (!autoSyncKeyListener_) {
        autoSyncKeyListener_ = sources_.listenAutoSync([this, alive = alive_](bool open) {
            // The flag is a copy held by the lambda, so it can be read before anything of this
            // object is touched.
            if (!*alive) return;
            ALog(QStringLiteral("switchAutoSync: isAutoSyncOpen change ") + util::boolText(open));
            startDetached(_switchAutoSync());
        });
    }
    ALog(QStringLiteral("SocketManagerService window listener: WindowManager signals platform=") + platformName);
    // The first decision waits twice: decisionDelay here and once more inside _switchAutoSync.
    clock().singleShot(decisionDelay, this, [this] { startDetached(_switchAutoSync()); });
}

void SocketManagerService::onClose() {
    for (const QMetaObject::Connection& connection : windowConnections_) QObject::disconnect(connection);
    windowConnections_.clear();
    // The member is emptied before the remover runs, so the remover runs once and a later onInit
    // can register again.
    if (autoSyncKeyListener_) std::exchange(autoSyncKeyListener_, {})();
    *alive_ = false;
    // Work begun before the close holds the old flag, which stays false. The new flag serves the
    // next onInit without reviving that work.
    alive_ = std::make_shared<bool>(true);
}

// Connections add up: a second call with the same window manager would deliver its signals twice.
void SocketManagerService::listenTo(wm::WindowManager& windows) {
    windowConnections_.append(connect(&windows, &wm::WindowManager::minimized, this, &SocketManagerService::onWindowMinimize));
    windowConnections_.append(connect(&windows, &wm::WindowManager::restored, this, &SocketManagerService::onWindowRestore));
    windowConnections_.append(connect(&windows, &wm::WindowManager::hidden, this, [this] { onWindowEvent(QStringLiteral("hide")); }));
    windowConnections_.append(connect(&windows, &wm::WindowManager::shown, this, [this] { onWindowEvent(QStringLiteral("show")); }));
}

// A missing token and an empty one both mean signed out.
bool SocketManagerService::signedIn() const {
    const std::optional<QString> token = sources_.token();
    return token && !token->isEmpty();
}

QCoro::Task<> SocketManagerService::_switchAutoSync() {
    // The flag is copied before the wait because onClose replaces alive_; reading the member
    // afterwards would find the new, true flag.
    const std::shared_ptr<bool> alive = alive_;
    co_await clock().sleep(decisionDelay);
    if (!*alive) co_return;
    // The conditions are read after the wait, so quick changes settle. If the setting goes on and
    // then off within the delay, both pending calls see it off and stop the client.
    const bool run = sources_.isAutoSyncOpen() && signedIn() && !isBackground_;
    ALog(QStringLiteral("switchAutoSync: ") + util::boolText(run));
    if (run) startSocket();
    else client_.stop();
}

void SocketManagerService::startSocket() {
    // The foreground and file activity paths come here without checking the setting or the token,
    // so both are tested again. isBackground_ is left out on purpose: onUserFileActivity connects
    // while the window is in the background.
    if (!sources_.isAutoSyncOpen() || !signedIn() || client_.isConnected()) return;
    ALog(QStringLiteral("connect =========   now:") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QStringLiteral("   "));
    client_.connect();
}

QString SocketManagerService::connectedText() const { return util::boolText(client_.isConnected()); }

QString SocketManagerService::stateLine(const QString& head, const QString& source) const {
    return QStringLiteral("%1 source=%2 platform=%3 wasBackground=%4 stopFlag=%5 connected=%6")
        .arg(head, source, platformName, util::boolText(isBackground_), util::boolText(stopFlag_), connectedText());
}

void SocketManagerService::_enterBackground(const QString& source) {
    // Logged before the flag changes, so wasBackground shows the state the window is leaving.
    ALog(stateLine(QStringLiteral("SocketManagerService enterBackground"), source));
    isBackground_ = true;
    _scheduleBackgroundStop();
}

void SocketManagerService::_enterForeground(const QString& source) {
    ALog(stateLine(QStringLiteral("SocketManagerService enterForeground"), source));
    isBackground_ = false;
    // Coming back within the grace period drops the pending stop, and startSocket finds the socket
    // still connected and does nothing.
    handler_.dispose();
    if (!stopFlag_) startSocket();
}

void SocketManagerService::onWindowMinimize() { _enterBackground(QStringLiteral("windowMinimize")); }
void SocketManagerService::onWindowRestore() { _enterForeground(QStringLiteral("windowRestore")); }

void SocketManagerService::onWindowEvent(const QString& eventName) {
    if (eventName == QLatin1String("hide")) _enterBackground(QStringLiteral("windowHide"));
    else if (eventName == QLatin1String("show")) _enterForeground(QStringLiteral("windowShow"));
}

void SocketManagerService::_scheduleBackgroundStop() {
    ALog(QStringLiteral("SocketManagerService scheduleBackgroundStop platform=%1 delayMs=%2 isBackground=%3 stopFlag=%4 connected=%5 hadPending=%6")
             .arg(platformName)
             .arg(backgroundStopDelay.count())
             .arg(util::boolText(isBackground_), util::boolText(stopFlag_), connectedText(), util::boolText(handler_.isNotEmpty())));
    // A pending stop is replaced and not added to, so the wait counts from the latest call.
    handler_.dispose();
    handler_.postDelay([this] { backgroundStopCheck(); });
}

void SocketManagerService::backgroundStopCheck() {
    // The state is tested again when the delay is over, since it may have changed since the stop
    // was scheduled.
    if (!isBackground_ || stopFlag_) {
        ALog(QStringLiteral("SocketManagerService background stop skipped platform=%1 isBackground=%2 stopFlag=%3 connected=%4")
                 .arg(platformName, util::boolText(isBackground_), util::boolText(stopFlag_), connectedText()));
        return;
    }
    ALog(QStringLiteral("SocketManagerService background stop after delay platform=%1 connected=%2 -> stopping").arg(platformName, connectedText()));
    client_.stop();
    ALog(QStringLiteral("SocketManagerService background stop done connected=") + connectedText());
}

void SocketManagerService::onUserFileActivity() {
    // In the background, file activity brings the socket up for one more grace period. In the
    // foreground there is no pending stop to push back.
    if (!isBackground_ || stopFlag_) return;
    ALog(QStringLiteral("SocketManagerService onUserFileActivity"));
    startSocket();
    _scheduleBackgroundStop();
}

}  // namespace iw::sync_base
