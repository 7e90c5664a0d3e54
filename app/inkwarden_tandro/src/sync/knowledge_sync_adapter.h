#pragma once
// The shell's view of the process's knowledge sync manager: its initialised flag, its runs, the
// last message (status, progress and the SyncException code of a failed run) and its status text.

#include "sync/knowledge_sync.h"

#include "lib_base/broadcast.h"

namespace iw::knowledge_base {
class KnowledgeSyncManager;
}

namespace iw::shell {

class KnowledgeSyncAdapter final : public KnowledgeSyncManager {
public:
    explicit KnowledgeSyncAdapter(knowledge_base::KnowledgeSyncManager& manager);

    bool isInitialized() const override;
    void init() override;
    QCoro::Task<> reinitialize() override;
    QCoro::Task<> stopSync() override;
    QCoro::Task<> startFullSync() override;
    void dispose() override;
    KnowledgeSyncMessage lastMessage() const override;
    std::optional<QString> statusText() const override;

private:
    knowledge_base::KnowledgeSyncManager& manager_;
    BroadcastSubscription subscription_;
};

// The process's manager behind the shell's interface.
std::shared_ptr<KnowledgeSyncManager> processKnowledgeSync();

}  // namespace iw::shell
