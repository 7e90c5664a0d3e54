#include "window_manager/window_manager.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using iw::wm::WindowManager;

class WindowManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        manager_.attach(nullptr);
        manager_.setMinimumSize({});
    }
    WindowManager& manager_ = WindowManager::instance();
};

TEST_F(WindowManagerTest, KeepsTheMinimumSizeUntilTheWindowComes) {
    manager_.setMinimumSize({800, 600});
    EXPECT_THROW(manager_.getSize(), iw::wm::WindowManagerError);
    QWidget window;
    manager_.attach(&window);
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    window.resize(900, 700);
    window.move(40, 50);
    window.show();
    EXPECT_EQ(manager_.getSize(), QSizeF(900, 700));
    EXPECT_EQ(manager_.getPosition(), QPointF(40, 50));
}

TEST_F(WindowManagerTest, TellsOfMinimiseAndRestore) {
    QWidget window;
    manager_.attach(&window);
    manager_.show();
    QSignalSpy minimized(&manager_, &WindowManager::minimized);
    QSignalSpy restored(&manager_, &WindowManager::restored);
    manager_.minimize();
    EXPECT_TRUE(manager_.isMinimized());
    manager_.restore();
    EXPECT_FALSE(manager_.isMinimized());
    EXPECT_TRUE(manager_.isVisible());
    EXPECT_EQ(minimized.count(), 1);
    EXPECT_EQ(restored.count(), 1);
}

TEST_F(WindowManagerTest, TellsOfMaximiseAndUnmaximise) {
    QWidget window;
    manager_.attach(&window);
    manager_.show();
    QSignalSpy maximized(&manager_, &WindowManager::maximized);
    QSignalSpy unmaximized(&manager_, &WindowManager::unmaximized);
    window.showMaximized();
    window.showNormal();
    window.showMinimized();  // neither
    EXPECT_EQ(maximized.count(), 1);
    EXPECT_EQ(unmaximized.count(), 1);
}

TEST_F(WindowManagerTest, TellsOfFocusComingAndGoingButNotOfItsOwnDialogs) {
    QWidget window;
    QWidget other;
    manager_.attach(&window);
    QSignalSpy focused(&manager_, &WindowManager::focused);
    QSignalSpy blurred(&manager_, &WindowManager::blurred);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(focused.count(), 1);

    QDialog dialog(&window);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.hide();
    EXPECT_EQ(blurred.count(), 0) << "a dialog of the window keeps it focused";
    EXPECT_EQ(focused.count(), 1);

    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(blurred.count(), 1);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(focused.count(), 2);
}

TEST_F(WindowManagerTest, ForgetsAWindowThatIsGone) {
    {
        QWidget window;
        manager_.attach(&window);
    }
    EXPECT_EQ(manager_.window(), nullptr);
    manager_.restore();  // nothing to do, no crash
    EXPECT_FALSE(manager_.isVisible());
}

}  // namespace
