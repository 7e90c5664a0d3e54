#include "lib_base/event_bus.h"

#include <algorithm>

namespace iw {

Subscription::Subscription(Subscription&& other) noexcept : bus_(std::move(other.bus_)), id_(other.id_) {
    other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        bus_ = std::move(other.bus_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Subscription::cancel() {
    if (id_ == 0) return;
    if (std::shared_ptr<EventBus> bus = bus_.lock()) bus->cancel(id_);
    id_ = 0;
}

Subscription EventBus::subscribe(std::type_index type, std::function<void(const void*)> handler) {
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, type, std::make_shared<std::function<void(const void*)>>(std::move(handler))});
    return Subscription(weak_from_this(), id);
}

void EventBus::deliver(std::type_index type, const void* event) {
    // A handler may subscribe or cancel; one cancelled before its turn is skipped.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void(const void*)>>>> due;
    for (const Entry& entry : entries_)
        if (entry.type == type) due.emplace_back(entry.id, entry.handler);
    for (const auto& [id, handler] : due) {
        const bool live = std::any_of(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (live) (*handler)(event);
    }
}

void EventBus::cancel(std::uint64_t id) {
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

EventBus& eventBus() {
    static std::shared_ptr<EventBus> bus = EventBus::create();
    return *bus;
}

}  // namespace iw
