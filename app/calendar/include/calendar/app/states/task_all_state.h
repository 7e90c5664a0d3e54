#pragma once
// TaskAllState: what the all and completed views draw: their sections (groups in the sidebar's
// order), the "move to" targets (the inbox and the user groups), the tasks of the view, the
// selection, the dragged task and the drawn rows. The lists hold TodoState's own records, so a
// flag or count changed in one view is what every view of that record shows. One instance in
// DependencyRegistry::instance(). UI thread.

#include "calendar/app/states/rect_key.h"
#include "calendar/app/states/task_rect_keys.h"
#include "calendar/app/states/view_types.h"
#include "calendar/app/widgets/expand_tile.h"
#include "calendar/domain/task_group_entity.h"
#include "lib_base/ui/observable_value.h"

#include <map>
#include <memory>

namespace iw::calendar {

class TaskAllState {
public:
    // The registered instance, made (empty) and registered when there is none.
    static std::shared_ptr<TaskAllState> get();

    // Back to the initial values.
    void dispose();

    ui::ObservableList<TaskGroupPtr> taskGroupList;
    ui::ObservableList<TaskGroupPtr> moveGroupList;
    ui::ObservableList<TaskPtr> taskList;  // open tasks in the all view, completed ones in the completed view
    TaskRectKeys taskRectKeys;
    std::map<QString, RectKey> groupRectKeys;  // by section key: the taskListId, the title for the inbox
    ui::ObservableList<TaskPtr> selectedTasks;  // in the order of selection
    std::map<QString, std::shared_ptr<ExpandTileController>> expandControllers;  // by section key, filled by the view
    ui::ObservableValue<TaskPtr> moveTask;      // null: no drag
    bool isFragmentChanged = false;
    TaskGroupType taskGroupType = TaskGroupType::all;
};

}  // namespace iw::calendar
