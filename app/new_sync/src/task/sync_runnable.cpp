/*
 * Names the states a sync run reports and passes each report to the completion callback, while
 * sharing ownership of the cloud manager, store and listener it was built with.
 */
#include "new_sync/task/sync_runnable.h"

namespace iw::file_sync {

QString syncRunnableStatusText(SyncRunnableStatus status) {
    // Indexed by the enum's value, so the order here must follow SyncRunnableStatus; a status past
    // the ninth would read beyond the array.
    static const char* const names[] = {"idle",          "manual_running", "manual_success", "manual_failed", "manual_canceled",
                                        "auto_running", "auto_success",   "auto_failed",    "auto_canceled"};
    return QStringLiteral("SyncRunnableStatus.") + QString::fromLatin1(names[static_cast<int>(status)]);
}

bool isCanceledStatus(SyncRunnableStatus status) {
    return status == SyncRunnableStatus::manual_canceled || status == SyncRunnableStatus::auto_canceled;
}

SyncRunnable::SyncRunnable(std::shared_ptr<ICloudManager> cloudMgr, std::shared_ptr<FileDBStore> store,
                           std::shared_ptr<IFileSyncListener> listener, SyncCompletionCallback callback)
    : cloudMgr_(std::move(cloudMgr)), store_(std::move(store)), listener_(std::move(listener)), callback_(std::move(callback)) {}

void SyncRunnable::report(SyncRunnableStatus status, std::exception_ptr error) const {
    // The callback is optional and runs inside this call; without one the report is dropped, its
    // error included.
    if (callback_) callback_(status, std::move(error));
}

}  // namespace iw::file_sync
