#pragma once
// The four handlers the knowledge sync gives the generic engine: the entity handlers "knowledge"
// and "base" turn local change notices into delta tasks, the full-sync handler makes the full
// task and the auto-sync handler turns a "digest" push into the delta task of its data type.

#include "sync_base/core/entity_handler.h"

#include <cstdint>

namespace iw::knowledge_base {

// A handler over its own broadcast of change events; dispose ends nothing but marks it closed.
class ChangeStreamHandler : public sync_base::IEntityHandler {
public:
    Broadcast<sync_base::DataChangeEvent>& changeStream() override { return changes_; }
    void dispose() override { disposed_ = true; }
    // One local change event: the row id as decimal text, from the local side, no custom data.
    void notifyLocalChange(std::int64_t id, sync_base::SyncOperation operation);

protected:
    Broadcast<sync_base::DataChangeEvent> changes_;
    bool disposed_ = false;
};

class KnowledgeHandler final : public ChangeStreamHandler {
public:
    std::shared_ptr<sync_base::SyncTask> createTask(const std::optional<sync_base::DataChangeEvent>& event = std::nullopt) override;
};

class KnowledgeBaseHandler final : public ChangeStreamHandler {
public:
    std::shared_ptr<sync_base::SyncTask> createTask(const std::optional<sync_base::DataChangeEvent>& event = std::nullopt) override;
};

// Made anew for each engine: its first task frees the row locks left from before.
class FullSyncHandler final : public ChangeStreamHandler {
public:
    std::shared_ptr<sync_base::SyncTask> createTask(const std::optional<sync_base::DataChangeEvent>& event = std::nullopt) override;

private:
    bool locksFreed_ = false;
};

// "dataType" "1" a base task, "2" an entry task; anything else, or no readable message, none.
class AutoSyncHandler final : public ChangeStreamHandler {
public:
    std::shared_ptr<sync_base::SyncTask> createTask(const std::optional<sync_base::DataChangeEvent>& event = std::nullopt) override;
};

}  // namespace iw::knowledge_base
