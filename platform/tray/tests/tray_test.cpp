/*
 * Drives the tray without a desktop, so it needs a platform that offers no system tray, such as
 * offscreen. Events are injected through the fire methods and the menu's own actions, and a
 * recording listener shows what arrived and in which order.
 */
#include "tray/tray.h"

#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using iw::tray::Tray;
using iw::tray::TrayButton;
using iw::tray::TrayMenuItem;

// Writes each event down as text, so one list comparison checks kind, order and number together.
struct RecordingListener : iw::tray::TrayListener {
    QStringList events;
    void onTrayIconMouseDown() override { events << QStringLiteral("left"); }
    void onTrayIconRightMouseDown() override { events << QStringLiteral("right"); }
    void onTrayMenuItemClick(int id) override { events << QStringLiteral("item %1").arg(id); }
};

TEST(TrayTest, GivesItemsIdsAndReportsEventsToListeners) {
    Tray tray;
    EXPECT_FALSE(tray.isSystemTray());  // offscreen has no tray: the icon is headless
    tray.setIcon(QStringLiteral(":/icon.ico"));
    tray.setToolTip(QStringLiteral("Tip"));
    EXPECT_FALSE(tray.showsIcon()) << "no tray shows the icon";
    const auto items = tray.setContextMenu({TrayMenuItem::item(QStringLiteral("open"), QStringLiteral("Open")),
                                            TrayMenuItem::separator(),
                                            TrayMenuItem::item(QStringLiteral("exit"), QStringLiteral("Exit"))});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0].id, items[2].id);
    // separator() makes its item disabled.
    EXPECT_TRUE(items[1].disabled);
    EXPECT_EQ(tray.menu()->actions().size(), 3);
    EXPECT_TRUE(tray.menu()->actions()[1]->isSeparator());

    RecordingListener listener;
    tray.addListener(&listener);
    tray.addListener(&listener);  // once only
    tray.fireButtonDown(TrayButton::left);
    tray.fireButtonDown(TrayButton::right);
    // Index 2 is Exit, as the separator takes index 1. Triggering the action tests the whole way
    // from the menu to the listener.
    tray.menu()->actions()[2]->trigger();
    tray.removeListener(&listener);
    tray.fireButtonDown(TrayButton::left);
    // Each event appears once although the listener was added twice, and the press after its
    // removal is missing.
    EXPECT_EQ(listener.events,
              (QStringList{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("item %1").arg(items[2].id)}));
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Tip"));
}

// The items are identical, so only the running counter can tell them apart: the ids are 1 and 2.
// An id kept from a replaced menu therefore matches no item of the new one.
TEST(TrayTest, NewMenuGivesNewIds) {
    Tray tray;
    const int first = tray.setContextMenu({TrayMenuItem::item(QStringLiteral("a"), QStringLiteral("A"))})[0].id;
    const int second = tray.setContextMenu({TrayMenuItem::item(QStringLiteral("a"), QStringLiteral("A"))})[0].id;
    EXPECT_NE(first, second);
}

}  // namespace
