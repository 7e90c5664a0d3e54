#pragma once
// SyncEngine: runs the sync of a data set that is not the file tree (the knowledge base). The
// data set plugs in through entity handlers; the engine turns their changes into tasks while
// the push socket is connected, runs the tasks through its TaskQueue, starts a full sync at each
// connection and whenever a change arrives while the last full sync has not succeeded, turns
// "digest" pushes into tasks of the auto-sync handler, and publishes its state on statusStream.
// The owner sets the full-sync and auto-sync handlers after construction and calls dispose at
// the end. UI thread.

#include "sync_base/core/entity_handler.h"
#include "sync_base/core/socket_manager.h"
#include "sync_base/sync/queue/task_queue.h"

#include "lib_base/broadcast.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace iw::sync_base {

enum class SyncStatus { idle, syncing, error };

struct SyncMessage {
    SyncStatus status = SyncStatus::idle;
    std::optional<QString> message;
    std::exception_ptr error;
    std::optional<int> progress;

    QString toString() const;
};

class SyncEngine {
public:
    explicit SyncEngine(PushSocketClient& client = pushSocketClient());
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;
    ~SyncEngine();

    void registerEntityHandler(const QString& name, std::shared_ptr<IEntityHandler> handler);
    void setFullSyncHandler(std::shared_ptr<IEntityHandler> handler) { fullSyncHandler_ = std::move(handler); }
    void setAutoSyncHandler(std::shared_ptr<IEntityHandler> handler) { autoSyncHandler_ = std::move(handler); }

    Broadcast<SyncMessage>& statusStream() { return statusStream_; }
    const SyncMessage& lastMessage() const { return lastMessage_; }
    TaskQueue& queue() { return queue_; }

    // False at once while a full sync runs; else true or false as the full-sync task ends.
    // Throws IwError without a full-sync handler or when it gives no full task.
    QCoro::Task<bool> startFullSync();
    void stopSync();
    void dispose();

private:
    void handleConnectionStateChange(int state);
    void startTask(IEntityHandler& handler, const DataChangeEvent& event);
    void handleMessage(const std::optional<nlohmann::ordered_json>& data);
    void handleTaskQueueStatus(const TaskQueueStatus& status);
    void updateMessage(SyncMessage message);

    std::map<QString, std::shared_ptr<IEntityHandler>> handlers_;
    std::vector<BroadcastSubscription> changeSubscriptions_;
    std::shared_ptr<IEntityHandler> fullSyncHandler_;
    std::shared_ptr<IEntityHandler> autoSyncHandler_;
    TaskQueue queue_;
    SocketManager socketManager_;
    std::shared_ptr<SocketIoListener> socketListener_;
    Broadcast<SyncMessage> statusStream_;
    SyncMessage lastMessage_;
    bool fullSyncRunning_ = false;
    bool connected_ = false;
    BroadcastSubscription queueSubscription_;
    bool disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace iw::sync_base
