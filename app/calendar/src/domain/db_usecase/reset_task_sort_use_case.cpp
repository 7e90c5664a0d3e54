/*
 * Numbers the local tasks from 0 in each list, then shifts them up to keep free the numbers that
 * arriving tasks already hold. Lists are the open and completed tasks without a group, those of
 * each group, and three planned sections. The numbering has to come first, because the shifting
 * pass relies on numbers that equal positions. All changes are made on the task objects and
 * nothing is stored here; shifted tasks are recognised by hasChange, as the response carries no
 * data.
 */
#include "calendar/domain/db_usecase/reset_task_sort_use_case.h"

#include "calendar/common/sort_utils.h"
#include "calendar/common/time_utils.h"

#include <QHash>
#include <QSet>

#include <map>

namespace iw::calendar {
namespace {

using Numbers = QSet<std::int64_t>;

// One local list, the field it is numbered by and the numbers arriving tasks hold in it.
struct NumberedList {
    TaskList tasks;
    // Member pointers let the same two passes work on sort, sortCompleted and plannedSort, each
    // with the time field that belongs to it.
    std::int64_t TaskEntity::*number;
    std::int64_t TaskEntity::*stamp;
    Numbers registered;
};

// Writes plain positions without a time stamp or hasChange, so this numbering alone does not
// report a task as changed.
void numberByPosition(const TaskList& tasks, std::int64_t TaskEntity::*number) {
    for (std::size_t i = 0; i < tasks.size(); ++i) (*tasks[i]).*number = static_cast<std::int64_t>(i);
}

TaskList sorted(TaskList tasks, int (*compare)(const TaskEntity&, const TaskEntity&)) {
    sortTasks(tasks, compare);
    return tasks;
}

// Registered numbers only ever grow over the arriving tasks, so one pass over all of them moves
// every task exactly as a pass after each arriving task would.
void insertionPass(NumberedList& list, std::int64_t now) {
    if (list.registered.isEmpty()) return;
    std::int64_t counter = 0;
    bool shifted = false;
    for (const TaskPtr& task : list.tasks) {
        // With tasks at 0, 1, 2 and number 1 registered, the first task stays at 0, the second
        // skips to 2 and the third gets 3. From the first collision on, each task is rewritten. A
        // registered 5 would move none of the three, as the counter never reaches it while a task
        // is waiting.
        while (list.registered.contains(counter)) {
            shifted = true;
            ++counter;
        }
        if (shifted) {
            (*task).*list.number = counter;
            (*task).*list.stamp = now;
            task->hasChange = true;
        }
        ++counter;
    }
}

}  // namespace

QCoro::Task<Either<ResetTaskSortResponse>> ResetTaskSortUseCase::call(ResetTaskSortParams params) {
    NumberedList openInbox{{}, &TaskEntity::sort, &TaskEntity::sortTime, {}};
    NumberedList completedInbox{{}, &TaskEntity::sortCompleted, &TaskEntity::sortTime, {}};
    // Ordered by group id so every run walks the groups alike.
    std::map<QString, NumberedList> openByGroup;
    std::map<QString, NumberedList> completedByGroup;
    TaskList plannedCandidates;

    for (const TaskPtr& task : params.localTaskData) {
        // A task whose deleted flag is not set at all counts as present.
        if (task->isDeleted.value_or(false)) continue;
        if (task->isOpen()) {
            // An open task can sit in a planned section and in its own list at once, because the
            // two use different number fields.
            if (task->dueTimeOrZero() != 0) plannedCandidates.push_back(task);
            if (!task->taskListId) openInbox.tasks.push_back(task);
            else openByGroup.try_emplace(*task->taskListId, NumberedList{{}, &TaskEntity::sort, &TaskEntity::sortTime, {}})
                     .first->second.tasks.push_back(task);
        } else if (!task->taskListId) {
            completedInbox.tasks.push_back(task);
        } else {
            // The list is created with the group's first task, and later tasks are added to the
            // one that exists. The status is not tested beyond not being open.
            completedByGroup
                .try_emplace(*task->taskListId, NumberedList{{}, &TaskEntity::sortCompleted, &TaskEntity::sortTime, {}})
                .first->second.tasks.push_back(task);
        }
    }

    sortTasks(openInbox.tasks, &taskSort);
    sortTasks(completedInbox.tasks, &taskCompletedSort);
    for (auto& [group, list] : openByGroup) sortTasks(list.tasks, &taskSort);
    for (auto& [group, list] : completedByGroup) sortTasks(list.tasks, &taskCompletedSort);
    sortTasks(plannedCandidates, &comparePlanningTask);

    // Picks the candidates whose due time meets the rule. Negative due times got past the test for
    // zero above and are dropped here.
    const auto section = [&](bool (*rule)(std::int64_t)) {
        TaskList tasks;
        for (const TaskPtr& task : plannedCandidates)
            if (task->dueTimeOrZero() >= 1 && rule(task->dueTimeOrZero())) tasks.push_back(task);
        return NumberedList{sorted(std::move(tasks), &comparePlanningTask), &TaskEntity::plannedSort,
                            &TaskEntity::plannedSortTime, {}};
    };
    numberByPosition(openInbox.tasks, openInbox.number);
    numberByPosition(completedInbox.tasks, completedInbox.number);
    NumberedList today = section(&isToday);
    NumberedList upcoming = section(&isUpcomingTime);
    NumberedList overdue = section(&isOverdueTime);
    for (NumberedList* planned : {&today, &upcoming, &overdue}) numberByPosition(planned->tasks, planned->number);
    for (auto& [group, list] : openByGroup) numberByPosition(list.tasks, list.number);
    for (auto& [group, list] : completedByGroup) numberByPosition(list.tasks, list.number);

    // Without arriving tasks the plain positions stand, and no task is stamped or flagged.
    if (params.insertLocalTaskData.empty()) co_return Either<ResetTaskSortResponse>::value({});

    for (const TaskPtr& arriving : params.insertLocalTaskData) {
        if (arriving->isOpen()) {
            // An open arrival reserves its sort in its list and, if it has a due time, its
            // plannedSort in a section. Groups without local tasks have no entry and are passed
            // over, since nothing there could collide.
            if (!arriving->taskListId) openInbox.registered.insert(arriving->sort);
            else if (const auto found = openByGroup.find(*arriving->taskListId); found != openByGroup.end())
                found->second.registered.insert(arriving->sort);
            const std::int64_t due = arriving->dueTimeOrZero();
            if (due > 0) {
                // The rules are tried in turn and the first match wins, so an arrival reserves a
                // number in at most one section.
                if (isOverdueTime(due)) overdue.registered.insert(arriving->plannedSort);
                else if (isToday(due)) today.registered.insert(arriving->plannedSort);
                else if (isUpcomingTime(due)) upcoming.registered.insert(arriving->plannedSort);
            }
        } else if (!arriving->taskListId) {
            completedInbox.registered.insert(arriving->sortCompleted);
        } else if (const auto found = completedByGroup.find(*arriving->taskListId); found != completedByGroup.end()) {
            found->second.registered.insert(arriving->sortCompleted);
        }
    }

    // All shifted tasks share this one time, whichever list they are in.
    const std::int64_t now = nowMillis();
    for (NumberedList* list : {&openInbox, &completedInbox, &overdue, &today, &upcoming}) insertionPass(*list, now);
    for (auto& [group, list] : openByGroup) insertionPass(list, now);
    for (auto& [group, list] : completedByGroup) insertionPass(list, now);
    co_return Either<ResetTaskSortResponse>::value({});
}

}  // namespace iw::calendar
