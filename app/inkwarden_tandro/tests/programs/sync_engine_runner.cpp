// Runs the whole file sync engine over a data folder, as the home window starts it for a
// signed-in user, so the reliability check can run it in a child process and kill it anywhere:
//   sync_engine_runner <data folder> [<object store origin>]
// The data folder is the one sync_soak_runner takes (see runner_support.h), with the program's
// XDG data and cache folders "data" and "cache". The engine is the real one: the sync manager and
// automatic sync, the sync-status and push socket services, the folder watcher with the change
// intake, and the push client, which connects to IW_PUSH_ORIGIN (a socket.io peer's origin).
// The run: init; the connection's full sync; with IW_RESTART_AFTER_MS=<ms> the engine is
// restarted in process that long after init (cancel; the manager, its services and tasks
// destroyed and rebuilt over the same folder and database; init); then the sync button's full
// sync, and the engine left until idle. IW_SETTLE_MS=<ms> keeps the engine running that long
// before the button, so the parent's changes and pushes reach the watcher and the socket.
// Exits 0 when the button's full sync succeeded and the records were written to "records.json",
// 1 when not, 3 when the engine did not settle in time.

#include "runner_support.h"

#include "sync/auto_sync_wake_handler.h"
#include "sync/file_sync_manager.h"
#include "sync/file_sync_status_service.h"
#include "sync/push_socket_service.h"

#include "new_sync/auto_sync_wake.h"
#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/sync_manager.h"

#include "core/iw_error.h"
#include "lib_base/app_meta.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/socket_manager_client.h"
#include "oss_client/oss_http.h"
#include "sync_base/core/push_socket_client.h"
#include "window_manager/window_manager.h"

#include <qcoro/qcorotimer.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace iw;
using namespace std::chrono_literals;

constexpr auto settleBound = 180s;

int environmentMs(const char* name) {
    const QByteArray text = qgetenv(name);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? value : 0;
}

// The engine as the home window starts it, and its stop as sign-out and shut-down do.
class Engine {
public:
    Engine() {
        engine_ = file_sync::SyncManager::create();
        syncManager_ = std::make_shared<shell::FileSyncManager>(engine_);
        status_ = std::make_shared<shell::FileSyncStatusService>(syncManager_);
        auto& registry = DependencyRegistry::instance();
        registry.put(std::static_pointer_cast<shell::SyncStatusService>(status_));
        const auto socket = registry.put(std::static_pointer_cast<shell::SocketManagerService>(std::make_shared<shell::PushSocketService>()));
        file_sync::registerAutoSyncWakeHandler(shell::autoSyncWakeHandler(syncManager_));
        socket->start();
        socket->switchAutoSync();
        syncManager_->init();
    }

    static QCoro::Task<> stop(std::unique_ptr<Engine> engine) {
        auto& registry = DependencyRegistry::instance();
        registry.remove<shell::SocketManagerService>({}, RemoveMode::force);
        registry.remove<shell::SyncStatusService>({}, RemoveMode::force);
        file_sync::registerAutoSyncWakeHandler({});
        engine->syncManager_->cancel();
        sync_base::pushSocketClient().stop();
        co_await QCoro::sleepFor(200ms);  // the cancelled tasks and the socket's close settle
        QCoro::Task<> watcherStopped = file_sync::DirectoryWatchService::instance().stop();
        co_await std::move(watcherStopped);
    }

    bool running() const { return engine_->isFileSyncRunning(); }
    std::optional<file_sync::STATE> state() const { return engine_->state(); }
    shell::SyncStatusService& status() { return *status_; }

private:
    std::shared_ptr<file_sync::SyncManager> engine_;
    std::shared_ptr<shell::FileSyncManager> syncManager_;
    std::shared_ptr<shell::FileSyncStatusService> status_;
};

// Waits (bounded) until the engine has been idle a moment: nothing running over 1 s.
QCoro::Task<bool> settled(const Engine& engine, std::chrono::milliseconds bound) {
    QElapsedTimer clock;
    clock.start();
    int idleTicks = 0;
    while (clock.elapsed() < bound.count()) {
        idleTicks = engine.running() ? 0 : idleTicks + 1;
        if (idleTicks >= 20) co_return true;
        co_await QCoro::sleepFor(50ms);
    }
    co_return false;
}

QCoro::Task<> run(QString folder) {
    int code = 1;
    try {
        QCoro::Task<std::shared_ptr<db::AppDatabase>> opening = file_sync::runner::openStores(folder);
        const std::shared_ptr<db::AppDatabase> database = co_await std::move(opening);
        SocketManagerClient::setProcessSources(file_sync::runner::pushSources());
        auto engine = std::make_unique<Engine>();
        if (const int restartMs = environmentMs("IW_RESTART_AFTER_MS")) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(restartMs));
            std::fprintf(stderr, "restarting the engine in process\n");
            QCoro::Task<> stopped = Engine::stop(std::move(engine));
            co_await std::move(stopped);
            engine = std::make_unique<Engine>();
        }
        if (const int settleMs = environmentMs("IW_SETTLE_MS")) co_await QCoro::sleepFor(std::chrono::milliseconds(settleMs));
        QCoro::Task<bool> before = settled(*engine, settleBound);
        if (!co_await std::move(before)) {
            std::fprintf(stderr, "the engine did not settle before the sync button\n");
            code = 3;
        } else {
            std::exception_ptr failed;
            try {
                QCoro::Task<> button = engine->status().startAllSync();
                co_await std::move(button);
            } catch (...) {
                failed = std::current_exception();
            }
            if (failed) std::fprintf(stderr, "the sync button's full sync failed: %s\n", errorText(failed).toUtf8().constData());
            QCoro::Task<bool> after = settled(*engine, settleBound);
            if (!co_await std::move(after)) {
                std::fprintf(stderr, "the engine did not settle after the sync button\n");
                code = 3;
            } else if (!failed && engine->state() == file_sync::STATE::SUCCESS) {
                const file_sync::SyncRecords records = co_await file_sync::FileSyncInfoDao::current().loadAll();
                code = file_sync::runner::writeRecords(folder, records) ? 0 : 1;
            }
        }
        QCoro::Task<> stopped = Engine::stop(std::move(engine));
        co_await std::move(stopped);
        co_await database->close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sync_engine_runner: %s\n", error.what());
    }
    QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sync_engine_runner dataFolder [objectStoreOrigin]\n");
        return 2;
    }
    const QByteArray folder = QDir(QFile::decodeName(argv[1])).absolutePath().toLocal8Bit();
    // Before Qt reads them: the database, trash and cache live in the data folder; no screen.
    setenv("XDG_DATA_HOME", (folder + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sync_engine_runner"));
    iw::AppMeta::init(QStringLiteral("1234"));
    if (argc == 3) {
        const QString origin = QString::fromLocal8Bit(argv[2]);
        iw::oss::OssHttp::setOriginMapForTests([origin](const QString&) { return origin; });
    }
    // The push service keeps the socket open while the window is in the foreground.
    QWidget window;
    window.resize(400, 300);
    window.show();
    iw::wm::WindowManager::instance().attach(&window);
    QTimer::singleShot(0, [folder] { [[maybe_unused]] QCoro::Task<> running = run(QString::fromLocal8Bit(folder)); });
    const int code = application.exec();
    iw::wm::WindowManager::instance().attach(nullptr);
    return code;
}
