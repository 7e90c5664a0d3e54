// The context-menu region offscreen: nothing while disabled, the menu where the secondary
// button was pressed, a submenu entry that keeps the menu open, and a group in it that closes
// the menu and answers the group.

#include "calendar/app/widgets/popup_menu_region.h"

#include "test_support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace iw::calendar::test {
namespace {

using iw::test::waitUntil;

void click(QWidget* target, QPoint at, Qt::MouseButton button) {
    // The press carries the global position that the region reports later, so it is mapped from
    // the widget actually clicked.
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    // The released button is named as the cause but is no longer among those held down, as in a
    // real release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

// The drawn widget of the menu's entry at the index.
QWidget* entry(QMenu* menu, int index) { return static_cast<QWidgetAction*>(menu->actions().at(index))->defaultWidget(); }

class PopupMenuRegionTest : public ::testing::Test {
protected:
    PopupMenuRegionTest() {
        // Only the group in the submenu carries a value, so an answer of "g1" can come from
        // nowhere else in this menu.
        const std::vector<MenuPopupItem> menu{
            {.label = QStringLiteral("Move to"), .iconPath = QString(), .submenu = {{.label = QStringLiteral("Work"), .iconPath = QString(), .value = QVariant(QStringLiteral("g1"))}},
             .constraints = QSize(180, 48)},
            {.label = QStringLiteral("Delete"), .iconPath = QString(), .constraints = QSize(180, 48), .labelColor = QColor::fromRgba(0xFFE2473E)}};
        row = new QLabel(QStringLiteral("a task row"));
        region = std::make_unique<PopupMenuRegion>(
            row, menu, [this](std::optional<QVariant> value) { answers.push_back(value); }, [this] { ++shows; });
        // The offset from the screen corner keeps widget and global coordinates apart, so a menu
        // placed by the wrong ones is noticed.
        region->setGeometry(100, 100, 400, 42);
        region->show();
    }
    ~PopupMenuRegionTest() override {
        // A failed assertion can leave a menu open. It is closed here, before the members, and
        // with them the region and its callbacks, are destroyed.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(top)) menu->close();
        // The condition never holds, so this waits the full 20 ms and lets the events that follow
        // the closing run.
        waitUntil([] { return false; }, std::chrono::milliseconds(20));
    }

    QLabel* row = nullptr;
    std::unique_ptr<PopupMenuRegion> region;
    std::vector<std::optional<QVariant>> answers;
    int shows = 0;
};

TEST_F(PopupMenuRegionTest, ADisabledRegionShowsNoMenu) {
    region->setEnable(false);
    click(row, QPoint(30, 20), Qt::RightButton);
    // There is no event to wait for when nothing should happen, so a menu opened with a delay gets
    // 50 ms to show itself.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(region->openMenu(), nullptr);
}

TEST_F(PopupMenuRegionTest, TheMenuOpensAtThePressAndASubmenuGroupClosesItWithTheGroup) {
    click(row, QPoint(30, 20), Qt::RightButton);
    // The menu need not be up when the click returns, so its visibility is waited for before the
    // pointer is used.
    ASSERT_TRUE(waitUntil([&] { return region->openMenu() && region->openMenu()->isVisible(); }));
    EXPECT_EQ(shows, 1);
    QMenu* menu = region->openMenu();
    EXPECT_EQ(region->tapPosition(), row->mapToGlobal(QPoint(30, 20)));
    EXPECT_EQ(menu->pos(), region->tapPosition()) << "where the right button was pressed";

    // Entries are widgets placed in actions, so the click goes to the drawn widget and not to the
    // menu around it.
    click(entry(menu, 0), QPoint(20, 20), Qt::LeftButton);
    // The submenu is a child of the menu. Should none be found, the wait below sees the null
    // pointer and runs out instead of crashing.
    QMenu* submenu = menu->findChild<QMenu*>();
    ASSERT_TRUE(waitUntil([&] { return submenu && submenu->isVisible(); }));
    EXPECT_TRUE(menu->isVisible()) << "the submenu entry keeps the menu";
    EXPECT_TRUE(answers.empty());
    QDir().mkpath(QStringLiteral("screenshots"));
    // The pictures are for looking at: the result of saving is not tested, so a folder that cannot
    // be written does not fail the test.
    menu->grab().save(QStringLiteral("screenshots/todo_task_menu.png"));
    submenu->grab().save(QStringLiteral("screenshots/todo_task_submenu.png"));

    click(entry(submenu, 0), QPoint(20, 10), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    ASSERT_TRUE(answers.front().has_value());
    EXPECT_EQ(answers.front()->toString(), QStringLiteral("g1"));
    // The region may have dropped the menu or merely hidden it. The earlier pointer is not used
    // again, since the menu may be deleted by then.
    EXPECT_TRUE(waitUntil([&] { return !region->openMenu() || !region->openMenu()->isVisible(); }));
}

}  // namespace
}  // namespace iw::calendar::test
