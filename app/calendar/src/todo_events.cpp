/*
 * Hands out one process-wide event bus, created on the first call.
 */
#include "calendar/todo_events.h"

namespace iw::calendar {

EventBus& todoEventBus() {
    static const std::shared_ptr<EventBus> bus = EventBus::create();
    return *bus;
}

}  // namespace iw::calendar
