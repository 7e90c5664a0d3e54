// The program's Windows entry: a second start hands its command line to the running instance
// and ends with 1; the first opens the main window where it was left and runs the message loop
// until the window is destroyed (0), or ends with 1 when the window or its view cannot be made.

#include "host_win32/command_line.h"
#include "host_win32/console.h"
#include "host_win32/display_monitors.h"
#include "host_win32/hand_over.h"
#include "host_win32/shellui_window.h"
#include "host_win32/stand_in_view.h"

#include <objbase.h>
#include <windows.h>

namespace {

std::unique_ptr<iw::host::ViewController> makeStandInView(int width, int height, const iw::host::EngineProject&) {
    return std::make_unique<iw::host::StandInViewController>(width, height,
                                                             std::make_shared<iw::host::StandInRecord>());
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t* commandLine, int) {
    using namespace iw::host;
    if (HandOverToRunningInstance(commandLine)) return 1;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) CreateAndAttachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project = ProjectForDataFolder(L"data");
    project.entrypointArguments = GetCommandLineArguments();
    auto monitors = std::make_shared<const DisplayMonitors>();
    auto window = std::make_unique<ShelluiWindow>(std::move(project), &makeStandInView, monitors);
    const PlacementRecord placement = StartPlacement(*monitors);
    if (!window->OpenWindow(kMainWindowTitle, placement.x, placement.y, placement.width, placement.height)) return 1;
    window->SetQuitOnDestroy(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    window.reset();
    return 0;
}
