#pragma once
// The local use cases that create, rename and delete groups. Nothing goes to the cloud here:
// the next sync sees taskListId, lastModified, isDeleted and hasSync. Every write is awaited;
// a failing one fails the call (DeleteTaskGroupUseCase with its failure, the others by
// raising). UI thread only.

#include "calendar/common/use_case.h"
#include "calendar/domain/db_usecase/task_use_cases.h"

namespace iw::calendar {

// The id of a group or task made on this computer: the lowercase hexadecimal MD5 of the UTF-8
// of the title followed by the time in milliseconds in decimal.
QString makeTodoId(const QString& title, std::int64_t millis);

struct InsertLocalTaskGroupParams {
    QString title;                // the wished title
    TaskGroupList taskGroupList;  // the sidebar's lists, the virtual ones included
};

struct UpdateLocalTaskGroupParams {
    TaskGroupPtr taskGroupEntity;
};

struct DeleteTaskGroupParams {
    TaskGroupPtr taskGroupEntity;
    TaskList taskList;  // the tasks among which the group's are looked for
};

// A new group whose title repeats none of the lists' ("Title", "Title(1)", ...).
class InsertLocalTaskGroupUseCase final : public UseCase<TaskGroupPtr, InsertLocalTaskGroupParams> {
public:
    explicit InsertLocalTaskGroupUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<TaskGroupPtr>> call(InsertLocalTaskGroupParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

class UpdateLocalTaskGroupUseCase final : public UseCase<bool, UpdateLocalTaskGroupParams> {
public:
    explicit UpdateLocalTaskGroupUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(UpdateLocalTaskGroupParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

// The group becomes a deletion mark and its tasks are deleted as DeleteTaskUseCase does, synced
// or not (a lost answer may have left it on the server: the next sync settles it).
class DeleteTaskGroupUseCase final : public UseCase<bool, DeleteTaskGroupParams> {
public:
    explicit DeleteTaskGroupUseCase(std::shared_ptr<DBRepository> repository)
        : repository_(repository), _deleteTaskUseCase(repository) {}
    QCoro::Task<Either<bool>> call(DeleteTaskGroupParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
    DeleteTaskUseCase _deleteTaskUseCase;
};

}  // namespace iw::calendar
