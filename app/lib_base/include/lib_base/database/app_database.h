#pragma once
// AppDatabase: the per-user application database, one encrypted file per user id
// (<application-support>/<user id>/en_inkwarden.db). Its connection lives on a worker of its
// own; statements go through executor(). Construction returns at once; the first statement
// waits for the conversion of an older plain file, the opening and the schema's creation or
// upgrade. A failed set-up is logged once and kept: every statement fails with it, and the next
// object for that user tries again. UI thread only.

#include "lib_base/database/database.h"
#include "lib_base/database/database_backup_helper.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/database/tables/devices.h"
#include "lib_base/database/tables/download_tasks.h"
#include "lib_base/database/tables/file_sync_info.h"
#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/database/tables/legacy_sync_info.h"
#include "lib_base/database/tables/recent.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::db {

struct DatabaseSettings {
    // The setting "database.passphrase": the key of every user's database. Never logged.
    QString passphrase;
    // The root of the user's sync folder (getLocalPath), read by the upgrade from schema
    // versions before 6.
    std::function<QString()> syncRoot;
};

// The program's settings: the configured passphrase and the sync root of getLocalPath.
DatabaseSettings configuredDatabaseSettings();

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

    // Table descriptions, in the schema's order.
    const DevicesTable devices{};
    const RecentFilesTable recentFiles{};
    const InkwardenSqliteInfoTable inkwardenSqliteInfo{};
    const MobileInkwardenSqliteInfoTable mobileInkwardenSqliteInfo{};
    const FileSyncInfoTable fileSyncInfo{};
    const KnowledgeBaseTable knowledgeBase{};
    const KnowledgeTable knowledge{};
    const DownloadTasksTable downloadTasks{};
    MobileInkwardenSqliteInfoDao mobileInkwardenSqliteInfoDao() const { return MobileInkwardenSqliteInfoDao(executor()); }
    RecentFileDao recentFileDao() const { return RecentFileDao(executor()); }

    // Every row of knowledge_base and of knowledge, in the order SQLite returns them.
    QCoro::Task<std::vector<KnowledgeBaseData>> getAllBase() const;
    QCoro::Task<std::vector<KnowledgeData>> getAllPoint() const;

    // The transfer tasks. A task without a user id belongs to localUserId(). Each operation is
    // one statement (addTask: an insert and its read-back in one transaction) and completes
    // with the rows it changed; an id that matches no row changes nothing.
    // A new enqueued upload of 0 of 0 bytes created now; completes with the stored row.
    QCoro::Task<std::optional<DownloadTask>> addTask(QString savedDir, QString fileName, QString headers, QString fileId,
                                                     std::optional<QString> userId = std::nullopt) const;
    QCoro::Task<std::int64_t> updateTask(std::int64_t receive, std::int64_t total, std::int64_t id) const;  // running
    QCoro::Task<std::int64_t> completeTask(std::int64_t id, std::int64_t total) const;  // receive unchanged
    QCoro::Task<std::int64_t> failedTask(std::int64_t id) const;
    QCoro::Task<std::int64_t> pauseTask(std::int64_t id) const;
    QCoro::Task<std::int64_t> resumeTask(std::int64_t id) const;  // running
    QCoro::Task<std::int64_t> removeTasks(std::vector<std::int64_t> ids) const;
    // The user's tasks, newest first: the current list, then a fresh one after every write to
    // download_tasks through this object. A row that cannot be read goes to onError.
    using TasksHandler = std::function<void(const std::vector<DownloadTask>& tasks)>;
    std::unique_ptr<WatchedQuery> listenTaskByUser(std::optional<QString> userId, TasksHandler onTasks,
                                                   SqlExecutor::ErrorHandler onError = {}) const;

    // Writes the JSON backup of file_sync_info; completes with its path.
    QCoro::Task<QString> backupTable(QString suffix) const { return backupHelper_->backupTable(std::move(suffix)); }
    const DatabaseBackupHelper& backupHelper() const { return *backupHelper_; }

private:
    QString userId_;
    std::unique_ptr<Database> database_;
    std::unique_ptr<DatabaseBackupHelper> backupHelper_;
};

}  // namespace iw::db
