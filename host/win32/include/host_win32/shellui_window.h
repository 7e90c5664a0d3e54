#pragma once
// The program's main window: once it exists it starts the engine's view for the project at the
// client area's size, registers the main window's plugins, has the multi-window host register
// the secondary windows' ones, holds the view over its client area, opens the window channel
// "com.inkwarden/window" and shows itself. Its placement is saved on every move and resize of
// the normal window and on close; the system close command (the title bar's button, the window
// menu, Alt+F4) saves and hides it, so the process and the engine live on, while a WM_CLOSE
// destroys it. A hand-over record (hand_over.h) goes to the application as "receiveFilePath".
// UI thread only.

#include "host_core/window_placement.h"
#include "host_win32/view_controller.h"
#include "host_win32/win32_window.h"

namespace iw::host {

inline constexpr char kWindowChannelName[] = "com.inkwarden/window";

class ShelluiWindow final : public Win32Window {
public:
    ShelluiWindow(EngineProject project, ViewControllerFactory makeController,
                  std::shared_ptr<const MonitorProvider> monitors);
    ~ShelluiWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    EngineProject project_;
    ViewControllerFactory makeController_;
    std::shared_ptr<const MonitorProvider> monitors_;
    std::unique_ptr<ViewController> controller_;
    std::unique_ptr<MethodChannel> channel_;
};

// The plugins of the main window's and of a secondary window's engine, in their order.
void RegisterPlugins(ViewEngine& engine);
void RegisterSubWindowPlugins(ViewEngine& engine);
// The multi-window host's callback: a secondary window's engine gets its plugins.
void OnSubWindowCreated(ViewController* controller);

}  // namespace iw::host
