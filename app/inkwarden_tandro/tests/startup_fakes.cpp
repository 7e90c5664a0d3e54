/*
 * Fills the table of start-up factories so that a whole start can be replayed and then read back
 * from one journal. Step marks and service names go into the same list, which shows between which
 * steps a service was called. Some entries only write their name; the stores, the database, the
 * sync folder, the assistant callbacks and the knowledge cache also run the real step after
 * writing it. Each factory holds its own shared pointer to the recorder, so tasks still waiting
 * when the sequence has ended can go on writing.
 */
#include "startup_fakes.h"

#include "services/assistant_callbacks.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/database/app_database.h"
#include "services/app_database_service.h"
#include "services/knowledge_cache_startup.h"
#include "services/store_services.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "services/sync_directory_startup.h"

namespace iw::shell::test {
namespace {

// The lambda copies the recorder pointer and the name, because both parameters are references that
// may be gone when the factory is called. No real service is passed, so starting it just writes
// the name.
Factory<IStartupService> service(const std::shared_ptr<Recorder>& recorder, const QString& name) {
    return [recorder, name] { return std::make_unique<RecordingService>(recorder, name); };
}

// The same for installers: without an action, install() writes the name and does nothing else.
Factory<IInstaller> installer(const std::shared_ptr<Recorder>& recorder, const QString& name) {
    return [recorder, name] { return std::make_unique<RecordingInstaller>(recorder, name); };
}

class RecordingTextCodec final : public ITextCodecBridge {
public:
    explicit RecordingTextCodec(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    // A throw from record() is kept in the returned task and comes out where the caller awaits it,
    // as it would from a real codec that fails to load.
    QCoro::Task<> init() override {
        recorder_->record(QStringLiteral("textCodec.init"));
        co_return;
    }

private:
    std::shared_ptr<Recorder> recorder_;
};

// Its two entries have separate names, so throwAt can make the registration fail and leave the
// thumbnail clearing alone, or the other way round.
class RecordingFileAssociations final : public IFileAssociations {
public:
    explicit RecordingFileAssociations(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
    QCoro::Task<> registerNoteAssociation() override {
        recorder_->record(QStringLiteral("fileAssociations.register"));
        co_return;
    }
    QCoro::Task<> clearThumbnails() override {
        recorder_->record(QStringLiteral("fileAssociations.clearThumbnails"));
        co_return;
    }

private:
    std::shared_ptr<Recorder> recorder_;
};

}  // namespace

// Begins with the standard table and overwrites entries in it, so a factory not assigned below
// would keep its real behaviour.
StartupServices recordingServices(const std::shared_ptr<Recorder>& recorder) {
    StartupServices services = StartupServices::standard();
    // Step marks are appended directly and not through record(), so a throwAt that names a step,
    // such as "step 4", has no effect; just fakes can be made to fail.
    services.journal = [recorder](const QString& step) { recorder->journal << step; };
    services.textCodec = [recorder] { return std::make_unique<RecordingTextCodec>(recorder); };
    services.windowManager = [recorder] { return std::make_unique<RecordingWindowManager>(recorder); };
    // The real stores: the user id and the sync root come from them.
    services.authStore = [recorder] {
        return std::make_unique<RecordingService>(recorder, QStringLiteral("AuthService"), std::make_unique<AuthStoreService>());
    };
    services.settingsStore = [recorder] {
        return std::make_unique<RecordingService>(recorder, QStringLiteral("SettingsService"),
                                                  std::make_unique<SettingsStoreService>());
    };
    services.appDatabase = [recorder] {
        struct RegisteringDatabase final : IStartupService {
            explicit RegisteringDatabase(std::shared_ptr<Recorder> r) : recorder(std::move(r)) {}
            QCoro::Task<> start() override {
                // Written before the registry is touched: when throwAt names this service, an
                // earlier database stays registered.
                recorder->record(QStringLiteral("AppDatabase"));
                // A test may start the program several times before its TearDown, and the database
                // of the former start is then still registered. It is permanent, so a plain remove
                // would throw.
                DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
                // The service lives in the coroutine's frame, and so stays alive until its awaited
                // start has ended.
                AppDatabaseService database;
                co_await database.start();
            }
            std::shared_ptr<Recorder> recorder;
        };
        return std::make_unique<RegisteringDatabase>(recorder);
    };
    services.syncDirectory = [recorder] {
        struct CheckingSyncDirectory final : IStartupService {
            explicit CheckingSyncDirectory(std::shared_ptr<Recorder> r) : recorder(std::move(r)) {}
            QCoro::Task<> start() override {
                // The name is written before the check, so when the order is wrong the journal
                // ends with this service and the exception ends the sequence.
                recorder->record(QStringLiteral("SyncDirectoryService"));
                // Its sync history is the database's: it must be there by now.
                if (!DependencyRegistry::instance().isRegistered<db::AppDatabase>())
                    throw IwError(std::string("the sync folder service started before the app database"));
                // Permanent like the database, and replaced with force for the same reason: each
                // start makes its service anew.
                DependencyRegistry::instance().remove<SyncDirectoryService>({}, RemoveMode::force);
                SyncDirectoryStartupService service;
                co_await service.start();
            }
            std::shared_ptr<Recorder> recorder;
        };
        return std::make_unique<CheckingSyncDirectory>(recorder);
    };
    services.appMeta = service(recorder, QStringLiteral("AppMeta"));
    // The real callbacks: the sync-folder service reaches them by name after start-up.
    services.assistantCallbacks = [recorder] {
        // The action runs after the name is written, so a throwAt with this name leaves the real
        // callbacks uninstalled.
        return std::make_unique<RecordingInstaller>(recorder, QStringLiteral("assistantCallbacks"),
                                                    [] { AssistantCallbacks().install(); });
    };
    // The real step: it makes the process's cache manager.
    services.knowledgeCache = [recorder] {
        // The recording service owns the real one and awaits it, so the next step begins when the
        // real start is over.
        return std::make_unique<RecordingService>(recorder, QStringLiteral("KnowledgeCacheManager"),
                                                  std::make_unique<KnowledgeCacheStartup>());
    };
    services.linkDeviceStore = service(recorder, QStringLiteral("LinkDeviceStorage"));
    services.upgradeService = service(recorder, QStringLiteral("UpgradeService"));
    services.noteViewerRegistry = service(recorder, QStringLiteral("noteViewerRegistry"));
    services.syncTaskMediator = service(recorder, QStringLiteral("MessageMediator"));
    services.windowChannel = installer(recorder, QStringLiteral("windowChannel"));
    // No window is made: the application notes whether the main or a secondary window was asked
    // for.
    services.application = [recorder] { return std::make_unique<RecordingApplication>(recorder); };
    services.fileDropHandler = installer(recorder, QStringLiteral("fileDropHandler"));
    services.fileAssociations = [recorder] { return std::make_unique<RecordingFileAssociations>(recorder); };
    // Just the name is written, so the shell's callbacks are not registered in these starts; a
    // test that needs one puts its own installer here.
    services.shellRegistrations = installer(recorder, QStringLiteral("initRegist"));
    return services;
}

}  // namespace iw::shell::test
