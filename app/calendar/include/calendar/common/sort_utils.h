#pragma once
// The comparators of task lists: negative when a comes first, 0 when they tie. A more recent
// time stamp wins a tie of numbers.

#include "calendar/domain/task_entity.h"

namespace iw::calendar {

// sort ascending, then sortTime descending.
int taskSort(const TaskEntity& a, const TaskEntity& b);
// sortCompleted ascending, then sortTime descending.
int taskCompletedSort(const TaskEntity& a, const TaskEntity& b);
// Due day ascending (compareTimeDay, none as 0), then plannedSort ascending, then
// plannedSortTime descending.
int comparePlanningTask(const TaskEntity& a, const TaskEntity& b);

// A stable sort of the list by one of the comparators.
void sortTasks(TaskList& list, int (*compare)(const TaskEntity&, const TaskEntity&));

}  // namespace iw::calendar
