#include "inkwarden_tandro/startup_services.h"

#include "app/my_app.h"
#include "channel/file_open_handler.h"
#include "channel/window_channel_handler.h"
#include "package_info.h"
#include "routes/route_tables.h"
#include "services/app_database_service.h"
#include "services/assistant_callbacks.h"
#include "services/file_associations.h"
#include "services/app_meta_service.h"
#include "services/cloud_clients_setup.h"
#include "services/knowledge_cache_startup.h"
#include "services/note_viewer_registry.h"
#include "services/object_storage_log.h"
#include "services/plugin_crash_logger.h"
#include "services/shell_window_manager.h"
#include "services/store_services.h"
#include "services/standard_neighbours.h"
#include "services/sync_directory_startup.h"
#include "services/sync_task_mediator_service.h"
#include "service_register.h"
#include "services/text_codec_bridge.h"
#include "upgrade.h"

namespace iw::shell {
namespace {

template <class Interface, class Implementation>
Factory<Interface> make() {
    return [] { return std::make_unique<Implementation>(); };
}

}  // namespace

StartupServices StartupServices::standard() {
    StartupServices services;
    services.textCodec = make<ITextCodecBridge, TextCodecBridge>();
    services.windowManager = make<IWindowManager, ShellWindowManager>();
    services.objectStorageLog = make<IObjectStorageLog, ObjectStorageLog>();
    services.authStore = make<IStartupService, AuthStoreService>();
    services.settingsStore = make<IStartupService, SettingsStoreService>();
    services.appDatabase = make<IStartupService, AppDatabaseService>();
    services.syncDirectory = make<IStartupService, SyncDirectoryStartupService>();
    services.appMeta = make<IStartupService, AppMetaService>();
    services.assistantCallbacks = make<IInstaller, AssistantCallbacks>();
    services.crashLogger = make<ICrashLogger, PluginCrashLogger>();
    services.packageInfo = make<IPackageInfo, BuildPackageInfo>();
    services.knowledgeCache = make<IStartupService, KnowledgeCacheStartup>();
    services.httpClient = make<IHttpClientSetup, CloudClientsSetup>();
    services.linkDeviceStore = make<IStartupService, LinkDeviceStoreService>();
    services.upgradeService = [] {
        return std::make_unique<UpgradeStartup>(std::make_shared<updater::FeedReadingUpdater>(BuildPackageInfo().version()));
    };
    services.noteViewerRegistry = make<IStartupService, NoteViewerRegistry>();
    services.syncTaskMediator = make<IStartupService, SyncTaskMediatorService>();
    services.routeTables = make<IRouteTables, RouteTables>();
    services.windowChannel = [] { return std::make_unique<WindowChannelHandler>(standardFileOpener()); };
    services.application = [] { return std::make_unique<MyApp>(&standardHomeNeighbours); };
    services.fileDropHandler = make<IInstaller, FileDropHandler>();
    services.fileAssociations = make<IFileAssociations, FileAssociations>();
    services.shellRegistrations = [] { return std::make_unique<ServiceRegister>(standardShellCallbackNeighbours()); };
    services.signInState = make<ISignInState, AuthSignInState>();
    return services;
}

}  // namespace iw::shell
