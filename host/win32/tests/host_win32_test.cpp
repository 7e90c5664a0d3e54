#include "host_win32/command_line.h"
#include "host_win32/display_monitors.h"
#include "host_win32/hand_over.h"
#include "host_win32/window_theme.h"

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

TEST(HandOverTextTest, TheTextEndsAtItsFirstNulOrItsSizeAndOnlyRecordOneCarriesIt) {
    const wchar_t text[] = L"C:\\a\u00e9.note\0tail";
    const wchar_t unpaired[] = {L'a', wchar_t(0xD800), L'b', 0};
    const struct {
        const char* name;
        ULONG_PTR id;
        const void* data;
        DWORD bytes;
        std::optional<std::string> text;
    } cases[] = {
        {"up to the NUL", kHandOverId, text, sizeof text, "C:\\a\xc3\xa9.note"},
        {"cut at the size", kHandOverId, text, 4 * sizeof(wchar_t) + 1, "C:\\a"},
        {"only the NUL", kHandOverId, L"", sizeof(wchar_t), ""},
        {"an unpaired surrogate replaced", kHandOverId, unpaired, sizeof unpaired, "a\xef\xbf\xbd" "b"},
        {"another id", 2, text, sizeof text, std::nullopt},
        {"no data", kHandOverId, nullptr, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const COPYDATASTRUCT record{c.id, c.bytes, const_cast<void*>(c.data)};
        EXPECT_EQ(HandOverText(&record), c.text) << c.name;
    }
}

TEST(WindowThemeTest, OnlyAStoredDwordOfZeroAsksForTheDarkTitleBar) {
    constexpr std::u16string_view personalize = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    registry::Key key;
    ASSERT_EQ(registry::Key::root(registry::Hive::kCurrentUser)
                  .create(personalize, registry::kRead | registry::kSetValue, key),
              registry::kSuccess);
    key.deleteValue(u"AppsUseLightTheme");
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt) << "no value";
    key.setDword(u"AppsUseLightTheme", 0);
    EXPECT_EQ(AppsUseDarkTheme(), true);
    key.setDword(u"AppsUseLightTheme", 1);
    EXPECT_EQ(AppsUseDarkTheme(), false);
    key.setString(u"AppsUseLightTheme", u"0");
    EXPECT_EQ(AppsUseDarkTheme(), std::nullopt) << "not a DWORD";
    key.deleteValue(u"AppsUseLightTheme");
}

}  // namespace
}  // namespace iw::host
