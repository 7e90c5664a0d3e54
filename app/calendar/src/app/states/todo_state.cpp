/*
 * Provides the permanently registered state shared by the to-do controllers and pages.
 */
#include "calendar/app/states/todo_state.h"

#include "lib_base/dependency_registry.h"

namespace iw::calendar {

std::shared_ptr<TodoState> TodoState::get() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    if (registry.isRegistered<TodoState>()) return registry.find<TodoState>();
    return registry.put(std::make_shared<TodoState>(), {.tag = {}, .permanence = Permanence::permanent});
}

void TodoState::dispose() {
    taskGroupList.clear();
    taskList.clear();
    viewTaskGroup.setValue(nullptr);
    lastViewTaskGroup.reset();
}

// Compares by value with the group seen last and remembers the current one, so a second call
// without a change returns false. Going from null to a group, or back, counts as a change.
bool TodoState::notePageChange() {
    const TaskGroupPtr& shown = viewTaskGroup.value();
    const bool changed = bool(shown) != bool(lastViewTaskGroup) || (shown && !(*shown == *lastViewTaskGroup));
    lastViewTaskGroup = shown;
    return changed;
}

}  // namespace iw::calendar
