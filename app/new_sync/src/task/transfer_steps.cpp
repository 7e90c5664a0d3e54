// The content transfers of the single-file actions, reported to the listener as they go.

#include "new_sync/task/single_sync_task.h"

#include "new_sync/task/progress_throttle.h"

namespace iw::file_sync {

QCoro::Task<CloudResult> SingleSyncTask::downloadEntry(CloudResult entry, QString temporary, FileOperation operation) {
    if (!entry.serverId) throw SyncException(ErrorCode::UNKNOWN, entry.path, QStringLiteral("cloud entry without a server id"));
    // At most one report per 200 ms, the final one always; the interval starts with the operation.
    const auto throttle = std::make_shared<ProgressThrottle>();
    const std::shared_ptr<IFileSyncListener> reportTo = listener();
    const http::ProgressCallback progress = [throttle, reportTo, operation](qint64 received, qint64 total) {
        if (throttle->pass(received, total)) reportTo->onOperation(operation, received, total);
    };
    QCoro::Task<CloudResult> downloading = cloudMgr()->downLoadById(*entry.serverId, temporary, progress);
    const CloudResult downloaded = co_await std::move(downloading);
    co_return downloaded;
}

QCoro::Task<CloudResult> SingleSyncTask::uploadRecordFile(QString file, QString target, FileOperation operation, UploadGuard guard) {
    const std::shared_ptr<IFileSyncListener> reportTo = listener();
    const http::ProgressCallback progress = [reportTo, operation](qint64 sent, qint64 total) {
        reportTo->onOperation(operation, sent, total);
    };
    QCoro::Task<CloudResult> uploading = cloudMgr()->uploadFile(file, target, progress, guard);
    const CloudResult uploaded = co_await std::move(uploading);
    co_return uploaded;
}

}  // namespace iw::file_sync
