#include "new_sync/msg/event_manager.h"

#include "lib_base/alog.h"

#include <map>

namespace iw::file_sync {

struct EventManager::Stream {
    Broadcast<QueueMessage> controller;
    std::map<std::uint64_t, std::function<void()>> doneHandlers;
    std::uint64_t nextId = 1;
};

QString taskText(const Task* task) { return task ? task->logName() : QStringLiteral("null"); }

QString QueueMessage::toString() const { return logLine({}).text(); }

LogMessage QueueMessage::logLine(const QString& prefix) const {
    return LogMessage::joined(prefix, QStringLiteral("{priority: "), priority, QStringLiteral(", message: "), taskText(message.get()),
                              QStringLiteral("}"));
}

EventManager& EventManager::instance() {
    static EventManager manager;
    return manager;
}

void EventManager::ensureOpen() {
    if (stream_) return;
    stream_ = std::make_shared<Stream>();
    ALog(QStringLiteral("EventManager: StreamController initialized"));
}

void EventManager::addEvent(QueueMessage message, TimePoint at) {
    ensureOpen();
    ALogAt(at, message.logLine(QStringLiteral("EventManager: Added event ")));
    stream_->controller.add(std::move(message));
}

BroadcastSubscription EventManager::messageStream(std::function<void(const QueueMessage&)> onEvent, std::function<void()> onDone) {
    ensureOpen();
    const std::uint64_t id = stream_->nextId++;
    if (onDone) stream_->doneHandlers.emplace(id, std::move(onDone));
    auto inner = std::make_shared<BroadcastSubscription>(stream_->controller.listen(std::move(onEvent)));
    return BroadcastSubscription([weak = std::weak_ptr<Stream>(stream_), id, inner] {
        inner->cancel();
        if (const auto stream = weak.lock()) stream->doneHandlers.erase(id);
    });
}

void EventManager::resetStream() { ensureOpen(); }

void EventManager::closeStream() {
    const std::shared_ptr<Stream> closed = std::exchange(stream_, nullptr);
    if (closed) {
        const auto handlers = closed->doneHandlers;
        for (const auto& [id, handler] : handlers) handler();
    }
    ALog(QStringLiteral("EventManager: Stream closed"));
}

}  // namespace iw::file_sync
