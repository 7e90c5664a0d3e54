#pragma once
// The local use cases that create, edit, complete, reopen and delete tasks. They change the
// records in memory and in the local database and keep the order numbers consistent; nothing
// goes to the cloud (the next sync sees lastModified, isDeleted and hasSync). Every write is
// awaited in the order issued, and the first failing one ends the call with the use case's
// failure (the message prefix followed directly by the error's text). The lists are the
// caller's own: the use cases reorder them and change their tasks in place. UI thread only.

#include "calendar/common/use_case.h"
#include "calendar/domain/db_repository.h"

#include <QDateTime>

namespace iw::calendar {

using SharedTaskList = std::shared_ptr<TaskList>;

struct InsertLocalTaskParams {
    TaskPtr taskEntity;
    SharedTaskList taskList;     // the tasks of the list the new task joins
    SharedTaskList allTaskList;  // every task of the to-do state
};

struct UpdateTaskParams {
    TaskPtr newTaskEntity;  // the edited copy
    TaskPtr oldTaskEntity;  // the task as the to-do state holds it
    SharedTaskList allTaskList;
};

struct UpdateTaskTitleParams {
    TaskPtr newTaskEntity;
    TaskPtr oldTaskEntity;
};

struct UpdateTaskDueTimeParams {
    TaskList taskList;
    std::optional<QDateTime> dueDate;  // none clears the due date
    SharedTaskList allTaskList;
};

struct UpdateTaskStatusParams {
    TaskPtr taskEntity;  // a copy that already carries its new status
    SharedTaskList uncompletedTaskList;
    SharedTaskList completedTaskList;
};

struct DeleteTaskParams {
    TaskList taskList;
};

// Opens its list at the top (sort 0, the others shifted down) and, with a due time, its day at
// the top of its planned section; then inserts it. Answers "succes".
class InsertLocalTaskUseCase final : public UseCase<QString, InsertLocalTaskParams> {
public:
    explicit InsertLocalTaskUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<QString>> call(InsertLocalTaskParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

// Writes a changed due time and a changed title; every field of the edited copy is stored when
// the title changed.
class UpdateTaskTitleUseCase final : public UseCase<bool, UpdateTaskTitleParams> {
public:
    explicit UpdateTaskTitleUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(UpdateTaskTitleParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

// Saves every task whose due time changes; the planned section is renumbered (the task at the
// top of its new day) only when the day changes.
class UpdateTaskDueTimeUseCase final : public UseCase<bool, UpdateTaskDueTimeParams> {
public:
    explicit UpdateTaskDueTimeUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(UpdateTaskDueTimeParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

class UpdateTaskUseCase final : public UseCase<bool, UpdateTaskParams> {
public:
    explicit UpdateTaskUseCase(std::shared_ptr<DBRepository> repository)
        : _updateTaskDueTimeUseCase(repository), _updateTaskTitleUseCase(repository) {}
    QCoro::Task<Either<bool>> call(UpdateTaskParams params) override;

private:
    UpdateTaskDueTimeUseCase _updateTaskDueTimeUseCase;
    UpdateTaskTitleUseCase _updateTaskTitleUseCase;
};

// Completes (to the top of the completed list) or reopens (at its own sort, else at the end)
// and renumbers both lists.
class UpdateTaskStatusUseCase final : public UseCase<bool, UpdateTaskStatusParams> {
public:
    explicit UpdateTaskStatusUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(UpdateTaskStatusParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

// Every task becomes a deletion mark (isDeleted, a new lastModified), also one never stored as
// synced: the server may hold it though the answer of its insert was lost, and only the next
// sync can tell (it deletes it there, or just drops the mark when the server has no such task).
class DeleteTaskUseCase final : public UseCase<bool, DeleteTaskParams> {
public:
    explicit DeleteTaskUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(DeleteTaskParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

}  // namespace iw::calendar
