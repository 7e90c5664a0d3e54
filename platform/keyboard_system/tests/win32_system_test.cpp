#include "keyboard_system/lock_state.h"
#include "keyboard_system/us_layout.h"
#include "keyboard_system/user_locale.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using namespace iw::keyboard_system;

TEST(Win32SystemTest, LockStateIsTheThreadsKeyToggles) {
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE changed[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(changed));
    changed[VK_CAPITAL] = 0x01;
    changed[VK_NUMLOCK] = 0x00;
    ASSERT_TRUE(SetKeyboardState(changed));
    LockStateReader reader;
    EXPECT_EQ(reader.read(), (LockState{.capsLock = true, .numLock = false}));
    changed[VK_CAPITAL] = 0x80;  // held down, not toggled
    changed[VK_NUMLOCK] = 0x01;
    ASSERT_TRUE(SetKeyboardState(changed));
    EXPECT_EQ(reader.read(), (LockState{.capsLock = false, .numLock = true}));
    SetKeyboardState(keys);
}

TEST(Win32SystemTest, ALocaleNameComesBack) {
    const std::string name = userDefaultLocaleName();
    EXPECT_FALSE(name.empty());
    EXPECT_NE(name, "Unknown");
}

TEST(Win32SystemTest, WithTheUsLayoutActiveNothingIsLoadedAndNoWindowMinimised) {
    LayoutCalls calls = systemLayoutCalls();
    ASSERT_NE(calls.loadLayout(kUsLayoutName, KLF_ACTIVATE), 0u) << "the US layout is there to be made active";
    ASSERT_EQ(calls.currentLayoutName(), kUsLayoutName);
    int loads = 0;
    int shows = 0;
    const auto load = calls.loadLayout;
    calls.loadLayout = [&](const std::u16string& name, unsigned flags) {
        ++loads;
        return load(name, flags);
    };
    calls.showWindow = [&](std::uintptr_t, int) { ++shows; };
    std::string last;
    switchUSKeyboard(calls, [&](LogLevel, const std::string& line) { last = line; });
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(last, "switchUSKeyboard() already using US keyboard");
}

}  // namespace
