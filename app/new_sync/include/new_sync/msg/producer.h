#pragma once
// Producer: wraps a task into a message of its priority and puts it on the queue's stream.

#include "new_sync/msg/event_manager.h"

#include "core/clock.h"
#include "lib_base/alog.h"

namespace iw::file_sync {

template <class T>
class Producer {
public:
    explicit Producer(EventManager& events) : events_(events) {}

    // at: the time of the add, which the lines logged for it show.
    void produceHighPriorityMessage(std::shared_ptr<T> task, TimePoint at) {
        ALogAt(at, LogMessage::joined(QStringLiteral("Producer: Producing high priority message "), taskText(task.get())));
        events_.addEvent({QStringLiteral("high"), std::move(task)}, at);
    }
    void produceMessage(std::shared_ptr<T> task, TimePoint at) {
        ALogAt(at, LogMessage::joined(QStringLiteral("Producer: Producing message "), taskText(task.get())));
        events_.addEvent({QStringLiteral("normal"), std::move(task)}, at);
    }

private:
    EventManager& events_;
};

}  // namespace iw::file_sync
