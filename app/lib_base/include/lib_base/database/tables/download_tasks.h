#pragma once
// The table download_tasks: one row per file transfer of the cloud pages (every row the system
// writes is an upload). Row record DownloadTask, change set DownloadTasksCompanion, table
// description DownloadTasksTable, the enumerations DownloadTaskStatus and TaskType and their
// converters. The operations on it are members of AppDatabase.

#include "lib_base/database/tables/column_value.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace iw::db {

enum class DownloadTaskStatus { undefined, enqueued, running, complete, failed, canceled, paused };
enum class TaskType { download, upload, direct };

// "DownloadTaskStatus.running", "TaskType.upload".
QString fieldText(DownloadTaskStatus status);
QString fieldText(TaskType type);

// Both store the value's position; a stored number without a value fails the read.
struct StatusConverter {
    static std::int64_t toSql(DownloadTaskStatus status) { return static_cast<std::int64_t>(status); }
    static DownloadTaskStatus fromSql(std::int64_t stored);
};
struct TaskTypeConverter {
    static std::int64_t toSql(TaskType type) { return static_cast<std::int64_t>(type); }
    static TaskType fromSql(std::int64_t stored);
};
inline DownloadTaskStatus enumFromSql(std::int64_t stored, DownloadTaskStatus*) { return StatusConverter::fromSql(stored); }
inline TaskType enumFromSql(std::int64_t stored, TaskType*) { return TaskTypeConverter::fromSql(stored); }

struct DownloadTask {
    std::int64_t id = 0;
    DownloadTaskStatus status = DownloadTaskStatus::undefined;
    std::int64_t receive = 0;
    std::int64_t total = 0;
    QString fileName;
    QString savedDir;
    QString headers;
    std::int64_t timeCreated = 0;
    QString fileId;
    TaskType type = TaskType::download;
    QString userId;

    bool operator==(const DownloadTask&) const = default;
    QString toString() const;
    // Keys are the field names in column order; status and type by their text form.
    nlohmann::ordered_json toJson() const;
};

std::size_t qHash(const DownloadTask& row, std::size_t seed = 0);

struct DownloadTasksCompanion {
    Value<std::int64_t> id{};
    Value<DownloadTaskStatus> status{};
    Value<std::int64_t> receive{};
    Value<std::int64_t> total{};
    Value<QString> fileName{};
    Value<QString> savedDir{};
    Value<QString> headers{};
    Value<std::int64_t> timeCreated{};
    Value<QString> fileId{};
    Value<TaskType> type{};
    Value<QString> userId{};

    bool operator==(const DownloadTasksCompanion&) const = default;
    ColumnValues toColumns() const;
    QString toString() const;
};

class DownloadTasksTable {
public:
    static constexpr const char* tableName = "download_tasks";
    static const QString createSql;
    static const QStringList& columns();
    static QStringList primaryKey() { return {QStringLiteral("id")}; }
    static DownloadTask map(const SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert every column but id, status and type must be present.
    static void validateIntegrity(const DownloadTasksCompanion& change, bool inserting = false);

    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("status", "status", r.status...);
        f("receive", "receive", r.receive...);
        f("total", "total", r.total...);
        f("file_name", "fileName", r.fileName...);
        f("saved_dir", "savedDir", r.savedDir...);
        f("headers", "headers", r.headers...);
        f("time_created", "timeCreated", r.timeCreated...);
        f("file_id", "fileId", r.fileId...);
        f("type", "type", r.type...);
        f("user_id", "userId", r.userId...);
    }
};

}  // namespace iw::db
