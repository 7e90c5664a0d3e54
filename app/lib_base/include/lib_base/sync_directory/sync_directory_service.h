#pragma once
// SyncDirectoryService: owns the signed-in user's sync folder. It decides which folder that is
// and whether the user confirmed it, checks it before every full sync (asking the user where it
// must), switches to another folder with or without moving its contents, and publishes the
// folder's state and display path. Created and initialised once at start-up and registered as a
// permanent service; every setting it uses carries the current user id. UI thread only.
//
// An unfinished folder change (see sync_directory_migrator.h) keeps the service in `migrating`
// and syncDirectoryMigrating true until it is rolled back at the next start or completed by a
// new runMigration to the same target; setMigrating(false) does nothing meanwhile.

#include "lib_base/sync_directory/sync_directory_migrator.h"
#include "lib_base/key_value_store.h"
#include "lib_base/sync_directory/sync_directory_validator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw {

class SyncDirectoryPrompts;
class SyncHistory;
class SettingsService;
namespace detail {
class PendingReadiness;
}

enum class SyncDirectoryState {
    notConfigured,     // no folder confirmed yet
    missing,           // confirmed, but it does not exist
    permissionDenied,  // exists, but the write probe fails
    ready,
    migrating,  // a folder change runs; health checks are suspended
};

// Whether ensureStandardSubdirs may create the sync folder itself.
enum class RootCreation { create, onlyInExisting };

class SyncDirectoryService : public QObject {
    Q_OBJECT
    Q_PROPERTY(iw::SyncDirectoryState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString displayPath READ displayPath NOTIFY displayPathChanged)
public:
    // The history may be none (no database yet): it then counts as empty, and clearing fails.
    SyncDirectoryService(std::shared_ptr<SyncDirectoryPrompts> prompts, std::shared_ptr<SyncHistory> history);
    ~SyncDirectoryService() override;

    SyncDirectoryState state() const { return state_; }
    const QString& displayPath() const { return displayPath_; }

    // Rolls back an unfinished folder change, confirms an existing folder of an unconfirmed
    // user, removes the legacy part-storage files, then checks the folder's health.
    QCoro::Task<> init();
    QCoro::Task<> refreshDisplayPath();
    // Recomputes `state`; does nothing while migrating. Calls "refreshSyncOverlayRoot" when the
    // state becomes ready.
    QCoro::Task<> refreshHealth();

    // True when the folder is ready for syncing, possibly after asking the user. Calls made
    // while one runs share its answer or its error.
    QCoro::Task<bool> ensureSyncDirectoryReady();
    QCoro::Task<bool> ensureReadyForFullSync() { return ensureSyncDirectoryReady(); }

    bool canSync() const { return state_ == SyncDirectoryState::ready; }
    // A folder change whose roll-back left files in the target: sync must stay stopped until
    // a new runMigration to the same target completes it.
    bool hasUnfinishedMigration() const { return unfinishedMigration_; }
    bool syncDirConfirmed() const;

    // Makes the path the confirmed sync folder, with its standard subfolders. Errors of the
    // folder creation throw (the settings are written by then).
    QCoro::Task<> setRootPath(QString path, bool custom);
    QCoro::Task<bool> switchWithoutMove(QString path);
    // Empties the sync table, then switches; the new folder is stored only after the table is empty.
    QCoro::Task<> switchToEmptyDirectoryAndResync(QString path);
    QCoro::Task<> clearSyncDatabase();

    // Moves the standard subfolders from source to target and switches to the target. Refuses
    // (SyncDirectoryMigrationRefused) a target that is not effectively empty unless it is the
    // target of an unfinished change from the same source. Fails with the migrator's error.
    QCoro::Task<> runMigration(QString target, QString source, SyncDirectoryMigrator::ProgressCallback onProgress);
    void cancelMigration();
    void setMigrating(bool migrating);

    QCoro::Task<SyncDirectoryValidationResult> validateSelection(QString path);
    QCoro::Task<bool> canMigrateFrom(QString path) { return SyncDirectoryValidator::canMigrateFrom(std::move(path)); }
    QCoro::Task<bool> isTargetDirectoryEmpty(QString path) {
        return SyncDirectoryValidator::isEffectivelyEmpty(std::move(path));
    }
    // Creates the missing standard subfolders (and the folder itself when allowed). Errors throw.
    QCoro::Task<> ensureStandardSubdirs(QString path, RootCreation root = RootCreation::create);
    QCoro::Task<> migrateLegacyIfNeeded();
    QCoro::Task<> removeLegacyPartStorageUnderInkwarden();

signals:
    void stateChanged(iw::SyncDirectoryState state);
    void displayPathChanged(const QString& path);

private:
    QCoro::Task<bool> checkOnce();
    QCoro::Task<bool> recoverAfterHealthCheck();
    QCoro::Task<bool> showFirstSyncDirectoryDialog();
    QCoro::Task<bool> chooseFolder(QString path);
    QCoro::Task<bool> pickFolder();
    QCoro::Task<bool> hasSyncHistory();
    QCoro::Task<> settleUnfinishedMigration();
    QCoro::Task<> rollBackUnfinishedMigration();
    QCoro::Task<> moveAndSwitch(std::shared_ptr<SyncDirectoryMigrator> migrator, QString target, QString source,
                                SyncDirectoryMigrator::ProgressCallback onProgress);
    QCoro::Task<> dropMarkerAfterRollBack();
    QCoro::Task<> refuseUnlessMovable(QString target, QString source);
    static QCoro::Task<> runShared(SyncDirectoryService* service, std::shared_ptr<detail::PendingReadiness> pending);
    // The save of the last key; waiting for it waits for all three.
    StoreSave storeRootPath(const QString& path, bool custom);
    void holdUnfinishedMigration();
    void setState(SyncDirectoryState state);
    void setDisplayPath(const QString& path);
    SettingsService& settings() const;

    std::shared_ptr<SyncDirectoryPrompts> prompts_;
    std::shared_ptr<SyncHistory> history_;
    SyncDirectoryState state_ = SyncDirectoryState::notConfigured;
    QString displayPath_;
    std::shared_ptr<SyncDirectoryMigrator> migrator_;
    std::shared_ptr<detail::PendingReadiness> inFlight_;
    bool unfinishedMigration_ = false;  // a marker stands whose roll-back failed
};

// runMigration would put files where they could mix with others, or lose track of an earlier
// unfinished change.
class SyncDirectoryMigrationRefused : public IwError {
public:
    using IwError::IwError;
};

}  // namespace iw
