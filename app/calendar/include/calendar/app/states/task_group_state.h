#pragma once
// TaskGroupState: what the group view (a user group or the inbox) and the planned view draw:
// the open and completed tasks of the shown list, or the planned list's overdue, today and
// upcoming sections with the titles of the non-empty ones; the "move to" targets, the dragged
// task and the drawn rows. The lists hold TodoState's own records. One per task-group
// controller. UI thread.

#include "calendar/app/states/task_rect_keys.h"
#include "calendar/app/states/view_types.h"
#include "calendar/domain/task_group_entity.h"
#include "lib_base/ui/observable_value.h"

namespace iw::calendar {

class TaskGroupState {
public:
    // Back to the initial values.
    void dispose();

    ui::ObservableList<TaskPtr> taskList;           // open, in taskSort order; empty in the planned view
    ui::ObservableList<TaskPtr> taskCompletedList;  // in taskCompletedSort order; empty in the planned view
    ui::ObservableList<TaskGroupPtr> moveGroupList;
    TaskRectKeys taskRectKeys;
    ui::ObservableValue<TaskPtr> moveTask;  // null: no drag
    bool isFragmentChanged = false;
    TaskGroupType taskGroupType = TaskGroupType::user;
    ui::ObservableList<TaskPtr> todayTaskList;
    ui::ObservableList<TaskPtr> overdueTaskList;
    ui::ObservableList<TaskPtr> upcomingTaskList;
    ui::ObservableList<QString> planTitleList;  // overdue, today, upcoming: those not empty
};

}  // namespace iw::calendar
