#pragma once
// IFileSyncListener: what every sync task reports to. The sync manager implements all of it; a
// first download's listener only the last four. Called on the UI thread.

#include "new_sync/task/file_operation.h"
#include "new_sync/utils/sync_errors.h"

#include <optional>

namespace iw::file_sync {

class IFileSyncListener {
public:
    virtual ~IFileSyncListener() = default;

    // The full sync's preparation step (0 to 5).
    virtual void onScanFiles(int step) = 0;
    // The full sync's number of tasks, once known.
    virtual void onAddTasks(int count) = 0;
    // The full sync ran one more task.
    virtual void onTaskCompleted() = 0;
    // A file or folder is in step.
    virtual void onSynced(const QString& path) = 0;
    // A file was left alone for the code.
    virtual void onSkipped(ErrorCode code, const std::optional<QString>& path) = 0;
    // An operation starts (progress and max -1 without a byte count) or progresses.
    virtual void onOperation(const FileOperation& operation, qint64 progress, qint64 max) = 0;
    virtual void onOperationComplete(const FileOperation& operation) = 0;
};

}  // namespace iw::file_sync
