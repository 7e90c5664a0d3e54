/*
 * Filters the recorded progress reports by operation type, copying them in order; no match gives
 * an empty list.
 */
#include "sync_world/recording_listener.h"

namespace iw::test {

std::vector<RecordingListener::Progress> RecordingListener::reportsOf(file_sync::OperationType type) const {
    std::vector<Progress> found;
    for (const Progress& report : operations) {
        if (report.operation.operationType() == type) found.push_back(report);
    }
    return found;
}

}  // namespace iw::test
