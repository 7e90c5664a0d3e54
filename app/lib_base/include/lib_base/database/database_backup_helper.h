#pragma once
// DatabaseBackupHelper: writes the whole table file_sync_info as a JSON file into
// <application-support>/<user id>/database_backups, the folder of the database object's own
// user. The file is "file_sync_info_<suffix>.json" ("file_sync_info.json" for an empty suffix),
// written through a sibling file and renamed over any earlier one. Its members, in order:
// "table_name", "backup_time" (local time, milliseconds, plus microseconds when not 0),
// "record_count", "data" (the rows of SELECT * as stored) and "schema" ("columns" from
// PRAGMA table_info and the stored "sql"; or {"error": ...} when it cannot be read). The file is
// the owner's alone (0600) and carries the backup's time as its modification time. After each
// backup the folder keeps the files of the last 10 syncs and any file younger than 7 days; older
// ones go (see backup_retention.h).

#include "lib_base/database/database.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::db {

class DatabaseBackupHelper {
public:
    DatabaseBackupHelper(SqlExecutor executor, QString userId)
        : executor_(std::move(executor)), userId_(std::move(userId)) {}

    // Writes one backup; completes with the file's full path. Errors are logged and passed on.
    QCoro::Task<QString> backupTable(QString suffix) const;

    // The backup folder, created when missing.
    QCoro::Task<QString> getBackupDirectory() const;
    QCoro::Task<nlohmann::ordered_json> getTableSchema() const;
    QCoro::Task<std::optional<QString>> getCreateTableSQL() const;

    // Test seam: runs before the table description is read; an exception thrown here counts as
    // a failed read.
    static void setSchemaProbeForTests(std::function<void()> probe);

private:
    SqlExecutor executor_;
    QString userId_;
};

// "2025-03-02T09:05:03.250", with three more digits when the microseconds are not 0.
QString backupTimestamp(const QDateTime& local, int microsecondsOfMillisecond);

}  // namespace iw::db
