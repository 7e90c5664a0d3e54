#include "host_win32/command_line.h"
#include "host_win32/display_monitors.h"

#include "registry/registry.h"

#include <gtest/gtest.h>

namespace iw::host {
namespace {

TEST(CommandLineTest, Utf16BecomesUtf8AndAnInvalidTextBecomesEmpty) {
    EXPECT_EQ(Utf8FromUtf16(nullptr), "");
    EXPECT_EQ(Utf8FromUtf16(L""), "");
    EXPECT_EQ(Utf8FromUtf16(L"C:\\Notes\\\u00e9t\u00e9.note"), "C:\\Notes\\\xc3\xa9t\xc3\xa9.note");
    const wchar_t unpaired[] = {L'a', wchar_t(0xD800), L'b', 0};
    EXPECT_EQ(Utf8FromUtf16(unpaired), "");
}

TEST(CommandLineTest, TheProgramNameIsNoneOfTheArguments) {
    for (const std::string& argument : GetCommandLineArguments())
        EXPECT_EQ(argument.find("host_win32_tests"), std::string::npos) << argument;
}

TEST(DisplayPlacementTest, APlacementIsSavedReadAndFittedThroughTheRegistry) {
    registry::Key::root(registry::Hive::kCurrentUser).deleteTree(kPlacementKey);
    const DisplayMonitors monitors;
    const std::vector<Monitor> all = monitors.monitors();
    ASSERT_FALSE(all.empty()) << "no display monitor";
    const Rect& work = all.front().workArea;
    const Rect saved{work.left + 10, work.top + 20, work.left + 810, work.top + 620};
    SaveWindowPlacement(monitors, {true, true, false, saved});
    const PlacementRecord stored{saved.left, saved.top, 800, 600, int(all.size()), true};
    EXPECT_EQ(LoadWindowPlacement(monitors), stored);
    EXPECT_EQ(StartPlacement(monitors), stored);
    EXPECT_EQ(FitPlacementToMonitor(monitors, {work.right - 50, saved.top, 800, 600, 0, true}).x, work.right - 800)
        << "pulled back inside";
    registry::Key::root(registry::Hive::kCurrentUser).deleteTree(kPlacementKey);
    EXPECT_EQ(StartPlacement(monitors), DefaultWindowPlacement(monitors));
}

}  // namespace
}  // namespace iw::host
