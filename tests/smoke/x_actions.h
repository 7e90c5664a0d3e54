#pragma once
// What a user does to the program on a private X server (test_support/x_display.h) that the
// smoke tests need: closing its window as the title bar's close button does (WM_DELETE_WINDOW),
// and picking its tray menu's Exit in a system tray.

#include <QProcess>
#include <QString>

namespace iw::test {

// Sends WM_DELETE_WINDOW to every mapped top-level window of the process (no window manager
// runs, so they are the root's children); true when one got it.
bool askWindowsToClose(const QString& display, qint64 pid);

// A system tray on the display (trayer, in the bottom right corner, clear of the program's window),
// for the program's icon to dock in; ended with the object.
class XTray {
public:
    // False when trayer is not installed or the tray does not come up.
    bool start(const QString& display);
    ~XTray();

private:
    QProcess tray_;
};

// As a user does: a right click on the process's tray icon, then the context menu's last item
// chosen with the keyboard once the menu shows (Up from the top wraps to it, Return picks it).
// False when the process has no icon in the tray or its menu does not show.
bool pickLastTrayMenuItem(const QString& display, qint64 pid);

}  // namespace iw::test
