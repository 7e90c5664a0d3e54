#pragma once
// The use cases behind drag and drop: reordering inside a list (which may complete or reopen the
// task), reordering inside one day of a planned section, and moving tasks into another group.
// "Next to the destination" is the destination's index in the receiving list once the dragged
// task has left it, plus 1 when the drop landed on its lower half; a destination missing from
// the list gives index -1, so a drop below it goes to the top and one above it fails. Every
// write is awaited in order; the first failure ends the call with the use case's failure.

#include "calendar/common/use_case.h"
#include "calendar/domain/db_usecase/task_use_cases.h"

namespace iw::calendar {

struct MoveSortTaskParams {
    TaskPtr srcTask;
    TaskPtr destTask;
    bool isTop = false;
    SharedTaskList uncompletedTaskList;  // in sort order
    SharedTaskList completedTaskList;    // in sortCompleted order
    bool isPlanned = false;
};

struct MoveSortPlanTaskParams {
    TaskPtr srcTask;
    TaskPtr destTask;
    bool isTop = false;
    SharedTaskList planTaskList;  // the section both lie in, in comparePlanningTask order
};

struct MoveTaskParams {
    TaskList srcTasks;
    SharedTaskList allTaskList;
    TaskGroupPtr destTaskGroup;  // without taskListId: the inbox
    TaskPtr destTask;            // null for a move onto a group
    bool isTop = false;
};

// False when both are the same task; true after the reorder.
class MoveSortTaskUseCase final : public UseCase<bool, MoveSortTaskParams> {
public:
    explicit MoveSortTaskUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(MoveSortTaskParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

// False when the two are not due on the same day; true after the day and then the whole
// section were renumbered. lastModified is not touched.
class MoveSortPlanTaskUseCase final : public UseCase<bool, MoveSortPlanTaskParams> {
public:
    // The repository registered in the to-do locator.
    MoveSortPlanTaskUseCase();
    QCoro::Task<Either<bool>> call(MoveSortPlanTaskParams params) override;

    std::shared_ptr<DBRepository> dbRepository;
};

// Moves the tasks (the lowest in its list first, open ones before completed ones) to the top of
// the receiving group, or next to the destination task, completing or reopening them to match
// it. Works on copies; the tasks of allTaskList take over the changed copies and are saved.
class MoveTaskUseCase final : public UseCase<bool, MoveTaskParams> {
public:
    explicit MoveTaskUseCase(std::shared_ptr<DBRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Either<bool>> call(MoveTaskParams params) override;

private:
    std::shared_ptr<DBRepository> repository_;
};

}  // namespace iw::calendar
