// The main window in this process, with the stand-in engine, on the display's monitors: where
// it opens and what it holds, what saves its placement, the system close and WM_CLOSE.

#include "host_core/plugin_order.h"
#include "host_win32/display_monitors.h"
#include "host_win32/hand_over.h"
#include "host_win32/shellui_window.h"
#include "host_win32/stand_in_view.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

namespace iw::host {
namespace {

using test::storedPlacement;
using test::StoredPlacement;
using test::windowRect;

template <std::size_t Count>
std::vector<std::string> namesOf(const std::array<std::string_view, Count>& names) {
    return {names.begin(), names.end()};
}

Rect clientRectOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return {int(client.left), int(client.top), int(client.right), int(client.bottom)};
}

// The program's message loop, bounded: the quit code, or -1 when no quit came in time.
int runMessageLoop() {
    const UINT_PTR deadline = SetTimer(nullptr, 0, 10000, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && !message.hwnd && message.wParam == deadline) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, deadline);
    return message.message == WM_QUIT ? int(message.wParam) : -1;
}

class ShelluiWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::deletePlacement(); }
    void TearDown() override { test::deletePlacement(); }

    int monitorCount() const { return CountMonitors(*monitors_); }

    std::shared_ptr<const DisplayMonitors> monitors_ = std::make_shared<const DisplayMonitors>();
    StandInEngines engines_;
    ShelluiWindow window_{ProjectForDataFolder(L"data"), engines_.factory(), monitors_};
};

TEST_F(ShelluiWindowTest, TheOpenedWindowShowsTheViewOverItsClientAreaAndGaveTheEngineItsPlugins) {
    ASSERT_TRUE(window_.OpenWindow(kMainWindowTitle, 100, 80, 900, 700));
    const HWND window = window_.GetHandle();
    EXPECT_EQ(FindWindowW(kWindowClassName, kMainWindowTitle), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(windowRect(window), (Rect{100, 80, 1000, 780}));
    EXPECT_EQ(storedPlacement(), (StoredPlacement{100, 80, 900, 700, monitorCount()})) << "saved once shown";

    ASSERT_EQ(engines_.records().size(), 1u);
    const StandInRecord& engine = *engines_.records().front();
    EXPECT_EQ(engine.registeredPlugins, namesOf(kMainWindowPlugins));
    const HWND view = GetWindow(window, GW_CHILD);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetFocus(), view);
    EXPECT_EQ(clientRectOnScreen(view), clientRectOnScreen(window));
    SetWindowPos(window, nullptr, 0, 0, 1100, 750, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientRectOnScreen(view), clientRectOnScreen(window)) << "the view follows a resize";
    EXPECT_EQ(storedPlacement(), (StoredPlacement{100, 80, 1100, 750, monitorCount()}));

    RECT suggested{200, 150, 1300, 1000};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(windowRect(window), (Rect{200, 150, 1300, 1000})) << "the new DPI's suggested rectangle";
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(engine.fontReloads, 1);

    auto secondary = std::make_shared<StandInRecord>();
    const std::unique_ptr<ViewController> secondaryView = OpenStandInSubWindow(400, 300, secondary);
    EXPECT_EQ(secondary->registeredPlugins, namesOf(kSubWindowPlugins)) << "through the multi-window host";
}

TEST_F(ShelluiWindowTest, TheSystemCloseSavesAndHidesAndAWmCloseSavesDestroysAndEndsTheLoopWithZero) {
    ASSERT_TRUE(window_.OpenWindow(kMainWindowTitle, 120, 90, 900, 700));
    window_.SetQuitOnDestroy(true);
    const HWND window = window_.GetHandle();
    const StandInRecord& engine = *engines_.records().front();

    test::deletePlacement();
    // The window menu's Close, the title bar's button and Alt+F4 differ in the low four bits.
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(engine.engineRunning);
    EXPECT_EQ(storedPlacement(), (StoredPlacement{120, 90, 900, 700, monitorCount()}));

    window_.ShowNormal();
    test::deletePlacement();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(window_.GetHandle(), nullptr);
    EXPECT_FALSE(engine.engineRunning) << "the engine ends with the window";
    EXPECT_EQ(storedPlacement(), (StoredPlacement{120, 90, 900, 700, monitorCount()}));
}

TEST_F(ShelluiWindowTest, MaximisingOrMinimisingSavesNothingAndRestoringSavesTheNormalRectangle) {
    ASSERT_TRUE(window_.OpenWindow(kMainWindowTitle, 100, 80, 900, 700));
    const HWND window = window_.GetHandle();
    test::deletePlacement();
    ShowWindow(window, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(window));
    EXPECT_EQ(storedPlacement(), std::nullopt);
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(storedPlacement(), (StoredPlacement{100, 80, 900, 700, monitorCount()}));

    test::deletePlacement();
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    EXPECT_EQ(storedPlacement(), std::nullopt);
}

TEST_F(ShelluiWindowTest, AWindowWhoseEngineCannotStartDoesNotOpen) {
    ShelluiWindow window(ProjectForDataFolder(L"data"), [](int, int, const EngineProject&) { return nullptr; },
                         monitors_);
    EXPECT_FALSE(window.OpenWindow(kMainWindowTitle, 100, 80, 900, 700));
}

}  // namespace
}  // namespace iw::host
