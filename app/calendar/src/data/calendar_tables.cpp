/*
 * Turns task and task group rows into their other forms, which are change sets (companions), JSON,
 * text and hashes, and holds the SQL that creates both tables. The column-by-column work is done
 * by templates in db::record driven by the table types, so the code here mostly adds what differs
 * from that general handling. A row read from a query result comes in through map; a change goes
 * out through toCompanion and toColumns, with validateIntegrity checking that an insert has its
 * required columns.
 */
#include "calendar/data/calendar_tables.h"

#include "lib_base/database/tables/record_columns.h"

#include <QHashFunctions>

namespace iw::calendar {

using db::record::toText;

// The id is left absent because the database assigns it through AUTOINCREMENT, so a change built
// here never says which row it belongs to. The six columns set by hand are exactly those declared
// NULL in createSql; a new nullable column needs its own line here. Example: a row whose detail is
// none yields a change that writes NULL to detail instead of leaving the old text in place.
TaskCompanion TaskData::toCompanion() const {
    TaskCompanion change = db::record::toCompanion<TaskTable, TaskCompanion>(*this);
    // Nullable columns are present with their none, so an update clears them.
    change.id = Value<std::int64_t>::absent();
    change.taskListId = taskListId;
    change.detail = detail;
    change.recurrence = recurrence;
    change.status = status;
    change.importance = importance;
    change.links = links;
    return change;
}

// Lists a selection of columns by hand; detail, status, links and others are left out. Two rows
// that differ just in those give the same text, so this text must not serve for comparing rows.
QString TaskData::toString() const {
    return db::RecordText("TaskData")
        .field("id", id)
        .field("taskListId", taskListId)
        .field("taskId", taskId)
        .field("title", title)
        .field("sort", sort)
        .field("sortCompleted", sortCompleted)
        .field("sortTime", sortTime)
        .field("plannedSort", plannedSort)
        .field("plannedSortTime", plannedSortTime)
        .field("deleted", deleted)
        .done();
}

nlohmann::ordered_json TaskData::toJson() const { return db::record::toJson<TaskTable>(*this); }
TaskData TaskData::fromJson(const nlohmann::ordered_json& json) { return db::record::fromJson<TaskTable, TaskData>(json); }
// Hashes the text built from the table's columns, not toString(), whose shortened text would make
// differing rows collide. The leading :: selects Qt's own overload for QString.
std::size_t qHash(const TaskData& row, std::size_t seed) { return ::qHash(toText<TaskTable>("TaskData", row), seed); }

db::ColumnValues TaskCompanion::toColumns() const { return db::record::toColumns<TaskTable>(*this); }
QString TaskCompanion::toString() const {
    db::RecordText text("TaskCompanion");
    // The visitor gets two names for each column and uses the second as the label; the slot is the
    // companion's value for that column.
    TaskTable::forEachColumn([&](const char*, const char* name, const auto& slot) { text.field(name, slot); }, *this);
    return text.done();
}

// Only the id is overridden here. The nullable taskListId keeps whatever the general conversion
// makes of it, unlike the nullable columns of a task.
TaskGroupCompanion TaskGroupData::toCompanion() const {
    TaskGroupCompanion change = db::record::toCompanion<TaskGroupTable, TaskGroupCompanion>(*this);
    change.id = Value<std::int64_t>::absent();
    return change;
}

QString TaskGroupData::toString() const { return toText<TaskGroupTable>("TaskGroupData", *this); }
nlohmann::ordered_json TaskGroupData::toJson() const { return db::record::toJson<TaskGroupTable>(*this); }
TaskGroupData TaskGroupData::fromJson(const nlohmann::ordered_json& json) {
    return db::record::fromJson<TaskGroupTable, TaskGroupData>(json);
}
std::size_t qHash(const TaskGroupData& row, std::size_t seed) { return ::qHash(row.toString(), seed); }

db::ColumnValues TaskGroupCompanion::toColumns() const { return db::record::toColumns<TaskGroupTable>(*this); }
QString TaskGroupCompanion::toString() const {
    db::RecordText text("TaskGroupCompanion");
    TaskGroupTable::forEachColumn([&](const char*, const char* name, const auto& slot) { text.field(name, slot); }, *this);
    return text.done();
}

// IF NOT EXISTS leaves a table that is already there untouched, so a column added here does not
// reach existing databases without a migration. Booleans are stored as 0 or 1 and enforced by
// CHECK. Nothing makes task_id unique; the key is the local id.
const QString TaskTable::createSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"task\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"task_list_id\" TEXT NULL, \"task_id\" TEXT NOT NULL, \"title\" TEXT NOT NULL, \"detail\" TEXT NULL, "
    "\"last_modified\" INTEGER NOT NULL, \"recurrence\" TEXT NULL, "
    "\"is_reminder_on\" INTEGER NOT NULL CHECK (\"is_reminder_on\" IN (0, 1)), \"status\" TEXT NULL, "
    "\"importance\" TEXT NULL, \"due_time\" INTEGER NOT NULL, \"completed_time\" INTEGER NOT NULL, "
    "\"links\" TEXT NULL, \"deleted\" INTEGER NOT NULL DEFAULT 0 CHECK (\"deleted\" IN (0, 1)), "
    "\"has_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"has_sync\" IN (0, 1)), \"sort\" INTEGER NOT NULL, "
    "\"sort_completed\" INTEGER NOT NULL, \"sort_time\" INTEGER NOT NULL, \"planned_sort\" INTEGER NOT NULL, "
    "\"planned_sort_time\" INTEGER NOT NULL)");

const QStringList& TaskTable::columns() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList names = db::record::columnNames<TaskTable, TaskData>();
    return names;
}

TaskData TaskTable::map(const db::SqlResult& result, std::size_t row, const QString& prefix) {
    return db::record::map<TaskTable, TaskData>(result, row, prefix);
}

// An update may carry just some columns, so it passes unchecked. An insert must have a value for
// each NOT NULL column without a default, which is why deleted and has_sync, both DEFAULT 0, are
// missing from the list. Presence is tested, not content: an empty title passes. Keep this list in
// step with createSql.
void TaskTable::validateIntegrity(const TaskCompanion& change, bool inserting) {
    if (!inserting) return;
    db::requirePresent(tableName, {{"taskId", change.taskId.present()},
                                   {"title", change.title.present()},
                                   {"lastModified", change.lastModified.present()},
                                   {"isReminderOn", change.isReminderOn.present()},
                                   {"dueTime", change.dueTime.present()},
                                   {"completedTime", change.completedTime.present()},
                                   {"sort", change.sort.present()},
                                   {"sortCompleted", change.sortCompleted.present()},
                                   {"sortTime", change.sortTime.present()},
                                   {"plannedSort", change.plannedSort.present()},
                                   {"plannedSortTime", change.plannedSortTime.present()}});
}

const QString TaskGroupTable::createSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"task_group\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"task_list_id\" TEXT NULL, \"user_id\" TEXT NOT NULL, \"title\" TEXT NOT NULL, "
    "\"last_modified\" INTEGER NOT NULL, \"create_time\" INTEGER NOT NULL, "
    "\"deleted\" INTEGER NOT NULL DEFAULT 0 CHECK (\"deleted\" IN (0, 1)), "
    "\"has_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"has_sync\" IN (0, 1)))");

const QStringList& TaskGroupTable::columns() {
    static const QStringList names = db::record::columnNames<TaskGroupTable, TaskGroupData>();
    return names;
}

TaskGroupData TaskGroupTable::map(const db::SqlResult& result, std::size_t row, const QString& prefix) {
    return db::record::map<TaskGroupTable, TaskGroupData>(result, row, prefix);
}

// Same rule as for tasks: the four columns listed are the NOT NULL ones for which the SQL has no
// default, the id being assigned by the database.
void TaskGroupTable::validateIntegrity(const TaskGroupCompanion& change, bool inserting) {
    if (!inserting) return;
    db::requirePresent(tableName, {{"userId", change.userId.present()},
                                   {"title", change.title.present()},
                                   {"lastModified", change.lastModified.present()},
                                   {"createTime", change.createTime.present()}});
}

}  // namespace iw::calendar
