#pragma once
// SyncDirectoryMigrator: moves the contents of the standard subfolders from an old sync folder
// to a new one and removes the emptied subfolders from the old folder. Everything else in the
// old folder stays. The disk work runs on the sync-folder worker in steps that are awaited: one
// entry each for short migrations, a batch of about 50 ms of work for long ones, whose copies
// to another file system are flushed together before their originals are deleted. The
// migration itself runs on the UI thread.
//
// A failed or cancelled migration is rolled back before its error passes on: files in the
// target's standard subfolders go back to their free places in the source, a copy in the target
// that equals the source's file or is a prefix of it (an interrupted copy) is deleted, other
// clashing copies are kept, and the emptied folders below the target's standard subfolders are
// removed. When a file cannot go back, SyncDirectoryMigrationIncomplete replaces the error.

#include "core/iw_error.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw {

struct MigrationProgress {
    int processed = 0;  // entries handled so far, the current one (the step's last) included
    int total = 0;
    std::optional<QString> currentPath;  // relative to the old folder; none for a missing one
};

class SyncDirectoryMigrationCancelled : public IwError {
public:
    SyncDirectoryMigrationCancelled();
};

// A roll-back that could not move every file back. The files are still in the target.
class SyncDirectoryMigrationIncomplete : public IwError {
public:
    SyncDirectoryMigrationIncomplete(QStringList leftInTarget, QString firstError);
    // Paths relative to the target.
    const QStringList& leftInTarget() const { return leftInTarget_; }
    const QString& firstError() const { return firstError_; }

private:
    QStringList leftInTarget_;
    QString firstError_;
};

class SyncDirectoryMigrator {
public:
    using CancellationTest = std::function<bool()>;
    using ProgressCallback = std::function<void(const MigrationProgress& progress)>;

    // Completes on success; throws SyncDirectoryMigrationCancelled when cancelled (by cancel()
    // or the test, checked before each step and after the last), the first file-system error,
    // or SyncDirectoryMigrationIncomplete. Below 21 entries each one is followed by a 50 ms
    // pause on the process clock, so short migrations show their progress.
    QCoro::Task<> migrate(CancellationTest isCancelled, QString target, QString source, ProgressCallback onProgress);
    // The migration stops before its next entry.
    void cancel() { cancelled_ = true; }

    // The roll-back on its own, for a migration that a previous run left unfinished.
    static QCoro::Task<> rollBack(QString target, QString source);

private:
    bool shouldStop(const CancellationTest& isCancelled) const { return cancelled_ || (isCancelled && isCancelled()); }
    QCoro::Task<> moveEntries(CancellationTest isCancelled, QString target, QString source, ProgressCallback onProgress);

    bool cancelled_ = false;
};

}  // namespace iw
