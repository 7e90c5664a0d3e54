/*
 * Orders task lists by three-way comparisons in which the manual sort number counts first,
 * ascending, and the later sort time wins a tie.
 */
#include "calendar/common/sort_utils.h"

#include "calendar/common/time_utils.h"

#include <algorithm>

namespace iw::calendar {
namespace {

int ascending(std::int64_t a, std::int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int taskSort(const TaskEntity& a, const TaskEntity& b) {
    if (const int bySort = ascending(a.sort, b.sort)) return bySort;
    return ascending(b.sortTime, a.sortTime);
}

int taskCompletedSort(const TaskEntity& a, const TaskEntity& b) {
    if (const int bySort = ascending(a.sortCompleted, b.sortCompleted)) return bySort;
    return ascending(b.sortTime, a.sortTime);
}

int comparePlanningTask(const TaskEntity& a, const TaskEntity& b) {
    // The due day comes before everything else, and times on the same local day count as equal.
    if (const int byDay = ascending(compareTimeDay(a.dueTimeOrZero(), b.dueTimeOrZero()), 0)) return byDay;
    if (const int bySort = ascending(a.plannedSort, b.plannedSort)) return bySort;
    return ascending(b.plannedSortTime, a.plannedSortTime);
}

void sortTasks(TaskList& list, int (*compare)(const TaskEntity&, const TaskEntity&)) {
    // Stable, so tasks that compare equal keep the order they had.
    std::stable_sort(list.begin(), list.end(), [compare](const TaskPtr& a, const TaskPtr& b) { return compare(*a, *b) < 0; });
}

}  // namespace iw::calendar
