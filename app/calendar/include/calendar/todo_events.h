#pragma once
// The to-do package's own event bus (apart from the application's) and its main event, which
// tells the to-do page to reload its tasks or to sync them.

#include "lib_base/event_bus.h"

namespace iw::calendar {

enum class TodoAction { loadTaskData, syncTaskData };

struct TodoMainEvent {
    TodoAction action;
    bool operator==(const TodoMainEvent&) const = default;
};

EventBus& todoEventBus();

}  // namespace iw::calendar
