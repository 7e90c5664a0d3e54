// Turning icons on the fake clock.

#include "lib_base/ui/rotate_widget.h"
#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace iw::ui {
namespace {

const QString kPicture = QStringLiteral(":/lib_base/assets/images/logo.svg");

TEST(RotateWidget, LogoRotatesMadeApartTurnOutOfStep) {
    iw::test::FakeClock clock;
    clock.install();
    LogoRotate first(kPicture, 24);
    // Only the first logo exists during these 300 ms, so it has already turned when the second one
    // starts at 0.
    clock.advance(300ms);
    LogoRotate second(kPicture, 24);
    EXPECT_EQ(second.animation().angle(), 0.0);
    EXPECT_GT(first.animation().angle(), 0.0);
    clock.advance(200ms);
    EXPECT_NE(first.animation().angle(), second.animation().angle());
    const qreal before = second.animation().angle();
    clock.advance(500ms);
    EXPECT_GT(second.animation().angle(), before) << "turning on, clockwise";
    // The second logo is now 200 + 500 + 300 = 1000 ms old, one whole turn, so its angle has
    // wrapped back to the start.
    clock.advance(300ms);
    EXPECT_LT(second.animation().angle(), 1.0) << "a new turn starts at zero after one second";
}

}  // namespace
}  // namespace iw::ui
