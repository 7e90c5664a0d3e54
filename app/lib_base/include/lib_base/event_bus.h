#pragma once
// The process-wide event bus: events are values of any type; a subscriber of a type gets the
// events of exactly that type, synchronously, in subscription order. UI thread only.

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace iw {

class EventBus;

// A subscription; it ends on cancel() or when the object is destroyed, whichever comes first.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel();

private:
    friend class EventBus;
    Subscription(std::weak_ptr<EventBus> bus, std::uint64_t id) : bus_(std::move(bus)), id_(id) {}
    std::weak_ptr<EventBus> bus_;
    std::uint64_t id_ = 0;
};

class EventBus : public std::enable_shared_from_this<EventBus> {
public:
    static std::shared_ptr<EventBus> create() { return std::shared_ptr<EventBus>(new EventBus); }

    template <class Event>
    [[nodiscard]] Subscription on(std::function<void(const Event&)> handler) {
        return subscribe(typeid(Event), [handler = std::move(handler)](const void* event) {
            handler(*static_cast<const Event*>(event));
        });
    }

    template <class Event>
    void fire(const Event& event) {
        deliver(typeid(Event), &event);
    }

private:
    friend class Subscription;
    struct Entry {
        std::uint64_t id;
        std::type_index type;
        std::shared_ptr<std::function<void(const void*)>> handler;
    };

    EventBus() = default;
    Subscription subscribe(std::type_index type, std::function<void(const void*)> handler);
    void deliver(std::type_index type, const void* event);
    void cancel(std::uint64_t id);

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

// The one bus of the process, made on first use.
EventBus& eventBus();

}  // namespace iw
