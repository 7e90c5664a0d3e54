// Actions debounced by tag on the process clock.

#include "document/doc/utils/debouncer.h"

#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace iw::document {
namespace {

// Follows two tags through a 200 ms quiet time on the fake clock, so the deadlines are exact and
// the test never sleeps.
TEST(DebouncerTest, RunsTheLastActionOfATagOnceItIsQuietAndKeepsTagsApart) {
    test::FakeClock clock;
    clock.install();
    std::vector<QString> ran;
    {
        Debouncer debouncer;
        const auto ask = [&](const char* tag, const char* what) {
            debouncer.debounce(QString::fromLatin1(tag), std::chrono::milliseconds(200),
                               [&ran, what] { ran.push_back(QString::fromLatin1(what)); });
        };
        ask("next", "n1");
        clock.advance(std::chrono::milliseconds(150));
        // Asking again at 150 ms replaces n1 and moves the deadline of "next" from 200 to 350. The
        // p1 asked at the same moment is due at 350 too.
        ask("next", "n2");
        ask("prev", "p1");
        // This reaches 349, one millisecond short, so nothing may have run yet.
        clock.advance(std::chrono::milliseconds(199));
        EXPECT_TRUE(ran.empty());
        EXPECT_TRUE(debouncer.isPending(QStringLiteral("next")));
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(ran, (std::vector<QString>{QStringLiteral("n2"), QStringLiteral("p1")}));

        ask("next", "n3");
        debouncer.cancel(QStringLiteral("next"));
        ask("prev", "p2");
        clock.advance(std::chrono::milliseconds(500));
        EXPECT_EQ(ran.back(), QStringLiteral("p2"));
        EXPECT_EQ(ran.size(), 3u) << "the cancelled action never runs";
        // Still pending when the block ends and destroys the debouncer; the advance that follows
        // would expose an action that outlived it.
        ask("next", "n4");
    }
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(ran.size(), 3u) << "dropped with the debouncer";
    setClock(nullptr);
}

}  // namespace
}  // namespace iw::document
