/*
 * Drives the program's home window through xdotool and reads it back from screen grabs.
 * startProgramWindow must succeed first, because it sets the display, window id and window
 * position that the other steps use. Clicks take window coordinates and add that position, which
 * is read once, so the window must not move afterwards. Each input is followed by a pause, while
 * dialogs are awaited by polling.
 */
#include "home_window_smoke.h"

#include "test_support/wait_until.h"

#include <QThread>

#include <csignal>

namespace iw::test {

using namespace std::chrono_literals;

void HomeWindowSmoke::startProgramWindow() {
    ASSERT_TRUE(state.isValid() && data.isValid());
    display = std::make_unique<XDisplay>(XDisplay::WindowManager::none, state.path(), QStringLiteral("1280x800x24"));
    ProgramOptions options;
    options.display = display->display();
    // The probe is loaded into the program through its environment, so the folder has to be set
    // before the start.
    if (!probeFolder.isEmpty())
        options.environment = {{QStringLiteral("LD_PRELOAD"), QStringLiteral(IW_DIALOG_PROBE_PATH)},
                               {QStringLiteral("IW_DIALOG_PROBE_DIR"), probeFolder}};
    startProgram(program, data, {}, options);
    ASSERT_TRUE(program.waitForStarted());
    const QString firstFrame = QStringLiteral("main first frame route=/");
    // Also stops waiting when the program exits; the next check reports that case.
    ASSERT_TRUE(waitUntil([&] { return logText(data).contains(firstFrame) || program.state() != QProcess::Running; }, 90s))
        << logText(data).toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    window = QString::fromLatin1(xdotool(display->display(), {"search", "--sync", "--name", "^Inkwarden Tandro$"}).split('\n').value(0));
    ASSERT_FALSE(window.isEmpty());
    place = geometryOf(display->display(), window);
}

void HomeWindowSmoke::stopProgram() {
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(30000));
}

void HomeWindowSmoke::pause(std::chrono::milliseconds time) { QThread::msleep(static_cast<unsigned long>(time.count())); }

// With the window at 100, 80, a click at 24, 10 lands on screen position 124, 90.
void HomeWindowSmoke::clickAt(int x, int y) {
    click(display->display(), place.x + x, place.y + y);
    pause();
}

void HomeWindowSmoke::type(const QString& text) {
    xdotool(display->display(), {"type", "--delay", "40", text});
    pause();
}

void HomeWindowSmoke::key(const QString& name) {
    xdotool(display->display(), {"key", name});
    pause();
}

std::optional<HomeWindowSmoke::Dialog> HomeWindowSmoke::dialogShown(const QString& name, const QStringList& known) {
    Dialog dialog;
    const bool shown = waitUntil([&] {
        QStringList dialogs = dialogsOf(display->display(), program.processId(), window);
        // Known dialogs are dropped first, so a second dialog can be awaited while its parent is
        // still open. Exactly one must remain; with none or several the polling goes on.
        dialogs.removeIf([&](const QString& id) { return known.contains(id); });
        if (dialogs.size() != 1) return false;
        // It may close between the search and the question of its place.
        const std::optional<WindowGeometry> at = tryGeometryOf(display->display(), dialogs.front());
        if (!at) return false;
        dialog = {dialogs.front(), *at};
        return true;
    }, 30s);
    if (!shown) {
        ADD_FAILURE() << name.toStdString() << " does not show";
        return std::nullopt;
    }
    return dialog;
}

bool HomeWindowSmoke::dialogsGone() {
    // Counts every dialog, including ones a test passed as known to dialogShown.
    return waitUntil([&] { return dialogsOf(display->display(), program.processId(), window).isEmpty(); }, 30s);
}

QImage HomeWindowSmoke::grab(const QString& name) {
    return grabScreen(display->display(), QStringLiteral("%1_%2.png").arg(grabPrefix, name));
}

}  // namespace iw::test
