#include "window_manager/system_ui_mode.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using iw::wm::SystemUiMode;

TEST(SystemUiModeTest, EveryModeButManualShowsTheWidgetsWindowFullScreen) {
    QWidget window;
    auto* child = new QWidget(&window);
    window.show();
    for (const SystemUiMode mode : {SystemUiMode::leanBack, SystemUiMode::immersive, SystemUiMode::immersiveSticky}) {
        iw::wm::setSystemUiMode(child, mode);
        EXPECT_TRUE(window.isFullScreen()) << static_cast<int>(mode);
        iw::wm::setSystemUiMode(child, SystemUiMode::manual);
        EXPECT_FALSE(window.isFullScreen()) << static_cast<int>(mode);
    }
    iw::wm::setSystemUiMode(nullptr, SystemUiMode::leanBack);  // no window: nothing
}

}  // namespace
