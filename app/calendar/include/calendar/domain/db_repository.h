#pragma once
// The local to-do repository: the one way the use cases reach the to-do database. It turns rows
// into records and back (one "now" per call for missing time stamps) and adds the operations
// that combine statements. A call that converts a record without taskId or title (or, for a
// group update, without title) fails before anything of it is written. UI thread only.

#include "calendar/data/db_datasource.h"
#include "calendar/domain/task_entity.h"
#include "calendar/domain/task_group_entity.h"

#include <memory>

namespace iw::calendar {

class DBRepository {
public:
    virtual ~DBRepository() = default;

    // updateTask for each task in order, each finished before the next.
    virtual QCoro::Task<> updateTaskList(TaskList tasks) = 0;
    // The stored row with the task's id takes every value; completes with the rows changed.
    virtual QCoro::Task<std::int64_t> updateTask(TaskPtr task) = 0;
    // Replaces any stored row with the same task id; an empty list does nothing.
    virtual QCoro::Task<> addTasks(TaskList tasks) = 0;
    virtual QCoro::Task<bool> updateTaskGroup(TaskGroupPtr group) = 0;
    // Moves the group and its tasks to the new id; the group takes it.
    virtual QCoro::Task<bool> updateTaskGroupId(TaskGroupPtr group, QString newId) = 0;
    // The tasks of the group (none: without a group), deleted ones included.
    virtual QCoro::Task<TaskList> getTasksByGroupId(std::optional<QString> groupId) = 0;
    // Replaces any stored group with the same task-list id; an empty list does nothing.
    virtual QCoro::Task<> addTaskGroupList(TaskGroupList groups) = 0;
    // For each id: deletes the group rows, then marks every task row of the group deleted.
    virtual QCoro::Task<int> deleteTaskGroupList(QStringList groupIds) = 0;
    virtual QCoro::Task<TaskGroupList> getTaskGroupList() = 0;
    virtual QCoro::Task<std::int64_t> deleteTasks(QStringList taskIds) = 0;
    virtual QCoro::Task<TaskGroupPtr> getTaskGroup(QString groupId) = 0;  // null when none
    virtual QCoro::Task<std::int64_t> deleteTaskEntityList(TaskList tasks) = 0;
    virtual QCoro::Task<TaskList> getTasks() = 0;
    virtual QCoro::Task<TaskList> getAllNotDeleteTask() = 0;
    virtual QCoro::Task<TaskGroupList> getAllNotDeletedTaskGroup() = 0;
};

class DBRepositoryImpl final : public DBRepository {
public:
    explicit DBRepositoryImpl(std::shared_ptr<DBDatasource> datasource) : datasource_(std::move(datasource)) {}

    QCoro::Task<> updateTaskList(TaskList tasks) override;
    QCoro::Task<std::int64_t> updateTask(TaskPtr task) override;
    QCoro::Task<> addTasks(TaskList tasks) override;
    QCoro::Task<bool> updateTaskGroup(TaskGroupPtr group) override;
    QCoro::Task<bool> updateTaskGroupId(TaskGroupPtr group, QString newId) override;
    QCoro::Task<TaskList> getTasksByGroupId(std::optional<QString> groupId) override;
    QCoro::Task<> addTaskGroupList(TaskGroupList groups) override;
    QCoro::Task<int> deleteTaskGroupList(QStringList groupIds) override;
    QCoro::Task<TaskGroupList> getTaskGroupList() override;
    QCoro::Task<std::int64_t> deleteTasks(QStringList taskIds) override;
    QCoro::Task<TaskGroupPtr> getTaskGroup(QString groupId) override;
    QCoro::Task<std::int64_t> deleteTaskEntityList(TaskList tasks) override;
    QCoro::Task<TaskList> getTasks() override;
    QCoro::Task<TaskList> getAllNotDeleteTask() override;
    QCoro::Task<TaskGroupList> getAllNotDeletedTaskGroup() override;

    const std::shared_ptr<DBDatasource>& datasource() const { return datasource_; }

private:
    std::shared_ptr<DBDatasource> datasource_;
};

}  // namespace iw::calendar
