#pragma once
// DBDatasource: the current user's to-do database, forwarding each operation to it on rows. It
// opens the folder of the user who is current at its first statement; when the signed-in user
// changes, its owner closes the database and puts one for the new user in its place
// (replaceDatabase), so every holder of the data source sees the new one. UI thread only.

#include "calendar/data/calendar_database.h"

#include <memory>

namespace iw::calendar {

class DBDatasource {
public:
    // The current user's database, made with _openConnection without a folder name.
    DBDatasource();
    explicit DBDatasource(std::shared_ptr<CalendarDatabase> database, QString userId);

    const QString& currentUserId() const { return currentUserId_; }
    const std::shared_ptr<CalendarDatabase>& calendarDatabase() const { return calendarDatabase_; }
    void replaceDatabase(std::shared_ptr<CalendarDatabase> database, QString userId);

    QCoro::Task<std::int64_t> updateTask(TaskData row);
    QCoro::Task<> addTasks(std::vector<TaskData> rows);
    QCoro::Task<> addTasks(TaskRowSource rows);
    QCoro::Task<bool> updateTaskGroup(TaskGroupData row);
    QCoro::Task<std::vector<TaskData>> getTasksByGroupId(std::optional<QString> groupId);
    QCoro::Task<> addTaskGroup(std::vector<TaskGroupData> rows);
    QCoro::Task<std::vector<TaskGroupData>> getTaskGroupList();
    QCoro::Task<std::int64_t> deleteTasks(QStringList taskIds);
    QCoro::Task<std::optional<TaskGroupData>> getTaskGroup(QString groupId);
    QCoro::Task<std::vector<TaskData>> getTasks();
    QCoro::Task<std::vector<TaskData>> getAllNotDeleteTask();
    QCoro::Task<std::vector<TaskGroupData>> getAllNotDeletedTaskGroup();
    // Closes the database.
    QCoro::Task<> dispose();

private:
    QString currentUserId_;
    std::shared_ptr<CalendarDatabase> calendarDatabase_;
};

}  // namespace iw::calendar
