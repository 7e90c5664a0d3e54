#include "stand_ins/home_stand_ins.h"

#include "file_explorer/file_routes.h"
#include "navigation/navigator.h"
#include "navigation/navigator_ids.h"
#include "services/cloud_bind_status_query.h"
#include "sync/sync_overlay_bridge.h"

#include <QCoreApplication>

namespace iw::shell {
namespace {

class SocketManagerServiceStandIn final : public SocketManagerService {
public:
    void start() override {}
    void stop() override {}
    void switchAutoSync() override {}
    void onUserFileActivity() override {}
    void stopClient() override {}
};

class SyncManagerStandIn final : public SyncManager {
public:
    void init() override {}
    void cancel() override {}
    void setOverlayBridge(SyncOverlayBridge*) override {}
};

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
    QCoro::Task<> runMergeOffer() override { co_return; }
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

// Shows the file's route in the main window.
class FileOpenerStandIn final : public FileOpener {
public:
    QCoro::Task<> openFile(QString path, std::optional<int> pageNum) override {
        QVariantMap arguments;
        if (pageNum) arguments.insert(QStringLiteral("page"), *pageNum);
        if (Navigator* navigator = Navigator::withId(kMainNavigatorId))
            navigator->push(file_explorer::getOpenFileRoute(path, arguments, std::nullopt));
        co_return;
    }
};

}  // namespace

void SyncStatusServiceStandIn::showSocketStatus(SocketStatus status, const QString& message,
                                                std::optional<SyncErrorState> newState) {
    text_ = message.isEmpty() ? std::nullopt : std::optional<QString>(message);
    error_ = std::move(newState);
    emit socketStatusChanged(status);
}

QCoro::Task<> KnowledgeSyncManagerStandIn::reinitialize() {
    dispose();
    init();
    co_return;
}

std::shared_ptr<FileOpener> standardFileOpener() { return std::make_shared<FileOpenerStandIn>(); }

HomeNeighbours standardHomeNeighbours() {
    return HomeNeighbours{
        .syncStatusService = [] { return std::make_shared<SyncStatusServiceStandIn>(); },
        .socketManagerService = [] { return std::make_shared<SocketManagerServiceStandIn>(); },
        .installWakeHandler = [](std::function<void()>) {},
        .syncManager = std::make_shared<SyncManagerStandIn>(),
        .knowledgeSync = std::make_shared<KnowledgeSyncManagerStandIn>(),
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
