/*
 * Runs the timed loading overlay on a fake clock to check its two ways of ending: the time-out,
 * which hides it and runs the callback once, and a dismiss, which cancels the wait. A second show
 * replaces the first together with its callback and starts a new wait. The overlay and its wait
 * are process-wide, so each test clears both.
 */
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <lib_base/ui/loading_overlay.h>
#include <test_support/fake_clock.h>
#include <test_support/run_task.h>

#include <gtest/gtest.h>

namespace iw::note {
namespace {

using namespace std::chrono_literals;

class LoadingOverlayExtTest : public ::testing::Test {
protected:
    void SetUp() override { clock.install(); }
    void TearDown() override {
        LoadingOverlayExt::reset();
        ui::LoadingIndicator::instance().dismiss();
        setClock(nullptr);
    }
    // The returned function refers to the caller's counter, so that counter must live as long as a
    // time-out may still fire.
    std::function<void()> counting(int& count) {
        return [&count] { ++count; };
    }

    test::FakeClock clock;
    int first = 0;
    int second = 0;
};

TEST_F(LoadingOverlayExtTest, OnlyTheLatestShowTimesOutTwentySecondsAfterIt) {
    test::runTask(LoadingOverlayExt::showTimeOut(counting(first), QStringLiteral("txt_loading")));
    clock.advance(5s);
    test::runTask(LoadingOverlayExt::showTimeOut(counting(second), QStringLiteral("txt_loading")));
    const ui::LoadingIndicator& indicator = ui::LoadingIndicator::instance();
    EXPECT_TRUE(indicator.isShowing());
    EXPECT_EQ(indicator.status(), "txt_loading");
    EXPECT_EQ(indicator.mask(), ui::LoadingMask::Dark);
    EXPECT_EQ(indicator.tapToClose(), ui::TapToClose::No);
    // The second show came at 5 s, so this stops at 24.999 s. The first show's own limit, 20 s,
    // has passed by then without running its callback.
    clock.advance(19999ms);
    EXPECT_EQ(second, 0);
    clock.advance(1ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(indicator.isShowing());
    clock.advance(60s);
    EXPECT_EQ(second, 1);
}

TEST_F(LoadingOverlayExtTest, ADismissBeforeTheTimeOutRunsNoCallback) {
    test::runTask(LoadingOverlayExt::showTimeOut(counting(first), QStringLiteral("txt_loading")));
    test::runTask(LoadingOverlayExt::dismiss());
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    clock.advance(30s);
    EXPECT_EQ(first, 0);

    // Nothing shown: a dismiss only cancels, and leaves another overlay's status alone.
    test::runTask(LoadingOverlayExt::dismiss());
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
}

}  // namespace
}  // namespace iw::note
