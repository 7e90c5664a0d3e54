/*
 * Provides the state of the all-tasks view as one permanently registered object. Because it stays
 * registered, dispose() empties it in place.
 */
#include "calendar/app/states/task_all_state.h"

#include "lib_base/dependency_registry.h"

namespace iw::calendar {

std::shared_ptr<TaskAllState> TaskAllState::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<TaskAllState>()) return registry.find<TaskAllState>();
    return registry.put(std::make_shared<TaskAllState>(), {.tag = {}, .permanence = Permanence::permanent});
}

// Resets moveTask through setValue(), so its watchers learn that no task is being moved.
void TaskAllState::dispose() {
    taskGroupList.clear();
    taskList.clear();
    moveGroupList.clear();
    taskRectKeys.clear();
    groupRectKeys.clear();
    selectedTasks.clear();
    expandControllers.clear();
    moveTask.setValue(nullptr);
    isFragmentChanged = false;
    taskGroupType = TaskGroupType::all;
}

}  // namespace iw::calendar
