// Runs one full sync of a data folder, so the soak test can run it in a child process and kill
// it anywhere:
//   sync_soak_runner <data folder> [<object store origin>]
// The data folder holds "state" (the sign-in, device and settings stores; the settings name the
// sync root), and the program's XDG data and cache folders "data" and "cache" (the database,
// the trash, the transfer cache), so every run of the folder sees what the last one left. The
// configuration (INKWARDEN_CONFIG) names the cloud: its api.* bases. The optional origin stands
// in for every object store address the cloud names. After the run the records are written to
// "records.json" in the data folder. Exits 0 when the full sync succeeded, 1 when it did not.

#include "assistant/model/net/interceptor.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/local_paths.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "new_sync/db/file_db_store.h"
#include "new_sync/db/file_sync_info_dao.h"
#include "new_sync/msg/message_mediator.h"
#include "new_sync/net/cloud_mgr.h"
#include "new_sync/task/full_sync_task.h"
#include "oss_client/oss_http.h"
#include "core/iw_error.h"

#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace iw;
using namespace iw::file_sync;

// Hears the run; only what was skipped is worth a line for whoever reads a failed soak.
class QuietListener final : public IFileSyncListener {
public:
    void onScanFiles(int) override {}
    void onAddTasks(int) override {}
    void onTaskCompleted() override {}
    void onSynced(const QString&) override {}
    void onSkipped(ErrorCode code, const std::optional<QString>& path) override {
        std::fprintf(stderr, "skipped %s: %s\n", errorCodeName(code).toUtf8().constData(), path.value_or(QString()).toUtf8().constData());
    }
    void onOperation(const FileOperation&, qint64, qint64) override {}
    void onOperationComplete(const FileOperation&) override {}
};

// The records as JSON, through a sibling file moved over the last run's.
bool writeRecords(const QString& folder, const SyncRecords& records) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const SyncRecord& record : records) rows.push_back(record.toJson());
    const QString target = folder + QStringLiteral("/records.json");
    QFile sibling(target + QStringLiteral(".new"));
    if (!sibling.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const std::string text = rows.dump(1);
    if (sibling.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) return false;
    sibling.close();
    return std::rename(QFile::encodeName(sibling.fileName()).constData(), QFile::encodeName(target).constData()) == 0;
}

QCoro::Task<> run(QString folder) {
    int code = 1;
    try {
        const QString state = folder + QStringLiteral("/state");
        std::shared_ptr<AuthService> auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(state));
        co_await auth->init();
        std::shared_ptr<LinkDeviceStorage> links = DependencyRegistry::instance().put(std::make_shared<LinkDeviceStorage>(state));
        co_await links->init();
        std::shared_ptr<SettingsService> settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(state));
        co_await settings->init();
        HttpManager::_getInstance().client().addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(F::baseUrl());
        std::shared_ptr<db::AppDatabase> database =
            DependencyRegistry::instance().put(std::make_shared<db::AppDatabase>(util::getUserId(), db::configuredDatabaseSettings()));
        co_await database->ready();

        auto listener = std::make_shared<QuietListener>();
        bool succeeded = false;
        bool reported = false;
        const SyncCompletionCallback callback = [&](SyncRunnableStatus status, std::exception_ptr error) {
            if (status != SyncRunnableStatus::manual_success && status != SyncRunnableStatus::manual_failed &&
                status != SyncRunnableStatus::manual_canceled)
                return;
            reported = true;
            succeeded = status == SyncRunnableStatus::manual_success;
            if (error) std::fprintf(stderr, "full sync failed: %s\n", errorText(error).toUtf8().constData());
        };
        const auto task = std::make_shared<FullSyncTask>(std::make_shared<CloudMgr>([] { return QStringLiteral("code-1"); }),
                                                         std::make_shared<FileDBStore>(FileDBStore::current()), listener, callback);
        MessageMediator<SyncRunnable>& queue = MessageMediator<SyncRunnable>::instance();
        queue.restartSync();
        queue.addHighPrioritySyncTask(task);
        while (!(reported && task->hasEnded() && queue.pending() == 0)) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        const SyncRecords records = co_await FileSyncInfoDao::current().loadAll();
        code = succeeded && writeRecords(folder, records) ? 0 : 1;
        co_await database->close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sync_soak_runner: %s\n", error.what());
    }
    QCoreApplication::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: sync_soak_runner dataFolder [objectStoreOrigin]\n");
        return 2;
    }
    const QByteArray folder = QDir(QFile::decodeName(argv[1])).absolutePath().toLocal8Bit();
    // Before Qt reads them: the database, trash and cache live in the data folder.
    setenv("XDG_DATA_HOME", (folder + "/data").constData(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").constData(), 1);
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sync_soak_runner"));
    iw::AppMeta::init(QStringLiteral("1234"));
    if (argc == 3) {
        const QString origin = QString::fromLocal8Bit(argv[2]);
        iw::oss::OssHttp::setOriginMapForTests([origin](const QString&) { return origin; });
    }
    QTimer::singleShot(0, [folder] { [[maybe_unused]] QCoro::Task<> running = run(QString::fromLocal8Bit(folder)); });
    return application.exec();
}
