/*
 * Carries out task edits against the local store: insert, title, due time, status and soft delete.
 * The operations change shared TaskPtr objects, save them through repository_ and turn a thrown
 * exception into a failed Either. Two orders are kept apart: sort is the place in a task list,
 * plannedSort the place in the section of a due time. UpdateTaskUseCase is built from the due time
 * step and then the title step, and stops at the first failure. Lists arrive as pointers, so
 * callers see the reordering directly.
 */
#include "calendar/domain/db_usecase/task_use_cases.h"

#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/save_task.h"
#include "calendar/domain/db_usecase/task_order.h"

namespace iw::calendar {
namespace {

// The new task first in the section of its due time, which is renumbered and saved.
QCoro::Task<> openItsDay(TaskPtr task, TaskList allTasks, std::shared_ptr<DBRepository> repository) {
    TaskList section = _getPlannerTaskList(task->dueTimeOrZero(), allTasks);
    task->plannedSort = 0;
    task->plannedSortTime = nowMillis();
    section.insert(section.begin(), task);
    // Inserting at the front only sets the starting order; comparePlanningTask decides the final
    // place, so the planned fields are filled in before this sort.
    sortTasks(section, &comparePlanningTask);
    QCoro::Task<> saving = _sortPlannerTasks(std::move(section), std::move(repository));
    co_await std::move(saving);
}

}  // namespace

// The new task gets sort 0 and the tasks already listed are renumbered from 1, so three existing
// tasks become 1, 2 and 3 behind it. The shifted list is saved before the new row is added.
QCoro::Task<Either<QString>> InsertLocalTaskUseCase::call(InsertLocalTaskParams params) {
    try {
        const TaskPtr& task = params.taskEntity;
        const std::int64_t now = nowMillis();
        task->sort = 0;
        task->sortTime = now;
        // A reference to the caller's own list: the sort below reorders what the caller holds.
        TaskList& list = *params.taskList;
        sortTasks(list, &taskSort);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->sort = static_cast<std::int64_t>(i) + 1;
            list[i]->sortTime = now;
        }
        QCoro::Task<> shifting = repository_->updateTaskList(list);
        co_await std::move(shifting);
        // A due time of 0 means no date, and such a task joins no planner section. The section
        // work comes before addTasks so that the inserted row already carries its status and
        // planned fields.
        if (task->dueTimeOrZero() > 0) {
            task->status = statusNeedsAction;
            QCoro::Task<> planning = openItsDay(task, *params.allTaskList, repository_);
            co_await std::move(planning);
        }
        QCoro::Task<> inserting = repository_->addTasks({task});
        co_await std::move(inserting);
    } catch (...) {
        co_return Either<QString>::failure(failureOf({}, std::current_exception()));
    }
    co_return Either<QString>::value(QStringLiteral("succes"));
}

QCoro::Task<Either<bool>> UpdateTaskUseCase::call(UpdateTaskParams params) {
    const TaskPtr& edited = params.newTaskEntity;
    const TaskPtr& held = params.oldTaskEntity;
    const std::int64_t newDue = edited->dueTimeOrZero();
    if (held->dueTimeOrZero() != newDue) {
        // The due step gets the held task, not the edited one: it compares against the old due
        // time and would skip a task that already has the new one.
        UpdateTaskDueTimeParams due{{held}, std::nullopt, params.allTaskList};
        // With newDue at 0 dueDate stays empty, and the due step turns an empty date back into 0,
        // which clears the due time.
        if (newDue >= 1) due.dueDate = QDateTime::fromMSecsSinceEpoch(newDue);
        QCoro::Task<Either<bool>> dating = _updateTaskDueTimeUseCase.call(std::move(due));
        const Either<bool> dated = co_await std::move(dating);
        if (dated.isFailure()) co_return Either<bool>::failure(Failure{QStringLiteral("updateTime failed:") + dated.failureRef().message});
        held->dueTime = newDue;
        // The title step saves the edited copy whole: it carries what the due step stored.
        edited->dueTime = held->dueTime;
        edited->plannedSort = held->plannedSort;
        edited->plannedSortTime = held->plannedSortTime;
    }
    // An unchanged title ends the call here, so a pure date change is not saved a second time.
    if (held->title == edited->title) co_return Either<bool>::value(true);
    QCoro::Task<Either<bool>> titling = _updateTaskTitleUseCase.call({edited, held});
    co_return co_await std::move(titling);
}

// Saves the edited copy and only then takes its title over into the held task. If the save throws,
// the held task still shows the old title.
QCoro::Task<Either<bool>> UpdateTaskTitleUseCase::call(UpdateTaskTitleParams params) {
    try {
        params.newTaskEntity->lastModified = nowMillis();
        QCoro::Task<> saving = saveTask(repository_, params.newTaskEntity);
        co_await std::move(saving);
        params.oldTaskEntity->title = params.newTaskEntity->title;
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("UpdateTaskTitleUseCase failed:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

// Gives all listed tasks the same due time. Each change is made on a clone and copied back once
// its save has returned, so a throw leaves the current task untouched, while tasks handled earlier
// in the loop keep their new time.
QCoro::Task<Either<bool>> UpdateTaskDueTimeUseCase::call(UpdateTaskDueTimeParams params) {
    try {
        if (params.taskList.empty()) co_return Either<bool>::value(true);
        const std::int64_t t = params.dueDate ? params.dueDate->toMSecsSinceEpoch() : 0;
        TaskList section = _getPlannerTaskList(t, *params.allTaskList);
        sortTasks(section, &comparePlanningTask);
        for (const TaskPtr& task : params.taskList) {
            const std::int64_t due = task->dueTimeOrZero();
            // A task that already has this due time is neither saved nor given a new lastModified.
            if (due == t) continue;
            const TaskPtr copy = task->clone();
            copy->dueTime = t;
            copy->lastModified = nowMillis();
            // Only a dated task whose old and new times differ for compareTimeDay moves to a new
            // place. Otherwise, as when the date is cleared (t is 0), the time is saved and the
            // planned fields stay as they were.
            if (t > 0 && compareTimeDay(due, t) != 0) {
                copy->plannedSortTime = nowMillis();
                copy->plannedSort = 0;
                // The section is kept across the loop: when two tasks move in one call, the second
                // is sorted into a section that already holds the first.
                section.insert(section.begin(), copy);
                sortTasks(section, &comparePlanningTask);
                QCoro::Task<> planning = _sortPlannerTasks(section, repository_);
                co_await std::move(planning);
            }
            QCoro::Task<> saving = saveTask(repository_, copy);
            co_await std::move(saving);
            task->dueTime = t;
            task->plannedSort = copy->plannedSort;
            task->plannedSortTime = copy->plannedSortTime;
        }
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("UpdateTaskDueTimeUseCase error:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

// Saves the changed task, then moves its entry between the two lists. The direction follows from
// the list that holds it, not from the status value: found in the open list it goes to completed,
// otherwise it is reopened.
QCoro::Task<Either<bool>> UpdateTaskStatusUseCase::call(UpdateTaskStatusParams params) {
    try {
        const TaskPtr& changed = params.taskEntity;
        const std::int64_t now = nowMillis();
        changed->completedTime = now;
        changed->lastModified = now;
        QCoro::Task<> saving = saveTask(repository_, changed);
        co_await std::move(saving);

        TaskList& open = *params.uncompletedTaskList;
        TaskList& completed = *params.completedTaskList;
        const auto takeOver = [&](const TaskPtr& listed) {
            listed->status = changed->status;
            listed->completedTime = changed->completedTime;
            listed->lastModified = changed->lastModified;
        };
        if (const qsizetype index = indexOfTask(open, *changed); index >= 0) {
            // The pointer is copied before the erase, because a reference into the vector would no
            // longer be valid after it.
            const TaskPtr listed = open[static_cast<std::size_t>(index)];
            open.erase(open.begin() + index);
            takeOver(listed);
            completed.insert(completed.begin(), listed);
        } else {
            const qsizetype found = indexOfTask(completed, *changed);
            // Caught below and returned as a failure. The changed task has already been saved by
            // then.
            if (found < 0) throw IwError(QStringLiteral("the task is in neither list"));
            const TaskPtr listed = completed[static_cast<std::size_t>(found)];
            completed.erase(completed.begin() + found);
            takeOver(listed);
            // A reopened task returns to its old place if the list still reaches that far: sort 2
            // with five open tasks inserts at index 2, sort 7 appends at the end.
            const auto at = listed->sort < static_cast<std::int64_t>(open.size()) ? open.begin() + listed->sort : open.end();
            open.insert(at, listed);
            QCoro::Task<> reopening = _sortUncompletedTasks(open, repository_);
            co_await std::move(reopening);
        }
        // Needed in both directions, since the completed list has either gained or lost an entry.
        QCoro::Task<> renumbering = _sortCompletedTasks(completed, repository_);
        co_await std::move(renumbering);
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("UpdateTaskStatusUseCase error:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

// Marks tasks as deleted and saves them; no row is removed here. The first throw ends the loop,
// and tasks before it stay marked. An empty list succeeds.
QCoro::Task<Either<bool>> DeleteTaskUseCase::call(DeleteTaskParams params) {
    try {
        for (const TaskPtr& task : params.taskList) {
            task->isDeleted = true;
            task->lastModified = nowMillis();
            QCoro::Task<> marking = saveTask(repository_, task);
            co_await std::move(marking);
        }
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("DeleteTaskUseCase failed:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

}  // namespace iw::calendar
