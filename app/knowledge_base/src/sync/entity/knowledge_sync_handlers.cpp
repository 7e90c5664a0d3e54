/*
 * Turns change events into sync tasks. A local change is queued in changes_ as an event holding
 * the id as decimal text, and the createTask overrides build the delta task that fits an event, or
 * return null when they are given none. The full-sync handler ignores its event and builds a task
 * on every call, while the auto handler picks the task type from the message it reads out of the
 * event.
 */
#include "knowledge_base/sync/entity/knowledge_sync_handlers.h"

#include "knowledge_base/sync/entity/knowledge_delta_sync_tasks.h"
#include "knowledge_base/sync/entity/knowledge_full_sync_task.h"
#include "knowledge_base/sync/sync_logger.h"

namespace iw::knowledge_base {
namespace {

QString eventText(const std::optional<sync_base::DataChangeEvent>& event) { return event ? event->toString() : QStringLiteral("null"); }

}  // namespace

void ChangeStreamHandler::notifyLocalChange(std::int64_t id, sync_base::SyncOperation operation) {
    changes_.add(sync_base::DataChangeEvent(std::to_string(id), true, operation));
}

std::shared_ptr<sync_base::SyncTask> KnowledgeHandler::createTask(const std::optional<sync_base::DataChangeEvent>& event) {
    SyncLogger::log(QStringLiteral("KnowledgeHandler"), QStringLiteral("createTask :") + eventText(event));
    if (!event) return nullptr;
    return std::make_shared<KnowledgeDeltaSyncTask>(*event);
}

std::shared_ptr<sync_base::SyncTask> KnowledgeBaseHandler::createTask(const std::optional<sync_base::DataChangeEvent>& event) {
    SyncLogger::log(QStringLiteral("KnowledgeBaseHandler"), QStringLiteral("createTask"));
    if (!event) return nullptr;
    return std::make_shared<KnowledgeBaseDeltaSyncTask>(*event);
}

std::shared_ptr<sync_base::SyncTask> FullSyncHandler::createTask(const std::optional<sync_base::DataChangeEvent>&) {
    SyncLogger::log(QStringLiteral("FullSyncHandler"), QStringLiteral("createTask :null"));
    // std::exchange returns the old flag while setting it, so the first call on this handler
    // passes freeLocks as true and later calls pass false.
    const bool freeLocks = !std::exchange(locksFreed_, true);
    return std::make_shared<KnowledgeFullSyncTask>(std::make_shared<LocalRepository>(), std::make_shared<NetRepository>(), freeLocks);
}

std::shared_ptr<sync_base::SyncTask> AutoSyncHandler::createTask(const std::optional<sync_base::DataChangeEvent>& event) {
    SyncLogger::log(QStringLiteral("AutoSyncHandler"), QStringLiteral("createTask :") + eventText(event));
    if (!event) return nullptr;
    const std::optional<AutoMessageEntity> message = autoMessageOf(*event);
    if (!message) return nullptr;
    // The comparison is on text: "1" gives a base task, "2" an entry task, and another value ends
    // in null.
    if (message->dataType == QStringLiteral("1")) return std::make_shared<KnowledgeBaseDeltaSyncTask>(*event);
    if (message->dataType == QStringLiteral("2")) return std::make_shared<KnowledgeDeltaSyncTask>(*event);
    return nullptr;
}

}  // namespace iw::knowledge_base
