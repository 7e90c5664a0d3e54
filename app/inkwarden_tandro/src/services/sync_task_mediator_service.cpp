/*
 * Starts the consumer of the sync tasks and completes without waiting for a task.
 */
#include "services/sync_task_mediator_service.h"

#include "new_sync/msg/message_mediator.h"

namespace iw::shell {

QCoro::Task<> SyncTaskMediatorService::start() {
    file_sync::MessageMediator<file_sync::SyncRunnable>::instance().startSync();
    co_return;
}

}  // namespace iw::shell
