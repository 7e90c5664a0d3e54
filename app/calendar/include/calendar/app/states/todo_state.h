#pragma once
// TodoState: what the to-do screens share: the sidebar's entries (the four virtual lists, then
// the user's groups by createTime), every task not deleted, the shown entry and the one shown at
// the last page change. The records are the store's shared ones: views and controllers hold the
// same objects. One instance for the process in DependencyRegistry::instance(). UI thread.

#include "calendar/domain/task_entity.h"
#include "calendar/domain/task_group_entity.h"
#include "lib_base/ui/observable_value.h"

namespace iw::calendar {

class TodoState {
public:
    // The registered instance, made (empty) and registered when there is none.
    static std::shared_ptr<TodoState> get();

    // Empties both lists and forgets both shown entries.
    void dispose();
    // A page change of the views: whether the shown entry differs (by record equality) from
    // the one shown at the last page change; the shown one becomes that one.
    bool notePageChange();

    ui::ObservableList<TaskGroupPtr> taskGroupList;
    ui::ObservableList<TaskPtr> taskList;
    ui::ObservableValue<TaskGroupPtr> viewTaskGroup;  // null: none
    TaskGroupPtr lastViewTaskGroup;
};

}  // namespace iw::calendar
