/*
 * Stores the main window's geometry, brings that window back and runs the ordered shutdown.
 * Quitting saves the bounds first, then starts a detached task that waits for store saves,
 * persists the overlay bridge and closes the database, and opens a gate at its end. A timer opens
 * the same gate at the deadline, so whichever comes first lets the quit go on to the log flush and
 * the exit callback. Failures of the bounds, a store save or the database close are caught and
 * logged on the spot, so the steps after them still run.
 */
#include "ui/home/window_channel.h"

#include "lib_base/alog.h"
#include "lib_base/auth_service.h"
#include "core/clock.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "core/iw_error.h"
#include "lib_base/log_writer.h"
#include "lib_base/settings_service.h"
#include "shared_prefs/shared_preferences.h"
#include "sync/sync_overlay_bridge.h"
#include "util/one_shot_gate.h"
#include "window_manager/window_manager.h"

#include <qcoro/qcorosignal.h>

namespace iw::shell {
namespace {

// Must be called from inside a catch block: it reads the exception being handled, and outside one
// there is none.
void logCaught(const QString& what) {
    const std::exception_ptr error = std::current_exception();
    ALog(what + errorText(error), ALogMode::error);
}

// The saves still running in the stores that are open.
QCoro::Task<> waitForStoreSaves() {
    // The strong references are collected before the first suspension, so the stores outlive the
    // wait even if their services are unregistered meanwhile.
    auto& registry = DependencyRegistry::instance();
    std::vector<std::shared_ptr<KeyValueStore>> stores;
    if (registry.isRegistered<AuthService>()) stores.push_back(registry.find<AuthService>()->userBox().shared_from_this());
    if (registry.isRegistered<SettingsService>())
        stores.push_back(registry.find<SettingsService>()->settingsBox().shared_from_this());
    for (const std::shared_ptr<KeyValueStore>& store : stores) {
        // The try sits inside the loop, so one failed save does not end the waiting for the other
        // stores.
        try {
            QCoro::Task<> saved = store->lastSave().wait();
            co_await std::move(saved);
        } catch (...) {
            logCaught(QStringLiteral("WindowChannel quitApplication() save of ") + store->name() + QStringLiteral(": "));
        }
    }
}

// The gate is shared because this task may still be running after the deadline has let the quit
// move on. The bridge is a plain pointer that may be null; otherwise it must stay alive until the
// store saves have been waited for.
QCoro::Task<> finishPendingWork(SyncOverlayBridge* bridge, std::shared_ptr<OneShotGate> gate) {
    QCoro::Task<> stores = waitForStoreSaves();
    co_await std::move(stores);
    if (bridge) bridge->persistNow();
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<db::AppDatabase>()) {
        try {
            QCoro::Task<> closed = registry.find<db::AppDatabase>()->close();
            co_await std::move(closed);
        } catch (...) {
            logCaught(QStringLiteral("WindowChannel quitApplication() database close: "));
        }
    }
    gate->open();
}

}  // namespace

QCoro::Task<> WindowChannel::saveWindowBounds() {
    try {
        const wm::WindowManager& manager = wm::WindowManager::instance();
        // Size and position are both read before the first write, so a throw while reading leaves
        // the four stored values as they were.
        const QSizeF size = manager.getSize();
        const QPointF position = manager.getPosition();
        prefs::SharedPreferences& preferences = prefs::sharedPreferences();
        preferences.setDouble(QStringLiteral("window_width"), size.width());
        preferences.setDouble(QStringLiteral("window_height"), size.height());
        preferences.setDouble(QStringLiteral("window_x"), position.x());
        preferences.setDouble(QStringLiteral("window_y"), position.y());
        ALog(QStringLiteral("WindowChannel saveWindowBounds() size: Size(%1, %2), position: Offset(%3, %4)")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(position.x())
                 .arg(position.y()));
    } catch (...) {
        logCaught(QStringLiteral("WindowChannel saveWindowBounds() error: "));
    }
    // Nothing above suspends; this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<> WindowChannel::quitApplication(std::function<void(int code)> exitProcess, SyncOverlayBridge* bridge) {
    ALog(QStringLiteral("WindowChannel quitApplication()"));
    QCoro::Task<> saved = saveWindowBounds();
    co_await std::move(saved);
    // Opens when the pending work ended or its time ran out.
    auto gate = std::make_shared<OneShotGate>();
    // The timer lives with the gate, so it holds the gate only by pointer.
    clock().singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kQuitDeadline), gate.get(),
                       [opening = gate.get()] { opening->open(); });
    // Detached, not awaited, so a save that hangs cannot hold the quit past the deadline.
    startDetached(finishPendingWork(bridge, gate));
    // The work may already have ended without suspending. Its signal would then have been emitted
    // before anyone waited, and awaiting it here would miss it.
    if (!gate->isOpen()) co_await qCoro(gate.get(), &OneShotGate::opened);
    LogWriter::instance().flush(std::chrono::seconds(1));
    exitProcess(0);
}

QCoro::Task<> WindowChannel::restoreWindow() {
    wm::WindowManager& manager = wm::WindowManager::instance();
    // internalWinId does not create a native handle, so 0 in the log means no window or no handle
    // yet.
    ALog(QStringLiteral("WindowChannel restoreWindow() hwnd ") +
         QString::number(manager.window() ? static_cast<qulonglong>(manager.window()->internalWinId()) : 0));
    manager.restore();
    manager.raise();
    co_return;
}

void WindowChannel::leftClickRestoreForWin() {
    wm::WindowManager& manager = wm::WindowManager::instance();
    manager.restore();
    manager.raise();
    manager.activate();
}

}  // namespace iw::shell

