#include "native_ports/receive_port.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

#include <atomic>
#include <mutex>

namespace iw {
namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(QVariant message) : QEvent(kMessageEvent), message(std::move(message)) {}
    QVariant message;
};

std::atomic<std::int64_t> lastId = 0;

// Open ports by id. A post queues its event while it holds the lock, so a port cannot go
// between being found and being posted to (its destructor closes it under the same lock).
struct Registry {
    std::mutex mutex;
    QHash<std::int64_t, ReceivePort*> ports;
};
Registry& registry() {
    static Registry* instance = new Registry;  // posts may come from threads still running at exit
    return *instance;
}

}  // namespace

ReceivePort::ReceivePort(QObject* parent) : QObject(parent), id_(++lastId) {
    Registry& open = registry();
    std::lock_guard lock(open.mutex);
    open.ports.insert(id_, this);
}

ReceivePort::~ReceivePort() { close(); }

void ReceivePort::close() {
    if (!open_) return;
    Registry& open = registry();
    std::lock_guard lock(open.mutex);
    open.ports.remove(id_);
    open_ = false;
}

bool ReceivePort::post(std::int64_t id, QVariant message) {
    Registry& open = registry();
    std::lock_guard lock(open.mutex);
    ReceivePort* port = open.ports.value(id);
    if (!port) return false;
    QCoreApplication::postEvent(port, new MessageEvent(std::move(message)));
    return true;
}

bool ReceivePort::event(QEvent* event) {
    if (event->type() != kMessageEvent) return QObject::event(event);
    if (open_) emit messageReceived(static_cast<MessageEvent*>(event)->message);
    return true;
}

}  // namespace iw
