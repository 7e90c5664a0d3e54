// Shows the main window as the program does and saves a picture of it for a person to look at.

#include "app/my_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QPixmap>
#include <gtest/gtest.h>

namespace iw::shell {
namespace {

TEST(MainWindowScreen, ShowsTheTitledWindowAtItsMinimumSizeAndSavesAPicture) {
    MyApp application;
    bool framed = false;
    application.afterNextFrame([&] { framed = true; });
    application.runMain({});
    for (int turn = 0; turn < 20 && !framed; ++turn) QCoreApplication::processEvents();

    QMainWindow* window = application.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Inkwarden Tandro"));
    EXPECT_GE(window->width(), 800);
    EXPECT_GE(window->height(), 600);
    EXPECT_TRUE(framed) << "the first frame was reported";
    EXPECT_EQ(application.currentRoute(), QStringLiteral("/"));

    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/main_window.png")));
}

}  // namespace
}  // namespace iw::shell
