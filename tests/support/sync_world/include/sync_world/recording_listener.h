#pragma once
// A sync listener that keeps everything a task reports, in order, for a test to read.

#include "new_sync/task/i_file_sync_listener.h"

#include <QStringList>

#include <vector>

namespace iw::test {

class RecordingListener final : public file_sync::IFileSyncListener {
public:
    struct Progress {
        file_sync::FileOperation operation;
        qint64 progress;
        qint64 max;
    };
    struct Skip {
        file_sync::ErrorCode code;
        std::optional<QString> path;
        bool operator==(const Skip&) const = default;
    };

    void onScanFiles(int step) override { scanSteps.push_back(step); }
    void onAddTasks(int count) override { addedTasks.push_back(count); }
    void onTaskCompleted() override { ++tasksCompleted; }
    void onSynced(const QString& path) override { synced << path; }
    void onSkipped(file_sync::ErrorCode code, const std::optional<QString>& path) override { skipped.push_back({code, path}); }
    void onOperation(const file_sync::FileOperation& operation, qint64 progress, qint64 max) override {
        operations.push_back({operation, progress, max});
    }
    void onOperationComplete(const file_sync::FileOperation& operation) override { completed.push_back(operation); }

    // The reports of one kind of operation other than the scans, in order.
    std::vector<Progress> reportsOf(file_sync::OperationType type) const;

    std::vector<int> scanSteps;
    std::vector<int> addedTasks;
    int tasksCompleted = 0;
    QStringList synced;
    std::vector<Skip> skipped;
    std::vector<Progress> operations;
    std::vector<file_sync::FileOperation> completed;
};

}  // namespace iw::test
