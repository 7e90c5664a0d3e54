#pragma once
// AppDatabase: the per-user application database, one encrypted file per user id
// (<application-support>/<user id>/en_inkwarden.db). Its connection lives on a worker of its
// own; statements go through executor(). Construction returns at once; the first statement
// waits for the conversion of an older plain file, the opening and the schema's creation or
// upgrade. A failed set-up is logged once and kept: every statement fails with it, and the next
// object for that user tries again. UI thread only.

#include "lib_base/database/database.h"
#include "lib_base/database/database_backup_helper.h"
#include "lib_base/database/tables/devices.h"
#include "lib_base/database/tables/file_sync_info.h"
#include "lib_base/database/tables/legacy_sync_info.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::db {

struct DatabaseSettings {
    // The setting "database.passphrase": the key of every user's database. Never logged.
    QString passphrase;
    // The root of the user's sync folder (getLocalPath), read by the upgrade from schema
    // versions before 6.
    std::function<QString()> syncRoot;
};

// True once a worker reported that the user's database did not exist before it opened it; the
// full sync sets it back. UI thread only.
bool isNewDatabase();
void setIsNewDatabase(bool value);

class AppDatabase {
public:
    // The database of the user id ("default" while nobody is signed in).
    AppDatabase(QString userId, DatabaseSettings settings);
    // The signed-out user's database, whoever is signed in.
    static std::unique_ptr<AppDatabase> user(DatabaseSettings settings);
    ~AppDatabase();

    const QString& userId() const { return userId_; }
    // The owner that download tasks record when their caller names none.
    static QString localUserId() { return QStringLiteral("local"); }

    const SqlExecutor& executor() const { return database_->executor(); }
    // Completes when the database is open and its schema current; throws the set-up error.
    QCoro::Task<> ready() const { return database_->ready(); }
    // Runs what is queued, then closes the connection. The file stays.
    QCoro::Task<> close() { return database_->close(); }

    // Table descriptions.
    const DevicesTable devices{};
    const InkwardenSqliteInfoTable inkwardenSqliteInfo{};
    const MobileInkwardenSqliteInfoTable mobileInkwardenSqliteInfo{};
    const FileSyncInfoTable fileSyncInfo{};
    MobileInkwardenSqliteInfoDao mobileInkwardenSqliteInfoDao() const { return MobileInkwardenSqliteInfoDao(executor()); }

    // Writes the JSON backup of file_sync_info; completes with its path.
    QCoro::Task<QString> backupTable(QString suffix) const { return backupHelper_->backupTable(std::move(suffix)); }
    const DatabaseBackupHelper& backupHelper() const { return *backupHelper_; }

private:
    QString userId_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<DatabaseBackupHelper> backupHelper_;
};

}  // namespace iw::db
