#pragma once
// The to-do package's own event bus and its three events. Unlike the application's bus it
// delivers on the next turn of the event loop: a listener runs after the firing code has gone
// on, and gets exactly the events fired after it subscribed and before it cancelled. An event
// nobody listens to is lost. UI thread only.

#include "calendar/domain/task_group_entity.h"
#include "lib_base/event_bus.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace iw::calendar {

enum class TodoMainEventAction {
    loadTaskData,
    syncTaskData,
    refreshTaskGroupNum,
    trimTaskList,
    trimTaskGroupList,
    updateTaskGroup,
    refreshUI,
};

enum class TaskGroupEventAction { refreshData, stopMoveTask, pageChange, onDeletedCurrentTaskGroup };
enum class TodoAllEventAction { refresh, stopMoveTask, pageChange };

// The payload of a main event: none, a flag (a forced sync) or the changed group.
using TodoEventData = std::variant<std::monostate, bool, TaskGroupPtr>;

struct TodoMainEvent {
    TodoMainEventAction action;
    TodoEventData data{};
    bool operator==(const TodoMainEvent&) const = default;
};

struct TaskGroupEvent {
    TaskGroupEventAction action;
    bool operator==(const TaskGroupEvent&) const = default;
};

struct TodoAllEvent {
    TodoAllEventAction action;
    bool operator==(const TodoAllEvent&) const = default;
};

class TodoEventBus {
public:
    TodoEventBus();
    ~TodoEventBus();

    template <class Event>
    [[nodiscard]] Subscription on(std::function<void(const Event&)> handler) {
        const std::uint64_t since = nextSequence_;
        return bus_->on<Stamped<Event>>([since, handler = std::move(handler)](const Stamped<Event>& stamped) {
            if (stamped.sequence >= since) handler(stamped.event);
        });
    }

    template <class Event>
    void fire(Event event) {
        post([bus = std::weak_ptr<EventBus>(bus_), stamped = Stamped<Event>{std::move(event), nextSequence_++}] {
            if (const auto alive = bus.lock()) alive->fire(stamped);
        });
    }

private:
    template <class Event>
    struct Stamped {
        Event event;
        std::uint64_t sequence;
    };
    void post(std::function<void()> delivery);

    std::shared_ptr<EventBus> bus_ = EventBus::create();
    std::unique_ptr<QObject> context_;
    std::uint64_t nextSequence_ = 0;
};

class EventBusManager {
public:
    // The to-do bus of the process, made on first use.
    static TodoEventBus& eventBus();
};

}  // namespace iw::calendar
