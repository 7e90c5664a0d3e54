#pragma once
// RunFailures: the entries one full sync left alone, and the listener its tasks report to. Every
// report goes on to the run's listener unchanged, except that an entry left alone for a code
// reaches it once per run. The run adds the entries whose task failed for a reason of their own
// (entryFailureCode) the same way, and asks whether a path lies at or below an entry left alone,
// so that entry's subtree is passed over. UI thread only.

#include "new_sync/task/i_file_sync_listener.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace iw::file_sync {

struct FailedEntry {
    ErrorCode code;
    QString path;  // a record path, or the cloud path of an entry the listing left out
    bool operator==(const FailedEntry&) const = default;
};

// The code of a task's failure that concerns its entry alone: a name or path the disk cannot
// take, a failed content check, an answer about the entry the client cannot use, a local
// failure at its path. None for what fails the whole run: the network, the server's refusals,
// the binding, the database, the storage, a cancel.
std::optional<ErrorCode> entryFailureCode(const std::exception_ptr& error);

class RunFailures final : public IFileSyncListener {
public:
    explicit RunFailures(std::shared_ptr<IFileSyncListener> listener) : listener_(std::move(listener)) {}

    // The entries left alone so far, in report order, each once.
    const std::vector<FailedEntry>& entries() const { return entries_; }
    // The record path equals or lies below one of a record path left alone.
    bool covers(const QString& recordPath) const;

    void onScanFiles(int step) override;
    void onAddTasks(int count) override;
    void onTaskCompleted() override;
    void onSynced(const QString& path) override;
    void onSkipped(ErrorCode code, const std::optional<QString>& path) override;
    void onOperation(const FileOperation& operation, qint64 progress, qint64 max) override;
    void onOperationComplete(const FileOperation& operation) override;

private:
    std::shared_ptr<IFileSyncListener> listener_;
    std::vector<FailedEntry> entries_;
};

}  // namespace iw::file_sync
