// The event bus delivers an event to the subscribers of its type, until they cancel.

#include "lib_base/event_bus.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace iw {
namespace {

// Two event types with the same content, so only the type can decide who hears an event.
struct TabChanged {
    int index;
};
struct Other {
    int value;
};

TEST(EventBus, DeliversToSubscribersOfTheTypeUntilCancelled) {
    auto bus = EventBus::create();
    QStringList heard;
    Subscription first = bus->on<TabChanged>([&](const TabChanged& e) { heard << QStringLiteral("first %1").arg(e.index); });
    Subscription second = bus->on<TabChanged>([&](const TabChanged& e) { heard << QStringLiteral("second %1").arg(e.index); });
    Subscription other = bus->on<Other>([&](const Other&) { heard << QStringLiteral("other"); });

    bus->fire(TabChanged{1});
    EXPECT_EQ(heard, (QStringList{"first 1", "second 1"}));

    heard.clear();
    first.cancel();
    bus->fire(TabChanged{2});
    EXPECT_EQ(heard, (QStringList{"second 2"}));

    // Moving the subscription into a scope of its own destroys it there, which has to end the
    // delivery just as cancel does.
    heard.clear();
    { Subscription gone = std::move(second); }
    bus->fire(TabChanged{3});
    EXPECT_TRUE(heard.isEmpty()) << "a destroyed subscription is cancelled";
}

TEST(EventBus, ACancelDuringDeliverySkipsTheCancelledSubscriber) {
    auto bus = EventBus::create();
    int later = 0;
    // Declared before the first subscriber, whose callback refers to it, and filled in afterwards.
    // The first subscriber is called first, so it cancels the second while the same event is still
    // being delivered, and the second must not run even for that event.
    Subscription second;
    Subscription first = bus->on<Other>([&](const Other&) { second.cancel(); });
    second = bus->on<Other>([&](const Other&) { ++later; });
    bus->fire(Other{0});
    EXPECT_EQ(later, 0);
}

TEST(EventBus, TheProcessBusIsOneObject) { EXPECT_EQ(&eventBus(), &eventBus()); }

}  // namespace
}  // namespace iw
