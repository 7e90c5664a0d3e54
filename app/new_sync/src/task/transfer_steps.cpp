// The content transfers of the single-file actions.

#include "new_sync/task/single_sync_task.h"

namespace iw::file_sync {

QCoro::Task<CloudResult> SingleSyncTask::downloadEntry(CloudResult entry, QString, FileOperation) {
    throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("downloads are not available"));
    co_return CloudResult{};
}

QCoro::Task<CloudResult> SingleSyncTask::uploadRecordFile(QString, QString target, FileOperation) {
    throw SyncException(ErrorCode::UNKNOWN, target, QStringLiteral("uploads are not available"));
    co_return CloudResult{};
}

}  // namespace iw::file_sync
