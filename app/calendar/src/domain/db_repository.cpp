/*
 * Maps between entities and database rows and forwards the work to the data source. Reads turn
 * rows into entities in row order, and writes of whole entities take the current time when their
 * rows are made. Changing a group's id and deleting groups are sequences of separate writes, each
 * awaited before the next, so an exception stops them where they stand.
 */
#include "calendar/domain/db_repository.h"

#include "calendar/common/time_utils.h"

namespace iw::calendar {
namespace {

TaskList tasksOf(const std::vector<TaskData>& rows) {
    TaskList tasks;
    tasks.reserve(rows.size());
    for (const TaskData& row : rows) tasks.push_back(TaskEntity::fromData(row));
    return tasks;
}

TaskGroupList groupsOf(const std::vector<TaskGroupData>& rows) {
    TaskGroupList groups;
    groups.reserve(rows.size());
    for (const TaskGroupData& row : rows) groups.push_back(TaskGroupEntity::fromData(row));
    return groups;
}

}  // namespace

QCoro::Task<> DBRepositoryImpl::updateTaskList(TaskList tasks) {
    for (const TaskPtr& task : tasks) {
        // The next task is written after this one has finished, so an exception skips the tasks
        // that follow.
        QCoro::Task<std::int64_t> updating = updateTask(task);
        co_await std::move(updating);
    }
}

QCoro::Task<std::int64_t> DBRepositoryImpl::updateTask(TaskPtr task) {
    QCoro::Task<std::int64_t> updating = datasource_->updateTask(task->toData(nowMillis()));
    co_return co_await std::move(updating);
}

QCoro::Task<> DBRepositoryImpl::addTasks(TaskList tasks) {
    if (tasks.empty()) co_return;
    // Every task is checked first, so a task that cannot be stored fails the call before any
    // write; the rows are made while the worker writes the ones before them.
    QStringList taskIds;
    taskIds.reserve(static_cast<qsizetype>(tasks.size()));
    for (const TaskPtr& task : tasks) {
        task->requireStorable();
        taskIds << *task->taskId;
    }
    // One clock reading serves the whole batch, so rows made late by the worker carry the same
    // time as the first.
    const std::int64_t now = nowMillis();
    // The row source pairs the ids with a function from row index to row data. Both follow the
    // order of tasks, and the function owns the list, so the entities stay alive while rows are
    // still being made.
    QCoro::Task<> adding = datasource_->addTasks(
        TaskRowSource{std::move(taskIds), [tasks = std::move(tasks), now](std::size_t row) { return tasks[row]->toData(now); }});
    co_await std::move(adding);
}

QCoro::Task<bool> DBRepositoryImpl::updateTaskGroup(TaskGroupPtr group) {
    QCoro::Task<bool> updating = datasource_->updateTaskGroup(group->toUpdateData(nowMillis()));
    co_return co_await std::move(updating);
}

// Tasks move to the new id first, then the group's row, and the group entity last. The tasks have
// to be found by the old id, and the entity keeps that id if one of the writes throws.
QCoro::Task<bool> DBRepositoryImpl::updateTaskGroupId(TaskGroupPtr group, QString newId) {
    const std::optional<QString> oldId = group->taskListId;
    QCoro::Task<TaskList> reading = getTasksByGroupId(oldId);
    const TaskList tasks = co_await std::move(reading);
    for (const TaskPtr& task : tasks) {
        task->taskListId = newId;
        QCoro::Task<std::int64_t> updating = updateTask(task);
        co_await std::move(updating);
    }
    // The entity still holds the old id here, so the new one is put into the row by hand, and
    // oldId is passed beside it to name the row being changed.
    TaskGroupData row = group->toUpdateData(nowMillis());
    row.taskListId = newId;
    const std::shared_ptr<CalendarDatabase> database = datasource_->calendarDatabase();
    QCoro::Task<bool> updating = database->updateTaskGroupAt(oldId, std::move(row));
    co_await std::move(updating);
    group->taskListId = newId;
    co_return true;
}

QCoro::Task<TaskList> DBRepositoryImpl::getTasksByGroupId(std::optional<QString> groupId) {
    QCoro::Task<std::vector<TaskData>> reading = datasource_->getTasksByGroupId(std::move(groupId));
    co_return tasksOf(co_await std::move(reading));
}

QCoro::Task<> DBRepositoryImpl::addTaskGroupList(TaskGroupList groups) {
    if (groups.empty()) co_return;
    const std::int64_t now = nowMillis();
    std::vector<TaskGroupData> rows;
    rows.reserve(groups.size());
    for (const TaskGroupPtr& group : groups) rows.push_back(group->toInsertData(now));
    QCoro::Task<> adding = datasource_->addTaskGroup(std::move(rows));
    co_await std::move(adding);
}

QCoro::Task<int> DBRepositoryImpl::deleteTaskGroupList(QStringList groupIds) {
    for (const QString& groupId : groupIds) {
        const std::shared_ptr<CalendarDatabase> database = datasource_->calendarDatabase();
        QCoro::Task<std::int64_t> deleting = database->deleteTaskGroupByID(groupId);
        co_await std::move(deleting);
        QCoro::Task<std::vector<TaskData>> reading = datasource_->getTasksByGroupId(groupId);
        std::vector<TaskData> rows = co_await std::move(reading);
        for (TaskData& row : rows) {
            // Tasks of a deleted group stay stored with this flag set. The row goes back as it was
            // read otherwise, with no current time applied here.
            row.deleted = true;
            QCoro::Task<std::int64_t> marking = datasource_->updateTask(row);
            co_await std::move(marking);
        }
    }
    // The result is 1 whenever no step throws, even for an empty list, so it is not a count of
    // groups.
    co_return 1;
}

QCoro::Task<TaskGroupList> DBRepositoryImpl::getTaskGroupList() {
    QCoro::Task<std::vector<TaskGroupData>> reading = datasource_->getTaskGroupList();
    co_return groupsOf(co_await std::move(reading));
}

QCoro::Task<std::int64_t> DBRepositoryImpl::deleteTasks(QStringList taskIds) {
    QCoro::Task<std::int64_t> deleting = datasource_->deleteTasks(std::move(taskIds));
    co_return co_await std::move(deleting);
}

QCoro::Task<TaskGroupPtr> DBRepositoryImpl::getTaskGroup(QString groupId) {
    QCoro::Task<std::optional<TaskGroupData>> reading = datasource_->getTaskGroup(std::move(groupId));
    const std::optional<TaskGroupData> row = co_await std::move(reading);
    // A group that is not found comes back as a null pointer, which callers must test for.
    co_return row ? TaskGroupEntity::fromData(*row) : nullptr;
}

QCoro::Task<std::int64_t> DBRepositoryImpl::deleteTaskEntityList(TaskList tasks) {
    QStringList taskIds;
    for (const TaskPtr& task : tasks) {
        // The ids are gathered before the delete starts, so one task without an id fails the call
        // with nothing deleted.
        if (!task->taskId) throw RecordError(QStringLiteral("task without taskId"));
        taskIds << *task->taskId;
    }
    QCoro::Task<std::int64_t> deleting = datasource_->deleteTasks(std::move(taskIds));
    co_return co_await std::move(deleting);
}

QCoro::Task<TaskList> DBRepositoryImpl::getTasks() {
    QCoro::Task<std::vector<TaskData>> reading = datasource_->getTasks();
    co_return tasksOf(co_await std::move(reading));
}

QCoro::Task<TaskList> DBRepositoryImpl::getAllNotDeleteTask() {
    QCoro::Task<std::vector<TaskData>> reading = datasource_->getAllNotDeleteTask();
    co_return tasksOf(co_await std::move(reading));
}

QCoro::Task<TaskGroupList> DBRepositoryImpl::getAllNotDeletedTaskGroup() {
    QCoro::Task<std::vector<TaskGroupData>> reading = datasource_->getAllNotDeletedTaskGroup();
    co_return groupsOf(co_await std::move(reading));
}

}  // namespace iw::calendar
