#pragma once
// What the to-do screens' tests share: the removal of the controllers and states the main
// controller's loads register, and a listener recording what the to-do bus carries, in order.

#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/controllers/todo_all_controller.h"
#include "calendar/app/states/task_all_state.h"
#include "calendar/common/event_bus_manager.h"
#include "lib_base/dependency_registry.h"

#include <QStringList>

#include <vector>

namespace iw::calendar::test {

// Before the to-do registrations go: the controllers hold use cases over them.
inline void removeTodoScreens() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    registry.remove<TaskGroupController>({}, RemoveMode::force);
    registry.remove<TodoAllController>({}, RemoveMode::force);
    registry.remove<TaskAllState>({}, RemoveMode::force);
}

inline QString mainEvent(TodoMainEventAction a) { return QStringLiteral("main:%1").arg(int(a)); }
inline QString groupEvent(TaskGroupEventAction a) { return QStringLiteral("group:%1").arg(int(a)); }
inline QString allEvent(TodoAllEventAction a) { return QStringLiteral("all:%1").arg(int(a)); }

// Every event of the to-do bus as mainEvent, groupEvent or allEvent give it.
class BusRecorder {
public:
    BusRecorder() {
        TodoEventBus& bus = EventBusManager::eventBus();
        subscriptions_.push_back(bus.on<TodoMainEvent>([this](const TodoMainEvent& e) { lines << mainEvent(e.action); }));
        subscriptions_.push_back(bus.on<TaskGroupEvent>([this](const TaskGroupEvent& e) { lines << groupEvent(e.action); }));
        subscriptions_.push_back(bus.on<TodoAllEvent>([this](const TodoAllEvent& e) { lines << allEvent(e.action); }));
    }
    QStringList lines;

private:
    std::vector<Subscription> subscriptions_;
};

}  // namespace iw::calendar::test
