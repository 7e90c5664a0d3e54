#pragma once
// AutoSyncManager: ties the file sync to the push socket ("ServerMessage"). When the connection
// comes up it runs a full sync and forwards local changes to the sync manager; when it goes down
// the forwarding stops (local changes then only update their records until the next full sync).
// Each pushed batch becomes single-file cloud tasks, cloud copies or a full sync; the server can
// ask for at most five full syncs per connection, none after a successful one. A message that
// cannot be read (no original path, a path the client refuses) is logged and skipped; the rest
// of its batch goes on. Every pushed change with an id is noted in pushedCloudChanges(). UI thread.

#include "new_sync/db/db_data_extension.h"

#include "sync_base/core/socket_manager.h"

#include "lib_base/broadcast.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace iw::file_sync {

// What the automatic sync asks of the sync manager that owns it.
class AutoSyncOwner {
public:
    virtual ~AutoSyncOwner() = default;
    // Started without waiting.
    virtual void startFullSync() = 0;
    virtual void onFromLocal(const SyncRecord& record) = 0;
    virtual void onFromCloud(const QString& serverId) = 0;
    virtual void onFromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath) = 0;
};

class AutoSyncManager {
public:
    // localChanges: the records the change intake publishes (FileChangeManager::events).
    AutoSyncManager(AutoSyncOwner& owner, Broadcast<SyncRecord>& localChanges,
                    sync_base::PushSocketClient& client = sync_base::pushSocketClient());
    AutoSyncManager(const AutoSyncManager&) = delete;
    AutoSyncManager& operator=(const AutoSyncManager&) = delete;

    void init();
    void close();
    void connect();
    void disConnect();
    // Reconnects while open and not connected (the folder watcher's wake handler).
    void ensureConnected();
    void setFullSynced() { startSyncCount_ = 10000; }

    bool isOpen() const { return isOpen_; }
    std::int64_t startSyncCount() const { return startSyncCount_; }
    bool isForwardingLocalChanges() const { return localEvents_.has_value(); }

    // One pushed batch (the "data" of a "ServerMessage" envelope).
    void _handleServerMessage(const std::optional<nlohmann::ordered_json>& data);

private:
    void onStateChange(int state);
    // False when the message was skipped.
    bool handleMessage(const struct MessageBean& message);

    AutoSyncOwner& owner_;
    Broadcast<SyncRecord>& localChanges_;
    sync_base::PushSocketClient& client_;
    sync_base::SocketManager socketManager_;
    std::shared_ptr<sync_base::SocketIoListener> socketListener_;
    std::optional<BroadcastSubscription> localEvents_;
    std::int64_t startSyncCount_ = 0;
    bool isOpen_ = false;
};

}  // namespace iw::file_sync
