// Broadcast: queued delivery to the listeners present when the value is delivered.

#include "lib_base/broadcast.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace iw {
namespace {

TEST(BroadcastTest, DeliversLaterToTheListenersPresentThen) {
    Broadcast<int> stream;
    std::vector<std::pair<char, int>> got;
    BroadcastSubscription a = stream.listen([&](int v) { got.emplace_back('a', v); });
    stream.add(1);
    EXPECT_TRUE(got.empty());  // queued, not synchronous

    // Subscribed after the add but before the delivery: present at delivery, so it gets 1.
    BroadcastSubscription b;
    b = stream.listen([&](int v) {
        got.emplace_back('b', v);
        a.cancel();  // a change of listeners during a delivery does not disturb it
    });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(got, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}}));

    got.clear();
    stream.add(2);
    stream.add(3);
    b.cancel();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(stream.listenerCount(), 0u);

    // A stream gone before its delivery delivers nothing.
    auto gone = std::make_unique<Broadcast<int>>();
    BroadcastSubscription c = gone->listen([&](int v) { got.emplace_back('c', v); });
    gone->add(4);
    gone.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(got.empty());
    c.cancel();
}

}  // namespace
}  // namespace iw
