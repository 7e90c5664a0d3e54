/*
 * Empties the state of the single-group view in place, including the today, overdue and upcoming
 * lists, and sets the group type back to user.
 */
#include "calendar/app/states/task_group_state.h"

namespace iw::calendar {

void TaskGroupState::dispose() {
    taskList.clear();
    taskCompletedList.clear();
    moveGroupList.clear();
    taskRectKeys.clear();
    moveTask.setValue(nullptr);
    isFragmentChanged = false;
    taskGroupType = TaskGroupType::user;
    todayTaskList.clear();
    overdueTaskList.clear();
    upcomingTaskList.clear();
    planTitleList.clear();
}

}  // namespace iw::calendar
