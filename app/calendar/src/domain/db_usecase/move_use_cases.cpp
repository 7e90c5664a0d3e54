/*
 * Moves tasks within a list, within a planned day, or into another group, then renumbers the
 * affected lists so that numbers match positions. The first two moves rearrange the caller's lists
 * directly and save as they go. The move between groups works on clones: it renumbers those, marks
 * the changed ones, and at the end copies them back into the caller's tasks and saves them.
 * Exceptions inside the guarded steps become failures with a prefix naming the kind of move.
 */
#include "calendar/domain/db_usecase/move_use_cases.h"

#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"
#include "calendar/domain/db_usecase/save_task.h"
#include "calendar/domain/db_usecase/task_order.h"
#include "plugin_note/injection.h"

#include <algorithm>

namespace iw::calendar {
namespace {

// Puts task in front of destination when isTop is set and behind it otherwise: with destination at
// index 2, the task lands at 2 or at 3. The task must already be out of the list, or it would be
// held twice.
void insertNextTo(TaskList& list, TaskPtr task, const TaskEntity& destination, bool isTop) {
    const qsizetype index = indexOfTask(list, destination) + (isTop ? 0 : 1);
    if (index < 0 || index > static_cast<qsizetype>(list.size()))
        throw IwError(QStringLiteral("index %1 is out of the list of %2").arg(index).arg(list.size()));
    list.insert(list.begin() + index, std::move(task));
}

bool isCompleted(const TaskEntity& task) { return task.status == statusCompleted; }

// The tasks of one list of the working copies, split and in plain number order.
struct ListParts {
    TaskList open;
    TaskList completed;
};

// The parts hold the same pointers as copies, so numbering a part changes the working copies. An
// empty groupId selects the tasks that have no list, and tasks neither open nor completed are left
// out. Equal numbers keep the order they have in copies.
ListParts partsOf(const TaskList& copies, const std::optional<QString>& groupId) {
    ListParts parts;
    for (const TaskPtr& copy : copies) {
        if (copy->taskListId != groupId) continue;
        if (copy->isOpen()) parts.open.push_back(copy);
        else if (isCompleted(*copy)) parts.completed.push_back(copy);
    }
    std::stable_sort(parts.open.begin(), parts.open.end(), [](const TaskPtr& a, const TaskPtr& b) { return a->sort < b->sort; });
    std::stable_sort(parts.completed.begin(), parts.completed.end(),
                     [](const TaskPtr& a, const TaskPtr& b) { return a->sortCompleted < b->sortCompleted; });
    return parts;
}

// Open tasks, then completed ones, each kind highest number first: each goes to the top of the
// receiving list in turn, so they arrive there in their old order.
TaskList processingOrder(const TaskList& tasks) {
    TaskList open, completed;
    for (const TaskPtr& task : tasks) {
        if (task->isOpen()) open.push_back(task);
        else if (isCompleted(*task)) completed.push_back(task);
    }
    sortTasks(open, &taskSort);
    sortTasks(completed, &taskCompletedSort);
    // Open tasks A, B, C numbered 0, 1, 2 are handled as C, B, A. Each goes to the front in turn,
    // which leaves A, B, C.
    std::reverse(open.begin(), open.end());
    std::reverse(completed.begin(), completed.end());
    open.insert(open.end(), completed.begin(), completed.end());
    return open;
}

}  // namespace

QCoro::Task<Either<bool>> MoveSortTaskUseCase::call(MoveSortTaskParams params) {
    const TaskPtr& src = params.srcTask;
    const TaskPtr& dest = params.destTask;
    if (src->sameTask(*dest)) co_return Either<bool>::value(false);
    // These refer to the caller's own lists, so the caller sees the rearrangement even when a
    // later step fails.
    TaskList& open = *params.uncompletedTaskList;
    TaskList& completed = *params.completedTaskList;
    // Each branch sets the prefix before its first step, so the handler can tell which kind of
    // move failed.
    QString prefix;
    try {
        if (params.isPlanned) {
            prefix = QStringLiteral("sortPlannerTask failed:");
            removeTask(open, *src);
            insertNextTo(open, src, *dest, params.isTop);
            QCoro::Task<> planning = _sortPlannerTasks(open, repository_);
            co_await std::move(planning);
        } else if (dest->isOpen()) {
            prefix = QStringLiteral("moveToUncompleted failed:");
            if (!src->isOpen()) {
                removeTask(completed, *src);
                src->status = statusNeedsAction;
                src->lastModified = nowMillis();
                // The reopened task is saved on its own because renumbering writes a task only if
                // its number changes. If its old sort already equals its new position, the new
                // status would otherwise not be stored.
                QCoro::Task<> reopening = saveTask(repository_, src);
                co_await std::move(reopening);
                // Numbers 0, 1, 2 without the middle task become 0, 1, so just the last task is
                // written.
                QCoro::Task<> closingGap = _sortCompletedTasks(completed, repository_);
                co_await std::move(closingGap);
            } else {
                removeTask(open, *src);
            }
            insertNextTo(open, src, *dest, params.isTop);
            QCoro::Task<> renumbering = _sortUncompletedTasks(open, repository_);
            co_await std::move(renumbering);
        } else {
            prefix = QStringLiteral("moveToCompleted failed:");
            if (src->isOpen()) {
                removeTask(open, *src);
                const std::int64_t now = nowMillis();
                src->status = statusCompleted;
                src->completedTime = now;
                src->lastModified = now;
                QCoro::Task<> completing = saveTask(repository_, src);
                co_await std::move(completing);
                QCoro::Task<> closingGap = _sortUncompletedTasks(open, repository_);
                co_await std::move(closingGap);
            } else {
                // A move within the completed tasks leaves the status alone, and the single
                // renumbering below covers both the gap and the new place.
                removeTask(completed, *src);
            }
            insertNextTo(completed, src, *dest, params.isTop);
            QCoro::Task<> renumbering = _sortCompletedTasks(completed, repository_);
            co_await std::move(renumbering);
        }
    } catch (...) {
        co_return Either<bool>::failure(failureOf(prefix, std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

MoveSortPlanTaskUseCase::MoveSortPlanTaskUseCase() : dbRepository(note::injection::locator().find<DBRepository>()) {}

QCoro::Task<Either<bool>> MoveSortPlanTaskUseCase::call(MoveSortPlanTaskParams params) {
    const TaskPtr& src = params.srcTask;
    const TaskPtr& dest = params.destTask;
    try {
        const std::int64_t destDue = dest->dueTimeOrZero();
        // Planned tasks can be reordered only within one day, and both need a positive due time.
        // Otherwise the result is false and nothing has been changed.
        if (src->dueTimeOrZero() <= 0 || destDue <= 0 || compareTimeDay(src->dueTimeOrZero(), destDue) != 0)
            co_return Either<bool>::value(false);
        TaskList& section = *params.planTaskList;
        TaskList day;
        for (const TaskPtr& task : section)
            if (compareTimeDay(task->dueTimeOrZero(), destDue) == 0) day.push_back(task);
        sortTasks(day, &comparePlanningTask);
        removeTask(section, *src);
        // The day list was filled from the section before the removal, so the task has to be taken
        // out of both.
        removeTask(day, *src);
        insertNextTo(day, src, *dest, params.isTop);
        QCoro::Task<> numberingDay = _sortPlannerTasks(day, dbRepository);
        co_await std::move(numberingDay);
        // The day is numbered from 0 before the whole section is sorted and numbered again, so the
        // second pass sets the final numbers. Day tasks that end up at section positions 3 to 5
        // hold 0 to 2 in between.
        section.push_back(src);
        sortTasks(section, &comparePlanningTask);
        QCoro::Task<> numberingSection = _sortPlannerTasks(section, dbRepository);
        co_await std::move(numberingSection);
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("sortPlannerTask failed:"), std::current_exception()));
    }
    co_return Either<bool>::value(true);
}

QCoro::Task<Either<bool>> MoveTaskUseCase::call(MoveTaskParams params) {
    // Working on clones keeps the caller's task objects unchanged if a step in the loop below
    // throws.
    TaskList copies;
    copies.reserve(params.allTaskList->size());
    for (const TaskPtr& task : *params.allTaskList) copies.push_back(task->clone());
    const std::optional<QString> destGroupId = params.destTaskGroup->taskListId;
    const TaskPtr& destTask = params.destTask;
    try {
        for (const TaskPtr& moving : processingOrder(params.srcTasks)) {
            const qsizetype found = indexOfTask(copies, *moving);
            if (found < 0) continue;
            const TaskPtr copy = copies[static_cast<std::size_t>(found)];
            // Both splits are taken before the copy changes group, so it is still found under its
            // old one. They are made anew for each moving task and so reflect the numbers and
            // places given to the tasks before it.
            ListParts source = partsOf(copies, copy->taskListId);
            ListParts destination = partsOf(copies, destGroupId);
            copy->taskListId = destGroupId;
            const std::int64_t now = nowMillis();
            if (!destTask) {
                TaskList& from = copy->isOpen() ? source.open : source.completed;
                TaskList& to = copy->isOpen() ? destination.open : destination.completed;
                // The status stays as it is when there is no target task, so the same kind of list
                // is used on both sides, along with the numbering function for that kind.
                const auto renumber = copy->isOpen() ? &_sortUncompletedTasksNoSave : &_sortCompletedTasksNoSave;
                removeTask(from, *copy);
                to.insert(to.begin(), copy);
                renumber(from);
                renumber(to);
            } else if (destTask->isOpen()) {
                if (copy->isOpen()) {
                    removeTask(source.open, *copy);
                    // If the move stays within one group, the destination part holds the copy too,
                    // and it must be out before it is inserted at its new place.
                    removeTask(destination.open, *copy);
                    _sortUncompletedTasksNoSave(source.open);
                } else {
                    removeTask(source.completed, *copy);
                    copy->status = statusNeedsAction;
                    copy->lastModified = now;
                    QCoro::Task<> reopening = saveTask(repository_, copy);
                    co_await std::move(reopening);
                    QCoro::Task<> closingGap = _sortCompletedTasks(source.completed, repository_);
                    co_await std::move(closingGap);
                }
                insertNextTo(destination.open, copy, *destTask, params.isTop);
                // For a move within one group this pass runs over the same tasks as the one on the
                // source, and its numbers are the ones that stay.
                _sortUncompletedTasksNoSave(destination.open);
            } else {
                if (copy->isOpen()) {
                    removeTask(source.open, *copy);
                    copy->status = statusCompleted;
                    copy->completedTime = now;
                    copy->lastModified = now;
                    QCoro::Task<> completing = saveTask(repository_, copy);
                    co_await std::move(completing);
                    _sortUncompletedTasksNoSave(source.open);
                } else {
                    removeTask(source.completed, *copy);
                    removeTask(destination.completed, *copy);
                    _sortCompletedTasksNoSave(source.completed);
                }
                insertNextTo(destination.completed, copy, *destTask, params.isTop);
                _sortCompletedTasksNoSave(destination.completed);
            }
            copy->lastModified = now;
            // Renumbering marks just the tasks whose number changed. The moved task is marked
            // regardless, since its group may have changed while its number stayed the same.
            copy->isDataChange = true;
        }
    } catch (...) {
        co_return Either<bool>::failure(failureOf(QStringLiteral("MoveTaskUseCase error:"), std::current_exception()));
    }
    // Errors of the write-back reach the caller as a failed call.
    for (const TaskPtr& copy : copies) {
        if (!copy->isDataChange) continue;
        // The position is looked up again because the caller's list may have changed while a save
        // was awaited. A task that is gone from it is skipped.
        const qsizetype held = indexOfTask(*params.allTaskList, *copy);
        if (held < 0) continue;
        const TaskPtr task = (*params.allTaskList)[static_cast<std::size_t>(held)];
        task->copyFromOther(*copy);
        QCoro::Task<> saving = saveTask(repository_, task);
        co_await std::move(saving);
    }
    co_return Either<bool>::value(true);
}

}  // namespace iw::calendar
