/*
 * Runs posted callbacks later, from the event loop of the thread that first asked for the shared
 * bus, so post returns before delivery.
 */
#include "calendar/common/event_bus_manager.h"

#include <QMetaObject>

namespace iw::calendar {

TodoEventBus::TodoEventBus() : context_(std::make_unique<QObject>()) {}
TodoEventBus::~TodoEventBus() = default;

void TodoEventBus::post(std::function<void()> delivery) {
    QMetaObject::invokeMethod(context_.get(), std::move(delivery), Qt::QueuedConnection);
}

TodoEventBus& EventBusManager::eventBus() {
    static TodoEventBus bus;
    return bus;
}

}  // namespace iw::calendar
