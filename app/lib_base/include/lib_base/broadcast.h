#pragma once
// Broadcast<T>: a stream of values with many listeners and no buffer. add() queues the value on
// the event loop; when it is delivered it goes to the listeners present at that moment, over a
// copy of the listener list, so a listener added or removed during a delivery does not disturb
// it. A listener that comes later never sees earlier values. Values are delivered in the order
// they were added. UI thread only (the delivery runs on the thread of the event loop that owns
// the application object).

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace iw {

// Ends its listening on cancel() or destruction, whichever comes first.
class BroadcastSubscription {
public:
    BroadcastSubscription() = default;
    explicit BroadcastSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    BroadcastSubscription(BroadcastSubscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    BroadcastSubscription& operator=(BroadcastSubscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    BroadcastSubscription(const BroadcastSubscription&) = delete;
    BroadcastSubscription& operator=(const BroadcastSubscription&) = delete;
    ~BroadcastSubscription() { cancel(); }

    void cancel() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }

private:
    std::function<void()> cancel_;
};

template <class T>
class Broadcast {
public:
    using Listener = std::function<void(const T&)>;

    Broadcast() : state_(std::make_shared<State>()) {}
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;

    [[nodiscard]] BroadcastSubscription listen(Listener listener) {
        const std::uint64_t id = state_->nextId++;
        auto listeners = std::make_shared<Listeners>(*state_->listeners);
        listeners->emplace(id, std::make_shared<Listener>(std::move(listener)));
        state_->listeners = std::move(listeners);
        return BroadcastSubscription([weak = std::weak_ptr<State>(state_), id] {
            const auto state = weak.lock();
            if (!state || !state->listeners->contains(id)) return;
            auto listeners = std::make_shared<Listeners>(*state->listeners);
            listeners->erase(id);
            state->listeners = std::move(listeners);
        });
    }

    // Queues the value; listeners get it once the event loop runs.
    void add(T value) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = std::weak_ptr<State>(state_), value = std::move(value)] {
                const auto state = weak.lock();
                if (!state) return;
                const std::shared_ptr<const Listeners> present = state->listeners;  // the listeners of this delivery
                for (const auto& [id, listener] : *present) (*listener)(value);
            },
            Qt::QueuedConnection);
    }

    std::size_t listenerCount() const { return state_->listeners->size(); }

private:
    using Listeners = std::map<std::uint64_t, std::shared_ptr<Listener>>;  // in subscription order
    struct State {
        // Replaced, never changed in place, when a listener comes or goes: a delivery holds the
        // list of its moment without copying it.
        std::shared_ptr<const Listeners> listeners = std::make_shared<const Listeners>();
        std::uint64_t nextId = 1;
    };
    std::shared_ptr<State> state_;
};

}  // namespace iw
