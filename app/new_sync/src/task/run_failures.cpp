/*
 * Sorts failures and remembers which entries were skipped during a run. entryFailureCode turns a
 * caught exception into a code for one entry, or nullopt for the rest. RunFailures stands in front
 * of another listener: it passes the events on when one is set, and onSkipped also fills the list
 * that covers() searches.
 */
#include "new_sync/task/run_failures.h"

#include "new_sync/net/api_service.h"
#include "new_sync/utils/sync_paths.h"

#include <algorithm>

namespace iw::file_sync {

// Rethrowing is how the type behind the pointer is found, so the pointer must not be null.
std::optional<ErrorCode> entryFailureCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SyncHttpException&) {
        return std::nullopt;
    } catch (const SyncException& failed) {
        switch (failed.code()) {
            case ErrorCode::NAME_TOO_LONG:
            case ErrorCode::ILLEGAL_CHARACTERS:
            case ErrorCode::PATH_ILLEGAL:
            case ErrorCode::MD5_ERROR:
            case ErrorCode::UNKNOWN: return failed.code();
            default: return std::nullopt;
        }
    } catch (const FileApiAnswerError&) {
        return ErrorCode::UNKNOWN;
    } catch (...) {
        return std::nullopt;
    }
}

// The backslash is the separator, so a skipped folder covers the records under it as well.
bool RunFailures::covers(const QString& recordPath) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const FailedEntry& entry) { return atOrBelow(recordPath, entry.path, QLatin1Char('\\')); });
}

// An equal entry is neither stored nor reported twice; a skip without a path is passed on each
// time.
void RunFailures::onSkipped(ErrorCode code, const std::optional<QString>& path) {
    if (path) {
        const FailedEntry entry{code, *path};
        if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) return;
        entries_.push_back(entry);
    }
    if (listener_) listener_->onSkipped(code, path);
}

void RunFailures::onScanFiles(int step) {
    if (listener_) listener_->onScanFiles(step);
}
void RunFailures::onAddTasks(int count) {
    if (listener_) listener_->onAddTasks(count);
}
void RunFailures::onTaskCompleted() {
    if (listener_) listener_->onTaskCompleted();
}
void RunFailures::onSynced(const QString& path) {
    if (listener_) listener_->onSynced(path);
}
void RunFailures::onOperation(const FileOperation& operation, qint64 progress, qint64 max) {
    if (listener_) listener_->onOperation(operation, progress, max);
}
void RunFailures::onOperationComplete(const FileOperation& operation) {
    if (listener_) listener_->onOperationComplete(operation);
}

}  // namespace iw::file_sync
