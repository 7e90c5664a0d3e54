#pragma once
// A private X server for the tests that need a real window system: Xvfb on a display number it
// picks itself, alone, managed by a window manager (openbox) or composited by a compositing
// manager (xcompmgr), which draws every window from its own off-screen picture. Programs
// started with environment() draw on it through Qt's xcb platform. Both processes end with
// the object.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace iw::test {

class XDisplay {
public:
    enum class WindowManager { none, openbox, xcompmgr };

    // Whether Xvfb is installed.
    static bool available();

    // Starts the server (and the window manager, once it manages the screen or composites
    // it); throws std::runtime_error when either does not start. The window manager keeps its settings
    // and cache under stateFolder, and the clients their runtime folder.
    // screen: Xvfb's "<width>x<height>x<depth>".
    XDisplay(WindowManager manager, const QString& stateFolder, const QString& screen = QStringLiteral("1280x1024x24"));
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":<number>"
    QString display() const { return display_; }
    // The system's environment with DISPLAY, the xcb platform and the runtime folder set.
    QProcessEnvironment environment() const { return environment_; }

private:
    static void stop(QProcess& process);
    void startOpenbox();
    void startCompositor();

    QProcess server_;
    QProcess manager_;
    QString display_;
    QProcessEnvironment environment_;
};

}  // namespace iw::test
