// The program started for real: a second start hands its command line to the main window of
// this process and ends with 1; a first start opens where its placement was left (fitted),
// hides on the system close and ends with 0 on a WM_CLOSE.

#include "host_win32/display_monitors.h"
#include "host_win32/hand_over.h"
#include "host_win32/shellui_window.h"
#include "host_win32/stand_in_view.h"
#include "host_win32/win32_window.h"
#include "program_path.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace iw::host {
namespace {

using test::programPath;
using test::pumpUntil;
using test::storedPlacement;
using test::StoredPlacement;

class RunningProgram {
public:
    explicit RunningProgram(const std::wstring& arguments) {
        std::wstring commandLine = L"\"" + programPath() + L"\"";
        if (!arguments.empty()) commandLine += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process_);
    }
    ~RunningProgram() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return started_; }
    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    // Its exit code once it ended (this thread's messages dispatched meanwhile), or -1 when it
    // still runs after 30 s.
    int exitCode() const {
        if (!pumpUntil([this] { return !running(); })) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return int(code);
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override { test::deletePlacement(); }
    void TearDown() override { test::deletePlacement(); }

    std::shared_ptr<const DisplayMonitors> monitors_ = std::make_shared<const DisplayMonitors>();
};

TEST_F(HandOverTest, ASecondStartHandsItsCommandLineWithItsNulToTheHiddenWindowAndEndsWithOne) {
    StandInEngines engines;
    ShelluiWindow window(ProjectForDataFolder(L"data"), engines.factory(), monitors_);
    ASSERT_TRUE(window.OpenWindow(kMainWindowTitle, 100, 80, 900, 700));
    const StandInRecord& engine = *engines.records().front();
    const struct {
        std::wstring arguments;
        std::string received;
    } cases[] = {
        {L"C:\\Notes\\\u00e9t\u00e9 one.note", "C:\\Notes\\\xc3\xa9t\xc3\xa9 one.note"},
        {L"\"C:\\My Notes\\a.note\"  --x", "\"C:\\My Notes\\a.note\"  --x"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        SendMessageW(window.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_FALSE(IsWindowVisible(window.GetHandle()));
        const std::size_t before = engine.invocations.size();
        RunningProgram second(c.arguments);
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.exitCode(), 1);
        ASSERT_EQ(engine.invocations.size(), before + 1);
        EXPECT_EQ(engine.invocations.back(), (MethodInvocation{kWindowChannelName, "receiveFilePath", c.received}));
        EXPECT_EQ(engine.copyData.back(),
                  (CopyDataSeen{kHandOverId, std::uint32_t((c.arguments.size() + 1) * sizeof(wchar_t))}));
        EXPECT_TRUE(IsWindowVisible(window.GetHandle())) << "shown again";
    }
}

TEST_F(HandOverTest, AFirstStartOpensWhereItWasLeftHidesOnTheSystemCloseAndEndsWithZeroOnAClose) {
    const std::vector<Monitor> all = monitors_->monitors();
    ASSERT_EQ(all.size(), 1u);
    const Rect& work = all.front().workArea;
    // Left 20 px inside the right edge: pulled back so that the right edge meets it.
    test::storePlacement({work.right - 20, work.top + 150, 1000, 700, 1});
    const StoredPlacement fitted{work.right - 1000, work.top + 150, 1000, 700, 1};

    RunningProgram first(L"");
    ASSERT_TRUE(first.started());
    HWND window = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        window = FindWindowW(kWindowClassName, kMainWindowTitle);
        return window && IsWindowVisible(window);
    }));
    EXPECT_EQ(test::windowRect(window), (Rect{fitted[0], fitted[1], fitted[0] + 1000, fitted[1] + 700}));
    EXPECT_TRUE(pumpUntil([&] { return storedPlacement() == fitted; })) << "saved once shown";

    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(pumpUntil([&] { return !IsWindowVisible(window); }));
    EXPECT_TRUE(first.running());

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
}  // namespace iw::host
