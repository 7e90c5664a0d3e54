#pragma once
// The migration dialog's controller: one run moves the standard subfolders' contents to the
// target through SyncDirectoryService::runMigration (or switches to the empty target and asks
// for a full sync), with the sync stopped around it by the shell's callbacks
// "prepareSyncDirectoryMigration" and "finishSyncDirectoryMigration". It shows at least 1.2 s
// (on iw::clock()), lets the user cancel until a tenth of the entries is done (never when the
// target had to be made), and on a failure offers Back and Retry. Every change of what the
// dialog shows is one `changed` signal. UI thread only.

#include "core/clock.h"
#include "lib_base/sync_directory/sync_directory_migrator.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

class SyncDirectoryMigrationLogic : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::microseconds kMinimumDisplay{1'200'000};

    SyncDirectoryMigrationLogic(QString targetPath, bool migrateFiles);

    const QString& targetPath() const { return targetPath_; }
    bool migrateFiles() const { return migrateFiles_; }
    const std::optional<QString>& sourcePath() const { return sourcePath_; }
    double progress() const { return progress_; }
    int processedCount() const { return processedCount_; }
    int totalCount() const { return totalCount_; }
    const QString& currentItem() const { return currentItem_; }
    const QString& statusText() const { return statusText_; }
    const QString& pageTitle() const { return pageTitle_; }
    bool canCancel() const { return canCancel_; }
    bool failed() const { return failed_; }

    // Stamps the start and runs; completes when the run has ended (done or failed).
    QCoro::Task<> onReady();
    QCoro::Task<> retry();
    void cancelMigration();
    void goBack();
    // What the dialog shows of a step of the move; the run hands each step here.
    void onMigrationProgress(const MigrationProgress& step);

signals:
    void changed();
    // The dialog is to close.
    void closeRequested();

private:
    QCoro::Task<> _start();
    QCoro::Task<bool> _prepareTargetDirectory();
    QCoro::Task<> _ensureMinimumDisplayDuration();
    QCoro::Task<> _finishSuccess();
    QCoro::Task<> _showFailure(QString message, std::optional<QString> title = std::nullopt);

    QString targetPath_;
    bool migrateFiles_;
    std::optional<QString> sourcePath_;
    double progress_ = 0.0;
    int processedCount_ = 0;
    int totalCount_ = 0;
    QString currentItem_;
    QString statusText_;
    QString pageTitle_;
    bool canCancel_ = true;
    bool failed_ = false;
    bool cancelRequested_ = false;  // until the run ends: the mover may not exist yet
    TimePoint startTime_{};
};

}  // namespace iw::assistant
