// The expandable section offscreen, its 200 ms animation driven by hand: opened at once over an
// expanded controller, expand only opens, a collapse hides the body after the animation and its
// rows keep their state.

#include "calendar/app/widgets/expand_tile.h"

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

// Animation time that moves only when the test says so.
class ManualAnimationDriver final : public QAnimationDriver {
public:
    // In frames of 16 ms, as the screen's driver ticks.
    void advanceBy(int ms) {
        // The last step is cut to what remains, so the total is exact: 100 ms is six frames of 16
        // and one of 4.
        for (int passed = 0; passed < ms; passed += 16) {
            QCoreApplication::processEvents();  // a started animation joins the timer on the next turn
            // The time has to move before advance(), which makes the running animations read
            // elapsed().
            now_ += std::min(16, ms - passed);
            advance();
        }
    }
    qint64 elapsed() const override { return now_; }

private:
    // Runs on over the whole test and is never set back, as animation time must not go backwards.
    qint64 now_ = 0;
};

class ExpandTileTest : public ::testing::Test {
protected:
    ExpandTileTest() { driver.install(); }
    // The destructor's body runs before the members are destroyed, so the driver is uninstalled
    // while it still exists.
    ~ExpandTileTest() override { driver.uninstall(); }

    // Each call replaces the tile before it and points field at the new one's row. The pointer
    // returned is good only until the next call or made.reset(). changes is not cleared, so it
    // collects the callbacks of all tiles in a test.
    ExpandTile* tile(std::shared_ptr<ExpandTileController> controller) {
        field = new QLineEdit;
        made = std::make_unique<ExpandTile>(new QLabel(QStringLiteral("Work")), nullptr, std::vector<QWidget*>{field, new QLabel(QStringLiteral("row"))},
                                            std::move(controller), [this](bool expanded) { changes.push_back(expanded); });
        made->resize(300, 200);
        // A child of a hidden window never reads as visible, so without this the isVisible()
        // checks would fail even on an open section.
        made->show();
        return made.get();
    }

    ManualAnimationDriver driver;
    std::unique_ptr<ExpandTile> made;
    QLineEdit* field = nullptr;
    std::vector<bool> changes;
};

TEST_F(ExpandTileTest, AnExpandedControllerIsDrawnOpenAtOnceAndExpandOnlyOpens) {
    const auto open = std::make_shared<ExpandTileController>(true);
    ExpandTile* section = tile(open);
    EXPECT_TRUE(section->body()->isVisible()) << "open without animation";
    open->expand();
    EXPECT_TRUE(changes.empty()) << "expand on an open section: no callback";

    const auto closed = std::make_shared<ExpandTileController>();
    section = tile(closed);
    EXPECT_FALSE(section->body()->isVisible());
    closed->expand();
    EXPECT_TRUE(closed->isExpanded());
    // The single entry comes from this tile; the open one before it added none.
    EXPECT_EQ(changes, std::vector<bool>{true});
    // No animation time has passed yet: the body is shown when the unfolding starts, not when it
    // ends.
    EXPECT_TRUE(section->body()->isVisible());

    made.reset();
    const auto detached = std::make_shared<ExpandTileController>();
    detached->expand();
    EXPECT_TRUE(detached->isExpanded()) << "without a tile the flag is set for the next build";
}

TEST_F(ExpandTileTest, ACollapseHidesTheBodyAfterTheAnimationAndItsRowsKeepTheirState) {
    ExpandTile* section = tile(std::make_shared<ExpandTileController>(true));
    field->setText(QStringLiteral("half typed"));
    const QPointF centre = section->header()->rect().center();
    // A click needs both events. The release carries no held buttons, since by then the left one
    // is up.
    QMouseEvent press(QEvent::MouseButtonPress, centre, section->header()->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, section->header()->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(section->header(), &press);
    QCoreApplication::sendEvent(section->header(), &release);
    // The callback reports the new state at the click, before the animation has moved.
    EXPECT_EQ(changes, std::vector<bool>{false});
    driver.advanceBy(100);
    EXPECT_TRUE(section->body()->isVisible()) << "still folding";
    // 100 + 120 = 220 ms, past the 200 ms end by more than one frame.
    driver.advanceBy(120);
    EXPECT_FALSE(section->body()->isVisible()) << "hidden once the 200 ms ran";
    section->toggle();
    driver.advanceBy(220);
    EXPECT_TRUE(section->body()->isVisible());
    // The same field is still there with its text: folding hides the rows and does not rebuild
    // them.
    EXPECT_EQ(field->text(), QStringLiteral("half typed"));
}

}  // namespace
}  // namespace iw::calendar::test
