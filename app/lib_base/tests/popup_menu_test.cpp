// The popup menu: where it goes, how it moves, and what a press, a tap and the barrier do.

#include "lib_base/ui/popup_menu/popup_menu_animation.h"
#include "lib_base/ui/popup_menu/popup_menu_button.h"
#include "lib_base/ui/popup_menu/popup_menu_layout.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

struct PlacementCase {
    const char* name;
    PopupMenuLayoutInput input;
    QRect expected;
    bool scrolls = false;
};

// The anchor is built against the overlay's size, so a case must pass the same size here as in its
// input.
PopupMenuAnchor anchorAt(QRect rect, QSize overlay) { return PopupMenuAnchor::fromRect(rect, overlay); }

TEST(PopupMenuPlacement, FollowsTheAnchorAndStaysOnItsScreen) {
    const QSize overlay(1000, 800);
    const QSize menu(200, 160);
    // The menu aligns with the side the anchor is nearer to. An anchor at 900 has 64 pixels to its
    // right, so the right edges meet: 936 - 200 = 736. At 482 both distances are 482 and the text
    // direction decides; right to left gives 518 - 200 = 318. Too low means 800 - 8 - 160 = 632,
    // and 30 less with the inset. On two screens the anchor's centre, 1028, picks the second;
    // aligning right would give 846, so the menu is moved to that screen's edge plus 8, 1008.
    const std::vector<PlacementCase> cases{
        {"near the right edge: right edges aligned",
         {.overlay = overlay, .anchor = anchorAt({900, 48, 36, 36}, overlay), .menu = menu},
         QRect(736, 48, 200, 160)},
        {"near the left edge: left edges aligned",
         {.overlay = overlay, .anchor = anchorAt({20, 48, 36, 36}, overlay), .menu = menu},
         QRect(20, 48, 200, 160)},
        {"equal distances, left to right: left edges aligned",
         {.overlay = overlay, .anchor = anchorAt({482, 48, 36, 36}, overlay), .menu = menu},
         QRect(482, 48, 200, 160)},
        {"equal distances, right to left: right edges aligned",
         {.overlay = overlay,
          .anchor = anchorAt({482, 48, 36, 36}, overlay),
          .menu = menu,
          .direction = Qt::RightToLeft},
         QRect(318, 48, 200, 160)},
        {"at the very left: kept 8 from the edge",
         {.overlay = overlay, .anchor = anchorAt({2, 48, 36, 36}, overlay), .menu = menu},
         QRect(8, 48, 200, 160)},
        {"too low: moved up to 8 from the bottom",
         {.overlay = overlay, .anchor = anchorAt({20, 700, 36, 36}, overlay), .menu = menu},
         QRect(20, 632, 200, 160)},
        {"taller than the screen less 16: as high as that, scrolling",
         {.overlay = overlay, .anchor = anchorAt({20, 48, 36, 36}, overlay), .menu = QSize(200, 900)},
         QRect(20, 8, 200, 784),
         true},
        {"insets count as edges",
         {.overlay = overlay,
          .anchor = anchorAt({20, 700, 36, 36}, overlay),
          .menu = menu,
          .insets = QMargins(0, 0, 0, 30)},
         QRect(20, 602, 200, 160)},
        {"two screens: on the one nearest the anchor's centre",
         {.overlay = QSize(2000, 800),
          .anchor = anchorAt({1010, 48, 36, 36}, QSize(2000, 800)),
          .menu = menu,
          .screens = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)}},
         QRect(1008, 48, 200, 160)},
    };
    for (const PlacementCase& row : cases) {
        SCOPED_TRACE(row.name);
        const PopupMenuPlacement placement = popupMenuPlacement(row.input);
        EXPECT_EQ(placement.geometry, row.expected);
        EXPECT_EQ(placement.scrolls, row.scrolls);
    }
}

// Time runs from 0 to 1 and is divided into units of 1 / (entries + 1.5). The frame is computed
// from time and entry count alone, so the exact values can be checked without a running animation.
TEST(PopupMenuAnimation, FadesGrowsAndRevealsTheEntriesInTurn) {
    // Three entries: the unit is 1 / 4.5.
    const PopupMenuFrame start = popupMenuFrame(0, 3);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_EQ(start.widthFactor, 0);
    EXPECT_EQ(start.entryOpacity, QList<double>({0, 0, 0}));

    // Opacity is full after a third, so 1/6 gives 0.5. The width takes one unit: (1/6) * 4.5 =
    // 0.75. The height takes one unit for each entry: 0.75 / 3 = 0.25.
    const PopupMenuFrame sixth = popupMenuFrame(1.0 / 6, 3);
    EXPECT_DOUBLE_EQ(sixth.opacity, 0.5);
    EXPECT_DOUBLE_EQ(sixth.widthFactor, 0.75);
    EXPECT_DOUBLE_EQ(sixth.heightFactor, 0.25);
    EXPECT_EQ(sixth.entryOpacity[0], 0) << "the first entry starts at one unit";

    const PopupMenuFrame late = popupMenuFrame(0.9, 3);
    EXPECT_EQ(late.widthFactor, 1);
    EXPECT_EQ(late.entryOpacity[0], 1);
    // The third entry starts at three units, 0.667, and has the remaining 0.333 to fade in: (0.9 -
    // 0.667) / 0.333 = 0.7.
    EXPECT_DOUBLE_EQ(late.entryOpacity[2], (0.9 - 3 / 4.5) / (1 - 3 / 4.5)) << "the last one ends at 1";

    EXPECT_EQ(popupMenuFrame(1, 3).entryOpacity, QList<double>({1, 1, 1}));

    EXPECT_DOUBLE_EQ(popupMenuValue(0.5, PopupMenuMotion::opening), 0.5);
    // Closing runs the time from 1 down to 0 and divides it by 2/3, capped at 1: 0.5 gives 0.75,
    // while 0.8 would give 1.2 and stays at 1.
    EXPECT_DOUBLE_EQ(popupMenuValue(0.5, PopupMenuMotion::closing), 0.75);
    EXPECT_EQ(popupMenuValue(0.8, PopupMenuMotion::closing), 1) << "whole for the first third of the closing";
}

class PopupMenuButtonTest : public testing::Test {
protected:
    void SetUp() override {
        // With effects on, a menu would still be growing or fading when the checks read its size
        // and visibility.
        ASSERT_FALSE(QApplication::isEffectEnabled(Qt::UI_General)) << "tests see the menu at once";
        window.resize(600, 400);
        // The builder reads items when the menu is opened, so a test can fill the list after SetUp
        // and before the click.
        button = new PopupMenuProButton({.itemBuilder = [this](QWidget*) { return items; },
                                         .icon = {},
                                         .iconSize = QSize(20, 20),
                                         .offset = QPoint(0, 48)},
                                        &window);
        button->move(550, 4);
        window.show();
    }
    PopupMenuProItem entry(const QString& label, std::function<void()> onTap) {
        // Builds a new label at each call, since a closed route takes its widgets with it and the
        // next opening needs fresh ones.
        return {.onTap = std::move(onTap), .child = [label] { return new QLabel(label); }};
    }
    PopupMenuRoute* route() const { return window.findChild<PopupMenuRoute*>(); }
    // Runs the queued work, the closed route's deletion too.
    static void settle() {
        // Several rounds, because queued work may queue more. Deferred deletions need the explicit
        // call below: processEvents does not deliver them outside a running event loop.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget window;
    PopupMenuProButton* button = nullptr;
    QList<PopupMenuProItem> items;
};

TEST_F(PopupMenuButtonTest, AnEmptyBuilderOpensNothing) {
    button->click();
    settle();
    EXPECT_EQ(route(), nullptr);
}

TEST_F(PopupMenuButtonTest, OpensUnderTheButtonAndATapClosesItBeforeTheActionRuns) {
    // Records one value for each run, so the comparison with a single false shows that the action
    // ran once and that the menu was no longer visible.
    std::vector<bool> openWhenRun;
    items = {entry(QStringLiteral("first"), [&] { openWhenRun.push_back(route() && route()->isVisible()); }),
             entry(QStringLiteral("second entry"), [] {})};
    button->click();
    PopupMenuRoute* menu = route();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry(), window.rect()) << "the route covers its overlay";
    ASSERT_EQ(menu->entries().size(), 2);
    EXPECT_EQ(menu->entries()[0]->height(), 48);
    const QRect card = menu->card()->geometry();
    EXPECT_EQ(card.top(), 4 + 48) << "48 below the button's top";
    EXPECT_EQ(card.right(), button->geometry().right()) << "near the right edge: right edges aligned";
    // Two entries of 48 and 16 of padding in all: 112.
    EXPECT_EQ(card.height(), 2 * 48 + 16);
    EXPECT_EQ(card.width(), menu->entries()[1]->sizeHint().width()) << "as wide as the widest entry";

    QTest::mouseClick(menu->entries()[0], Qt::LeftButton);
    EXPECT_EQ(openWhenRun, std::vector<bool>{false});
    // Closing merely hides the route at first; it is deleted later through the event loop.
    settle();
    EXPECT_EQ(route(), nullptr) << "the route is gone after it closed";
}

TEST_F(PopupMenuButtonTest, TheBarrierAndEscCloseWithoutAnAction) {
    int runs = 0;
    items = {entry(QStringLiteral("only"), [&] { ++runs; })};
    // Both ways run in one test, and each route must be gone before the next click, or route()
    // could find the old one.
    for (const bool byEscape : {false, true}) {
        button->click();
        PopupMenuRoute* menu = route();
        ASSERT_NE(menu, nullptr);
        // The click at (10, 300) misses the card, which sits at the right and ends at 52 + 48 + 16
        // = 116.
        if (byEscape)
            QTest::keyClick(menu, Qt::Key_Escape);
        else
            QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(10, 300));
        EXPECT_FALSE(menu->isVisible());
        settle();
        EXPECT_EQ(route(), nullptr);
    }
    EXPECT_EQ(runs, 0);
}

TEST_F(PopupMenuButtonTest, TheArrowKeysCycleThroughTheEntriesAndEnterChoosesOne) {
    // Gives the focus a known place to return to once the menu closes.
    button->setFocus();
    QStringList chosen;
    for (const char* label : {"first", "second"})
        items.append(entry(QLatin1String(label), [&chosen, label] { chosen.append(QLatin1String(label)); }));
    button->click();
    PopupMenuRoute* menu = route();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    // The focus has moved into the menu, so the next keys go to the widget that holds it. Three
    // presses of Down reach the first entry, the second, and the first again.
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(window.focusWidget(), menu->entries()[0]) << "round the list";
    // Up from the first entry wraps round to the last, which is why "second" is the one chosen.
    QTest::keyClick(window.focusWidget(), Qt::Key_Up);
    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("second")});
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(window.focusWidget(), button) << "the focus goes back where it was";
    settle();
}

TEST_F(PopupMenuButtonTest, AWindowTooLowMovesTheMenuUpAndScrollsIt) {
    // Ten entries need 10 * 48 + 16 = 496 pixels, more than the 400 - 16 = 384 the window offers.
    for (int i = 0; i < 10; ++i) items.append(entry(QStringLiteral("entry %1").arg(i), [] {}));
    button->click();
    PopupMenuRoute* menu = route();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->card()->geometry().top(), 8);
    EXPECT_EQ(menu->card()->geometry().height(), 400 - 16);
    EXPECT_TRUE(menu->scrolls());
    // In the taller window the menu ends at 52 + 496 = 548, so it fits at its usual place below
    // the button and needs no scrolling.
    window.resize(600, 1000);
    EXPECT_EQ(menu->card()->geometry().top(), 52) << "placed again for the new size";
    EXPECT_FALSE(menu->scrolls());
    QTest::keyClick(menu, Qt::Key_Escape);
    settle();
}

}  // namespace
}  // namespace iw::ui
