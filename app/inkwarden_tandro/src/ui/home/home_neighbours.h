#pragma once
// The services the home controller works with that other packages own. Each is an interface;
// start-up hands in the program's own (services/standard_neighbours.h), tests hand in fakes.

#include "lib_base/dependency_registry.h"
#include "sync/knowledge_sync.h"
#include "sync/sync_status_service.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::shell {

class SyncOverlayBridge;

// The push socket's service: its stopped flag and the automatic-sync decision. Registration
// starts its life (onInit), removal ends it (onClose).
class SocketManagerService : public Lifecycle {
public:
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void switchAutoSync() = 0;
    virtual void onUserFileActivity() = 0;
    // Stops the push socket client itself.
    virtual void stopClient() = 0;
};

class SyncManager {
public:
    virtual ~SyncManager() = default;
    virtual void init() = 0;
    // Also closes the automatic sync.
    virtual void cancel() = 0;
    virtual void setOverlayBridge(SyncOverlayBridge* bridge) = 0;
    // A full sync runs, or single changed files are being synced.
    virtual bool isFileSyncRunning() const = 0;
    virtual QCoro::Task<> startFullSync() = 0;
    // The automatic sync connects the push socket unless it is connected or closed.
    virtual void ensureConnected() = 0;
};

class DocumentFileWatcher {
public:
    virtual ~DocumentFileWatcher() = default;
    virtual void startListen() = 0;
    virtual void stopListen() = 0;
};

// The knowledge store and pages after a database swap.
class KnowledgeStore {
public:
    virtual ~KnowledgeStore() = default;
    virtual void refreshDatabase() = 0;
    virtual void refreshHome() = 0;
};

// The to-do and digest merge offer after sign-in, and the move of an unlinked account's to-dos.
class TodoMerge {
public:
    virtual ~TodoMerge() = default;
    virtual QCoro::Task<> runMergeOffer() = 0;
    virtual QCoro::Task<> showMergeToDefaultDialog(QString userId) = 0;
    // Takes the to-do page's controller out of the registry.
    virtual void removeController() = 0;
};

struct PairedTablet {
    QString deviceName;
    QString address;
};

class TabletLink {
public:
    virtual ~TabletLink() = default;
    virtual QCoro::Task<std::vector<PairedTablet>> getDevices() = 0;
    virtual void setTargetAddress(const QString& address) = 0;
    // The tablet accepts a connection on its transfer port within 5 s.
    virtual QCoro::Task<bool> checkPort(QString address) = 0;
    virtual void searchDevice() = 0;
};

// The cloud's answer of the tablet binding ("U", "N", other or none).
class BindStatusQuery {
public:
    virtual ~BindStatusQuery() = default;
    virtual QCoro::Task<std::optional<QString>> bindValue() = 0;
};

// The note library's locale and the handwriting recognition's default language.
class NoteLibrary {
public:
    virtual ~NoteLibrary() = default;
    virtual QCoro::Task<> initLocale() = 0;
    virtual QCoro::Task<bool> loadDefaultLanguage(QString installFolder) = 0;
};

// The file browser's open: picks the viewer by the file's type.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual QCoro::Task<> openFile(QString path, std::optional<int> pageNum) = 0;
};

struct HomeNeighbours {
    std::function<std::shared_ptr<SyncStatusService>()> syncStatusService;
    std::function<std::shared_ptr<SocketManagerService>()> socketManagerService;
    // Installs the handler the folder watcher calls on user file activity.
    std::function<void(std::function<void()> handler)> installWakeHandler;
    std::shared_ptr<SyncManager> syncManager;
    std::shared_ptr<KnowledgeSyncManager> knowledgeSync;
    std::shared_ptr<DocumentFileWatcher> documentWatcher;
    std::shared_ptr<KnowledgeStore> knowledgeStore;
    std::shared_ptr<TodoMerge> todoMerge;
    std::shared_ptr<TabletLink> tabletLink;
    std::shared_ptr<BindStatusQuery> bindStatusQuery;
    std::shared_ptr<NoteLibrary> noteLibrary;
    std::shared_ptr<FileOpener> fileOpener;
    SyncOverlayBridge* overlayBridge = nullptr;
    // Ends the process with the code (the program ends its event loop with it).
    std::function<void(int code)> exitProcess;
};

}  // namespace iw::shell
