#pragma once
// KnowledgeSyncManager: the one entry point of the knowledge sync. It owns the current
// SyncEngine with its four handlers, turns the store's change notices into change events, and
// republishes the engine's status as a stream, the last message and a short status text. The
// entity handlers and the status stream outlive reinitialize (an account switch); the engine
// and its full and auto handlers are made anew by each init. UI thread only.

#include "knowledge_base/core/services/knowledge_change_notifier.h"
#include "knowledge_base/generated/json/json_convert.h"
#include "knowledge_base/sync/entity/knowledge_sync_handlers.h"

#include "sync_base/sync/engine/sync_engine.h"
#include "sync_base/utils/sync_errors.h"

#include <chrono>
#include <functional>
#include <memory>

namespace iw::knowledge_base {

struct KnowledgeSyncManagerCollaborators {
    // The engine of each init (the process's push client by default).
    std::function<std::unique_ptr<sync_base::SyncEngine>()> makeEngine;
    // The pause between batches of delete notices (a timer by default).
    std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;
    // The detail text of a failed run (also shows the error toast by default).
    std::function<sync_base::ErrorState(const std::exception_ptr&)> parseError;
};

class KnowledgeSyncManager final : public KnowledgeChangeNotifier {
public:
    using Collaborators = KnowledgeSyncManagerCollaborators;
    static constexpr std::chrono::milliseconds notifyPause{10};
    static constexpr int notifyBatch = 10;

    // The process's manager, made (and initialised) on first use.
    static KnowledgeSyncManager& instance();
    explicit KnowledgeSyncManager(Collaborators collaborators = {});
    ~KnowledgeSyncManager() override;

    void init();
    QCoro::Task<> reinitialize();
    void dispose();
    // Stops the engine's queue and completes when its running task has ended.
    QCoro::Task<> stopSync();
    // False at once while a full sync runs; else true once the full task ran (also when it
    // stopped cancelled), false when it failed or was dropped unrun.
    QCoro::Task<bool> startFullSync();

    bool isInitialized() const { return initialized_; }
    Broadcast<sync_base::SyncMessage>& statusStream() { return status_; }
    const sync_base::SyncMessage& currentMessage() const { return currentMessage_; }
    const std::optional<QString>& lastMessage() const { return lastMessage_; }
    sync_base::SyncEngine* engine() const { return engine_.get(); }
    // The entry handler's change events (what the engine listens to).
    Broadcast<sync_base::DataChangeEvent>& knowledgeChanges() { return knowledgeHandler_->changeStream(); }

    void notifyLocalKnowledgeChange(std::int64_t id, SyncOperation operation) override;
    void notifyLocalKnowledgeChange(const std::vector<std::int64_t>& ids, SyncOperation operation) override;
    // An integer is one entry, a list of integers a delete of each; any other value is ignored.
    void notifyLocalKnowledgeChange(const Json& ids, SyncOperation operation);
    void notifyLocalBaseChange(std::int64_t baseId, SyncOperation operation) override;
    // One delete event per id in order, pausing after every tenth when more follow.
    QCoro::Task<> _notifyKnowledgeChangesWithDelay(std::vector<std::int64_t> ids);

private:
    void onStatus(const sync_base::SyncMessage& message);

    Collaborators collaborators_;
    std::unique_ptr<sync_base::SyncEngine> engine_;
    bool initialized_ = false;
    sync_base::SyncMessage currentMessage_;
    std::optional<QString> lastMessage_;
    Broadcast<sync_base::SyncMessage> status_;
    BroadcastSubscription engineSubscription_;
    std::optional<BroadcastSubscription> ownSubscription_;
    std::shared_ptr<KnowledgeHandler> knowledgeHandler_ = std::make_shared<KnowledgeHandler>();
    std::shared_ptr<KnowledgeBaseHandler> baseHandler_ = std::make_shared<KnowledgeBaseHandler>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The process's manager as the store's notifier (made on first use).
std::shared_ptr<KnowledgeChangeNotifier> knowledgeSyncNotifier();

// The status text of a message: failed with the error's detail, success, or syncing with its
// progress.
QString knowledgeSyncStatusText(const sync_base::SyncMessage& message, const std::function<sync_base::ErrorState(const std::exception_ptr&)>& parseError);

}  // namespace iw::knowledge_base
