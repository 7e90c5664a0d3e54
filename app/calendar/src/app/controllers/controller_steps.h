#pragma once
// Small steps the to-do controllers share.

#include "calendar/common/event_bus_manager.h"
#include "calendar/domain/db_usecase/move_use_cases.h"

#include <memory>

namespace iw::calendar {

// Tells the main page an action that carries no data.
inline void fireMain(TodoMainEventAction action) { EventBusManager::eventBus().fire(TodoMainEvent{action}); }

inline SharedTaskList shared(const TaskList& tasks) { return std::make_shared<TaskList>(tasks); }

// Built outside the coroutines: GCC 12 refuses initializer lists in coroutine frames.
inline MoveTaskParams moveOnto(TaskList tasks, const TaskList& all, TaskGroupPtr destination, TaskPtr destTask = nullptr,
                               bool isTop = true) {
    return MoveTaskParams{std::move(tasks), shared(all), std::move(destination), std::move(destTask), isTop};
}

}  // namespace iw::calendar
