#pragma once
// The renumbering routines of task lists and the planned sections of a due time. A routine
// reads now once, walks the list by position and changes only the tasks whose number differs
// from their position, stamping each with that now; a task already in place is left exactly as
// it was. The saving routines write the changed tasks one after the other and complete after
// the last write; the first failing write fails them.

#include "calendar/domain/db_repository.h"

namespace iw::calendar {

// The tasks of the list (in its order) that lie in the planned section of t: overdue, today or
// upcoming; none when t lies in no section (0 or below).
TaskList _getPlannerTaskList(std::int64_t t, const TaskList& tasks);

// plannedSort = position, plannedSortTime = now; lastModified untouched. Saves nothing when no
// task changed.
QCoro::Task<> _sortPlannerTasks(TaskList tasks, std::shared_ptr<DBRepository> repository);
// sort = position, sortTime = lastModified = now, completedTime = 0; saves the changed tasks
// (an empty list when none changed).
QCoro::Task<> _sortUncompletedTasks(TaskList tasks, std::shared_ptr<DBRepository> repository);
// sortCompleted = position, sortTime = lastModified = now; saves as above.
QCoro::Task<> _sortCompletedTasks(TaskList tasks, std::shared_ptr<DBRepository> repository);
// As their saving twins, marking each changed task isDataChange instead of saving.
void _sortUncompletedTasksNoSave(const TaskList& tasks);
void _sortCompletedTasksNoSave(const TaskList& tasks);

}  // namespace iw::calendar
