#pragma once
// Producer: wraps a task into a message of its priority and puts it on the queue's stream.

#include "new_sync/msg/event_manager.h"

#include "lib_base/alog.h"

namespace iw::file_sync {

template <class T>
class Producer {
public:
    explicit Producer(EventManager& events) : events_(events) {}

    void produceHighPriorityMessage(std::shared_ptr<T> task) {
        ALog(LogMessage::joined(QStringLiteral("Producer: Producing high priority message "), taskText(task.get())));
        events_.addEvent({QStringLiteral("high"), std::move(task)});
    }
    void produceMessage(std::shared_ptr<T> task) {
        ALog(LogMessage::joined(QStringLiteral("Producer: Producing message "), taskText(task.get())));
        events_.addEvent({QStringLiteral("normal"), std::move(task)});
    }

private:
    EventManager& events_;
};

}  // namespace iw::file_sync
