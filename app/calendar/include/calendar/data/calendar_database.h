#pragma once
// CalendarDatabase: one user's to-do database, "en_calendar_db.sqlite" in the user's folder of
// the application-support folder, encrypted with the app database's key (the setting
// "database.passphrase"). An older plain "calendar_db.sqlite" there is converted on the first
// open. The file runs in WAL mode with synchronous NORMAL: a power cut may lose the last
// commits but never damages the file; close checkpoints.
//
// The connection opens lazily, on the first statement, on a worker of its own; statements run
// there one at a time in the order issued. A failed open (conversion, key, schema version other
// than 0 or 1, a user folder name other than a decimal id or "default") fails every statement
// of the object with the same error; the next object tries again. UI thread only.
//
// Rows are addressed by task_id and task_list_id. Every insert operation replaces the stored
// rows with the same id in one transaction per call, so a failing call leaves the tables as
// they were.

#include "calendar/data/calendar_tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace iw::db {
class Database;
class SqlExecutor;
}  // namespace iw::db

namespace iw::calendar {

inline constexpr int calendarSchemaVersion = 1;

// What a CalendarDatabase opens: the user folder (none: the current user id, read at the first
// statement) in the base folder (none: the application-support folder), and the key.
struct CalendarConnection {
    std::optional<QString> userFolder;
    QByteArray passphrase;
    std::optional<QString> baseFolder = std::nullopt;
};
// A connection of the configured key, for the given user folder or the current user's, in the
// given base folder (two devices of one user in one test process) or the application-support
// folder.
CalendarConnection _openConnection(std::optional<QString> userFolder = std::nullopt, std::optional<QString> baseFolder = std::nullopt);

// The rows of an insert, made one by one as the insert asks for them: rowOf(i) is row i, whose
// task id is taskIds[i]. The ids are known first, since the stored rows of them go first.
struct TaskRowSource {
    QStringList taskIds;
    std::function<TaskData(std::size_t row)> rowOf;
};

class CalendarDatabase {
public:
    explicit CalendarDatabase(CalendarConnection connection);
    ~CalendarDatabase();
    CalendarDatabase(const CalendarDatabase&) = delete;
    CalendarDatabase& operator=(const CalendarDatabase&) = delete;

    // Replaces the row with the same task id; completes with the new row's id.
    QCoro::Task<std::int64_t> insertTask(TaskData row);
    // As insertTask for each row in list order (a later row with an id replaces an earlier one).
    QCoro::Task<> insertTasks(std::vector<TaskData> rows);
    // The same for rows made on demand: the worker writes the first ones while the next are made.
    QCoro::Task<> insertTasks(TaskRowSource rows);
    // Every column but id, in the rows with the row's task id; completes with the rows changed.
    QCoro::Task<std::int64_t> updateTask(TaskData row);
    QCoro::Task<std::vector<TaskData>> getAllTasks();
    QCoro::Task<std::vector<TaskData>> getAllNotDeletedTask();
    // The tasks of the group; none: the tasks without a group.
    QCoro::Task<std::vector<TaskData>> getTasksByGroupId(std::optional<QString> groupId);
    QCoro::Task<std::int64_t> deleteTasks(QStringList taskIds);
    QCoro::Task<std::int64_t> deleteAllTasks();

    // For each row in list order: replaces the groups with the row's task-list id (a row without
    // one replaces every group without one).
    QCoro::Task<> insertTaskGroup(std::vector<TaskGroupData> rows);
    // The row's companion into the groups with its task-list id (IS NULL when it has none; the
    // column then stays NULL). Always true.
    QCoro::Task<bool> updateTaskGroup(TaskGroupData row);
    // The same write into the groups with the stored id (IS NULL for none), so the row may
    // carry a new task-list id.
    QCoro::Task<bool> updateTaskGroupAt(std::optional<QString> storedId, TaskGroupData row);
    QCoro::Task<std::vector<TaskGroupData>> getAllTaskGroup();
    QCoro::Task<std::vector<TaskGroupData>> getAllNotDeletedTaskGroup();
    QCoro::Task<std::optional<TaskGroupData>> getTaskGroupByID(QString groupId);
    QCoro::Task<std::int64_t> deleteTaskGroupByID(QString groupId);
    QCoro::Task<std::int64_t> deleteAllTaskGroups();

    // Checkpoints the log into the file and ends the worker; the object is not used again.
    QCoro::Task<> close();

    // The path of the encrypted file; resolves the user folder like the first statement does.
    QString filePath();

private:
    const db::SqlExecutor& executor();
    QString userFolder();

    CalendarConnection connection_;
    std::optional<QString> resolvedFolder_;
    std::unique_ptr<db::Database> database_;
};

}  // namespace iw::calendar
