/*
 * Pins down the page geometry that NoteWindowState computes. Each test builds fresh states, feeds
 * them a view size, an orientation or a wished page size, and compares the resulting rectangle
 * with exact numbers. The view size is set before any zoom, since the fitted page that the zoom
 * limits build on follows from it.
 */
#include "plugin_note/activity/states/note_window_state.h"

#include <gtest/gtest.h>

namespace iw::plugin_note {
namespace {

struct FitCase {
    const char* name;
    QSizeF view;
    bool horizontal;
    QRectF page;
};

TEST(NoteWindowStateTest, FitsThePageIntoTheView) {
    // With 1000 x 1000 the height rules: 1000 - 48 = 952 high, 952 * 3 / 4 = 714 wide, x = (1000 -
    // 714) / 2 = 143. With 600 x 1200 the width rules: 600 * 4 / 3 = 800 high, y = (1200 - 800) /
    // 2 = 200.
    const FitCase cases[] = {
        {"portrait bound by height", {1000, 1000}, false, {143, 24, 714, 952}},
        {"portrait bound by width", {600, 1200}, false, {0, 200, 600, 800}},
        {"landscape bound by width", {1000, 1000}, true, {0, 125, 1000, 750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWindowState state;
        state.setIsHorizontal(c.horizontal);
        state.setWindowSize(c.view);
        EXPECT_EQ(state.pageRect(), c.page);
        EXPECT_EQ(state.pageMinSize(), c.page.size());
        EXPECT_DOUBLE_EQ(state.pageMinX(), c.page.x());
        EXPECT_DOUBLE_EQ(state.pageMinY(), c.page.y());
    }
}

TEST(NoteWindowStateTest, ZoomKeepsTheCentreAndStaysWithinTheLimits) {
    NoteWindowState state;
    state.setIsHorizontal(true);
    state.setWindowSize({1000, 1000});
    state.setPageShowSize(state.pageShowSize() * 1.1);
    // As wide as the view: the page grows about its centre and no gap shows at either side.
    EXPECT_EQ(state.pageRect(), QRectF(-50, 87.5, 1100, 825));

    // The page is 100 wider than the view, so x may run from 1000 - 1100 = -100 to 0.
    state.setPageX(40);
    EXPECT_EQ(state.pageX(), 0);
    state.setPageX(-500);
    EXPECT_EQ(state.pageX(), -100);

    state.setPageShowSize({100, 75});
    EXPECT_EQ(state.pageRect(), QRectF(0, 125, 1000, 750)) << "below the fit: the fit, centred";

    state.setPageShowSize({9000, 7000});
    EXPECT_EQ(state.pageShowSize(), QSizeF(8000, 6000)) << "beyond eight times: eight times";
}

TEST(NoteWindowStateTest, FollowsTheWindowSizeAndTheOrientation) {
    NoteWindowState state;
    state.setWindowSize({1000, 1000});
    EXPECT_DOUBLE_EQ(state.scaleRatio(), 952.0 / 1872.0);

    state.setPageShowSize({1428, 1904});
    // The ratio of the areas, 2, multiplies each side: 1428 becomes 2856 and 1904 becomes 3808.
    state.setWindowSize({1000, 2000});  // twice the area while zoomed in
    EXPECT_EQ(state.pageShowSize(), QSizeF(2856, 3808));
    EXPECT_EQ(state.pageRect().size(), state.pageShowSize());

    NoteWindowState fitted;
    fitted.setWindowSize({1000, 1000});
    fitted.setWindowSize({600, 1200});  // smaller, not zoomed in
    EXPECT_EQ(fitted.pageRect(), QRectF(0, 200, 600, 800));

    fitted.setIsHorizontal(true);
    EXPECT_EQ(fitted.pageRect(), QRectF(0, 375, 600, 450)) << "refit and centred";
}

TEST(NoteWindowStateTest, TellsOfPositionChanges) {
    NoteWindowState state;
    std::vector<double> xs;
    std::vector<double> ys;
    QObject::connect(&state, &NoteWindowState::pageXChanged, [&](double x) { xs.push_back(x); });
    QObject::connect(&state, &NoteWindowState::pageYChanged, [&](double y) { ys.push_back(y); });
    state.setWindowSize({1000, 1000});
    // The reset arrives at the same place as the line before, so neither signal fires a second
    // time.
    state.resetNoteSize();
    EXPECT_EQ(xs, std::vector<double>{143});
    EXPECT_EQ(ys, std::vector<double>{24});
}

}  // namespace
}  // namespace iw::plugin_note
