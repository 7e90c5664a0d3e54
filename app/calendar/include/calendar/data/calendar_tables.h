#pragma once
// The two tables of the to-do database, task and task_group: row records (TaskData,
// TaskGroupData), partial rows for writing (TaskCompanion, TaskGroupCompanion) and the table
// descriptions. Rows are addressed by task_id and task_list_id; id is a local row number that
// every insert assigns afresh. Times are milliseconds since the epoch, truth values 0/1.
//
// The JSON form of a row (toJson/fromJson) carries every column in column order under the
// field names; the merge of another user's to-dos copies rows through it.

#include "lib_base/database/tables/column_value.h"

#include <QStringList>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace iw::calendar {

using db::Value;

struct TaskCompanion;
struct TaskGroupCompanion;

struct TaskData {
    std::int64_t id = 0;
    std::optional<QString> taskListId;
    QString taskId;
    QString title;
    std::optional<QString> detail;
    std::int64_t lastModified = 0;
    std::optional<QString> recurrence;
    bool isReminderOn = false;
    std::optional<QString> status;
    std::optional<QString> importance;
    std::int64_t dueTime = 0;
    std::int64_t completedTime = 0;
    std::optional<QString> links;
    bool deleted = false;
    bool hasSync = false;
    std::int64_t sort = 0;
    std::int64_t sortCompleted = 0;
    std::int64_t sortTime = 0;
    std::int64_t plannedSort = 0;
    std::int64_t plannedSortTime = 0;

    bool operator==(const TaskData&) const = default;
    // Every column present except id.
    TaskCompanion toCompanion() const;
    // Names id, taskListId, taskId, title, the five order fields and deleted.
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    // Throws db::InvalidDataError naming the keys that are missing (or null) for NOT NULL
    // columns, or that hold a value of the wrong kind.
    static TaskData fromJson(const nlohmann::ordered_json& json);
};
std::size_t qHash(const TaskData& row, std::size_t seed = 0);

struct TaskCompanion {
    Value<std::int64_t> id{};
    Value<std::optional<QString>> taskListId{};
    Value<QString> taskId{};
    Value<QString> title{};
    Value<std::optional<QString>> detail{};
    Value<std::int64_t> lastModified{};
    Value<std::optional<QString>> recurrence{};
    Value<bool> isReminderOn{};
    Value<std::optional<QString>> status{};
    Value<std::optional<QString>> importance{};
    Value<std::int64_t> dueTime{};
    Value<std::int64_t> completedTime{};
    Value<std::optional<QString>> links{};
    Value<bool> deleted{};
    Value<bool> hasSync{};
    Value<std::int64_t> sort{};
    Value<std::int64_t> sortCompleted{};
    Value<std::int64_t> sortTime{};
    Value<std::int64_t> plannedSort{};
    Value<std::int64_t> plannedSortTime{};

    bool operator==(const TaskCompanion&) const = default;
    db::ColumnValues toColumns() const;
    static constexpr bool plainColumns = true;
    QString toString() const;
};

struct TaskGroupData {
    std::int64_t id = 0;
    std::optional<QString> taskListId;
    QString userId;
    QString title;
    std::int64_t lastModified = 0;
    std::int64_t createTime = 0;
    bool deleted = false;
    bool hasSync = false;

    bool operator==(const TaskGroupData&) const = default;
    // Every column present except id, and taskListId when it is null (an update then keeps the
    // stored value).
    TaskGroupCompanion toCompanion() const;
    QString toString() const;
    nlohmann::ordered_json toJson() const;
    static TaskGroupData fromJson(const nlohmann::ordered_json& json);
};
std::size_t qHash(const TaskGroupData& row, std::size_t seed = 0);

struct TaskGroupCompanion {
    Value<std::int64_t> id{};
    Value<std::optional<QString>> taskListId{};
    Value<QString> userId{};
    Value<QString> title{};
    Value<std::int64_t> lastModified{};
    Value<std::int64_t> createTime{};
    Value<bool> deleted{};
    Value<bool> hasSync{};

    bool operator==(const TaskGroupCompanion&) const = default;
    db::ColumnValues toColumns() const;
    QString toString() const;
};

class TaskTable {
public:
    static constexpr const char* tableName = "task";
    static const QString createSql;
    static const QStringList& columns();
    static TaskData map(const db::SqlResult& result, std::size_t row, const QString& prefix = {});
    // On insert every column without a default but id must be present; one InvalidDataError
    // names the missing ones.
    static void validateIntegrity(const TaskCompanion& change, bool inserting = false);

    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("task_list_id", "taskListId", r.taskListId...);
        f("task_id", "taskId", r.taskId...);
        f("title", "title", r.title...);
        f("detail", "detail", r.detail...);
        f("last_modified", "lastModified", r.lastModified...);
        f("recurrence", "recurrence", r.recurrence...);
        f("is_reminder_on", "isReminderOn", r.isReminderOn...);
        f("status", "status", r.status...);
        f("importance", "importance", r.importance...);
        f("due_time", "dueTime", r.dueTime...);
        f("completed_time", "completedTime", r.completedTime...);
        f("links", "links", r.links...);
        f("deleted", "deleted", r.deleted...);
        f("has_sync", "hasSync", r.hasSync...);
        f("sort", "sort", r.sort...);
        f("sort_completed", "sortCompleted", r.sortCompleted...);
        f("sort_time", "sortTime", r.sortTime...);
        f("planned_sort", "plannedSort", r.plannedSort...);
        f("planned_sort_time", "plannedSortTime", r.plannedSortTime...);
    }
};

class TaskGroupTable {
public:
    static constexpr const char* tableName = "task_group";
    static const QString createSql;
    static const QStringList& columns();
    static TaskGroupData map(const db::SqlResult& result, std::size_t row, const QString& prefix = {});
    static void validateIntegrity(const TaskGroupCompanion& change, bool inserting = false);

    template <class F, class... R>
    static void forEachColumn(F&& f, R&... r) {
        f("id", "id", r.id...);
        f("task_list_id", "taskListId", r.taskListId...);
        f("user_id", "userId", r.userId...);
        f("title", "title", r.title...);
        f("last_modified", "lastModified", r.lastModified...);
        f("create_time", "createTime", r.createTime...);
        f("deleted", "deleted", r.deleted...);
        f("has_sync", "hasSync", r.hasSync...);
    }
};

}  // namespace iw::calendar
