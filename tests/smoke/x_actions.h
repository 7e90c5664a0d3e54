#pragma once
// What a user does to the program on a private X server (test_support/x_display.h) that the
// smoke tests need: keys, pointer and window size through xdotool, a grab of the screen, closing
// its window as the title bar's close button does (WM_DELETE_WINDOW), and picking its tray
// menu's Exit in a system tray.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace iw::test {

// xdotool on the display: its output, or nothing when it fails or takes over 30 s.
std::optional<QByteArray> tryXdotool(const QString& display, const QStringList& arguments);
// The same, with a test failure when it fails.
QByteArray xdotool(const QString& display, const QStringList& arguments);

// A window's place and size on the screen, as xdotool reports it.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowGeometry geometryOf(const QString& display, const QString& window);
// None when the window has gone (a dialog may close between a search and this question).
std::optional<WindowGeometry> tryGeometryOf(const QString& display, const QString& window);

// The whole screen as it shows now, saved as screenshots/<name> (below the working folder).
QImage grabScreen(const QString& display, const QString& name);

// A left click as a user's: the pointer comes in first, so the widget has seen it enter.
void click(const QString& display, int x, int y);

// Sends WM_DELETE_WINDOW to every mapped top-level window of the process (no window manager
// runs, so they are the root's children); true when one got it.
bool askWindowsToClose(const QString& display, qint64 pid);
// The visible top-level windows of the process other than its main window: its dialogs.
QStringList dialogsOf(const QString& display, qint64 pid, const QString& mainWindow);
// Whether the process has a mapped top-level window.
bool hasMappedWindow(const QString& display, qint64 pid);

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
