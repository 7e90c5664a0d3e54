/*
 * Brings task numbers in line with list positions for open, completed and planned order, changing
 * the task objects in place. Only tasks whose number was off are stamped and passed on. The saving
 * functions hand those to the repository, while the NoSave ones set isDataChange and leave the
 * writing to the caller.
 */
#include "calendar/domain/db_usecase/task_order.h"

#include "calendar/common/time_utils.h"

namespace iw::calendar {
namespace {

// The tasks whose number (read by field) differs from their position, after restamp ran on
// each of them with now.
template <class Restamp>
TaskList renumber(const TaskList& tasks, std::int64_t TaskEntity::*number, Restamp restamp) {
    const std::int64_t now = nowMillis();
    TaskList changed;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        TaskEntity& task = *tasks[i];
        // Numbers 0, 2, 3 become 0, 1, 2: the first task is skipped, and the other two are stamped
        // and returned.
        if (task.*number == static_cast<std::int64_t>(i)) continue;
        task.*number = static_cast<std::int64_t>(i);
        restamp(task, now);
        changed.push_back(tasks[i]);
    }
    return changed;
}

void restampOpen(TaskEntity& task, std::int64_t now) {
    task.sortTime = now;
    task.lastModified = now;
    // An open task must not keep a completion time, so a reopened task loses it when it is
    // renumbered.
    task.completedTime = 0;
}

void restampCompleted(TaskEntity& task, std::int64_t now) {
    task.sortTime = now;
    task.lastModified = now;
}

void markChanged(const TaskList& tasks) {
    for (const TaskPtr& task : tasks) task->isDataChange = true;
}

}  // namespace

// The section is chosen by t, with overdue tried first, then today, then upcoming. If none applies
// the result is empty. Tasks with a due time below 1 are left out.
TaskList _getPlannerTaskList(std::int64_t t, const TaskList& tasks) {
    bool (*inSection)(std::int64_t) = nullptr;
    if (isOverdueTime(t)) inSection = &isOverdueTime;
    else if (isToday(t)) inSection = &isToday;
    else if (isUpcomingTime(t)) inSection = &isUpcomingTime;
    TaskList section;
    if (!inSection) return section;
    for (const TaskPtr& task : tasks)
        if (task->dueTimeOrZero() >= 1 && inSection(task->dueTimeOrZero())) section.push_back(task);
    return section;
}

QCoro::Task<> _sortPlannerTasks(TaskList tasks, std::shared_ptr<DBRepository> repository) {
    // Planned order has its own time field, so lastModified stays untouched here, unlike in the
    // other two orders.
    const TaskList changed = renumber(tasks, &TaskEntity::plannedSort, [](TaskEntity& task, std::int64_t now) {
        task.plannedSortTime = now;
    });
    if (changed.empty()) co_return;
    QCoro::Task<> saving = repository->updateTaskList(changed);
    co_await std::move(saving);
}

QCoro::Task<> _sortUncompletedTasks(TaskList tasks, std::shared_ptr<DBRepository> repository) {
    // The numbers are set in memory before the save begins, so the tasks keep them even if the
    // save throws.
    QCoro::Task<> saving = repository->updateTaskList(renumber(tasks, &TaskEntity::sort, &restampOpen));
    co_await std::move(saving);
}

QCoro::Task<> _sortCompletedTasks(TaskList tasks, std::shared_ptr<DBRepository> repository) {
    QCoro::Task<> saving = repository->updateTaskList(renumber(tasks, &TaskEntity::sortCompleted, &restampCompleted));
    co_await std::move(saving);
}

void _sortUncompletedTasksNoSave(const TaskList& tasks) { markChanged(renumber(tasks, &TaskEntity::sort, &restampOpen)); }
void _sortCompletedTasksNoSave(const TaskList& tasks) {
    markChanged(renumber(tasks, &TaskEntity::sortCompleted, &restampCompleted));
}

}  // namespace iw::calendar
