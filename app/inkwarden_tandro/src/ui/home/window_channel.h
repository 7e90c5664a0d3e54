#pragma once
// WindowChannel: what the tray does with the main window. It acts on the window manager's main
// window, never on whatever window happens to be in front.
//
// quitApplication saves the window bounds ("window_width", "window_height", "window_x",
// "window_y" in the shared preferences), then lets pending work end within 3 s on the
// application clock (each open store's last save, the overlay status file, the app database's
// queue, the log) and ends the process with exit code 0, whatever of that failed.

#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::shell {

class SyncOverlayBridge;

class WindowChannel {
public:
    static constexpr auto kQuitDeadline = std::chrono::seconds(3);

    static QCoro::Task<> quitApplication(std::function<void(int code)> exitProcess, SyncOverlayBridge* bridge);
    static QCoro::Task<> saveWindowBounds();
    // Restores the main window (out of the minimised state, shown) and raises it.
    static QCoro::Task<> restoreWindow();
    // Restores the main window and makes it the active one.
    static void leftClickRestoreForWin();
};

}  // namespace iw::shell
