#include "stand_ins/home_stand_ins.h"

#include "lib_base/translation.h"
#include "navigation/navigator.h"
#include "new_sync/auto_sync_wake.h"
#include "navigation/navigator_ids.h"
#include "plugin_note/injection.h"
#include "services/file_browser_opener.h"
#include "services/cloud_bind_status_query.h"
#include "sync/file_sync_manager.h"
#include "sync/file_sync_status_service.h"
#include "sync/push_socket_service.h"
#include "sync/sync_overlay_bridge.h"
#include "util/unlogin_data_util.h"

#include <QCoreApplication>

namespace iw::shell {
namespace {

class DocumentFileWatcherStandIn final : public DocumentFileWatcher {
public:
    void startListen() override {}
    void stopListen() override {}
};

class KnowledgeStoreStandIn final : public KnowledgeStore {
public:
    void refreshDatabase() override {}
    void refreshHome() override {}
};

class TodoMergeStandIn final : public TodoMerge {
public:
    QCoro::Task<> runMergeOffer() override { return MergeDataUtil::showMergeDialog(); }
    QCoro::Task<> showMergeToDefaultDialog(QString) override { co_return; }
    void removeController() override {}
};

class TabletLinkStandIn final : public TabletLink {
public:
    QCoro::Task<std::vector<PairedTablet>> getDevices() override { co_return std::vector<PairedTablet>{}; }
    void setTargetAddress(const QString&) override {}
    QCoro::Task<bool> checkPort(QString) override { co_return false; }
    void searchDevice() override {}
};

// No cloud question yet: the account counts as bound.
class NoteLibraryStandIn final : public NoteLibrary {
public:
    QCoro::Task<> initLocale() override { co_return; }
    QCoro::Task<bool> loadDefaultLanguage(QString) override { co_return false; }
};

// No excerpts are kept yet: nothing is made, deleted or found.
class KnowledgeDocumentsStandIn final : public knowledge_base::KnowledgeDocuments {
public:
    QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t) override { co_return false; }
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByBook(QString) override {
        co_return std::vector<db::KnowledgeData>{};
    }
};

// The detail's route in the context's navigator; it completes when the route leaves.
class KnowledgeDetailStandIn final : public knowledge_base::KnowledgeDetail {
public:
    QCoro::Task<QVariant> openKnowledgeDetail(QWidget* context, knowledge_base::KnowledgeDetailKey key) override {
        Navigator* navigator = context ? Navigator::of(context) : Navigator::withId(kMainNavigatorId);
        if (!navigator) co_return QVariant();
        const QString route = key.initId ? routing::routeWithQuery(QStringLiteral("/detailDialog"), {{QStringLiteral("initId"), QString::number(*key.initId)}})
                                         : routing::routeWithQuery(QStringLiteral("/detailDialog"), {{QStringLiteral("uniqueId"), key.uniqueId.value_or(QString())}});
        QCoro::Task<QVariant> closed = navigator->push(route)->wait();
        co_return co_await std::move(closed);
    }
};

}  // namespace

QCoro::Task<> KnowledgeSyncManagerStandIn::reinitialize() {
    dispose();
    init();
    co_return;
}

// The sync services of the process: the home controller and the shell's callbacks share them.
std::shared_ptr<SyncManager> processSyncManager() {
    static const auto manager = std::make_shared<FileSyncManager>(file_sync::SyncManager::instance());
    return manager;
}

std::shared_ptr<KnowledgeSyncManager> processKnowledgeSync() {
    static const auto manager = std::make_shared<KnowledgeSyncManagerStandIn>();
    return manager;
}

std::shared_ptr<note::CheckLinkUseCase> standardCheckLinkUseCase() {
    return std::make_shared<note::CheckLinkUseCase>(note::injection::locator().find<note::NoteRepository>());
}

ShellCallbackNeighbours standardShellCallbackNeighbours() {
    return ShellCallbackNeighbours{
        .syncManager = processSyncManager(),
        .knowledgeSync = processKnowledgeSync(),
        .fileOpener = standardFileOpener(),
        .knowledgeDocuments = std::make_shared<KnowledgeDocumentsStandIn>(),
        .knowledgeDetail = std::make_shared<KnowledgeDetailStandIn>(),
        .checkLinkUseCase = standardCheckLinkUseCase,
        .overlayBridge = &SyncOverlayBridge::instance(),
        .print = {},
    };
}

HomeNeighbours standardHomeNeighbours() {
    return HomeNeighbours{
        .syncStatusService = [] { return std::make_shared<FileSyncStatusService>(processSyncManager()); },
        .socketManagerService = [] { return std::make_shared<PushSocketService>(); },
        .installWakeHandler = [](std::function<void()> handler) { file_sync::registerAutoSyncWakeHandler(std::move(handler)); },
        .syncManager = processSyncManager(),
        .knowledgeSync = processKnowledgeSync(),
        .documentWatcher = std::make_shared<DocumentFileWatcherStandIn>(),
        .knowledgeStore = std::make_shared<KnowledgeStoreStandIn>(),
        .todoMerge = std::make_shared<TodoMergeStandIn>(),
        .tabletLink = std::make_shared<TabletLinkStandIn>(),
        .bindStatusQuery = std::make_shared<CloudBindStatusQuery>(),
        .noteLibrary = std::make_shared<NoteLibraryStandIn>(),
        .fileOpener = standardFileOpener(),
        .overlayBridge = &SyncOverlayBridge::instance(),
        // The event loop ends with the code; the program returns it from main.
        .exitProcess = [](int code) { QCoreApplication::exit(code); },
    };
}

}  // namespace iw::shell
