/*
 * Drives a program on a given X display by two routes: the xdotool command for pointer, keys and
 * geometry, and short-lived xcb connections for what is asked of the server itself, such as which
 * windows belong to a process. The xcb lookups go through windowsOf, which walks the tree below
 * the root and keeps the viewable windows whose _NET_WM_PID matches. The try functions report
 * failure as an empty optional, while xdotool and geometryOf record a test failure and go on with
 * an empty value. Waits for the tray and its menu poll until kWaitBound, with a new connection
 * each round.
 */
#include "x_actions.h"

#include "test_support/wait_until.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace iw::test {
namespace {

// xcb_connect returns an object even when it cannot connect, so ok() has to be asked before the
// handle is used. The destructor disconnects in both cases, which also frees the object of a
// failed attempt.
struct Connection {
    explicit Connection(const QString& display) : handle(xcb_connect(display.toUtf8().constData(), nullptr)) {}
    ~Connection() { xcb_disconnect(handle); }
    bool ok() const { return handle && xcb_connection_has_error(handle) == 0; }
    xcb_connection_t* handle;
};

// The 0 is only_if_exists, so the server creates a name it does not know yet, and XCB_ATOM_NONE is
// left for a failed request. xcb replies are allocated with malloc, hence the std::free deleter
// here and in the functions below.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<quint32> pidOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    // A window without the property, or with one of another type, answers with a value of length 0
    // rather than an error, so the reply alone proves nothing. Only a full 32-bit value is read.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

// The window and, with a window manager, the frames around the windows below the root.
void collectWindows(xcb_connection_t* connection, xcb_window_t parent, int depth, std::vector<xcb_window_t>& windows) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr), &std::free);
    // A window can be destroyed between being listed and being queried. Its reply is then null,
    // and the walk goes on with its siblings.
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // A window is listed before its descendants. Depth 0 stops at the direct children of
        // parent, and each further level costs one more query per window.
        windows.push_back(children[i]);
        if (depth > 0) collectWindows(connection, children[i], depth - 1, windows);
    }
}

// Viewable is stricter than mapped: the ancestors must be mapped as well, so a mapped window
// inside a hidden one does not count.
bool isViewable(xcb_connection_t* connection, xcb_window_t window) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr), &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The process's viewable windows down to `depth` levels below the root.
std::vector<xcb_window_t> windowsOf(xcb_connection_t* connection, qint64 pid, int depth) {
    // The iterator starts at the server's first screen, and only that one is searched.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    std::vector<xcb_window_t> windows;
    collectWindows(connection, screen->root, depth, windows);
    // An empty optional is unequal to any pid, so windows without a readable pid drop out too. The
    // pid is compared first, which spares the attributes query for windows of other processes.
    std::erase_if(windows, [&](xcb_window_t window) {
        return pidOf(connection, window, pidAtom) != static_cast<quint32>(pid) || !isViewable(connection, window);
    });
    return windows;
}

}  // namespace

std::optional<QByteArray> tryXdotool(const QString& display, const QStringList& arguments) {
    QProcess tool;
    // The environment set on a QProcess replaces the inherited one, so it starts as a copy of the
    // test's own and differs only in DISPLAY.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    // waitForFinished is also false when xdotool could not be started. The exit code has a meaning
    // only after a normal exit, so that is tested before it.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
    return tool.readAllStandardOutput();
}

QByteArray xdotool(const QString& display, const QStringList& arguments) {
    const std::optional<QByteArray> output = tryXdotool(display, arguments);
    EXPECT_TRUE(output) << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString();
    return output.value_or(QByteArray());
}

WindowGeometry geometryOf(const QString& display, const QString& window) {
    const std::optional<WindowGeometry> geometry = tryGeometryOf(display, window);
    EXPECT_TRUE(geometry) << "no window " << window.toStdString();
    return geometry.value_or(WindowGeometry{});
}

std::optional<WindowGeometry> tryGeometryOf(const QString& display, const QString& window) {
    const std::optional<QByteArray> reported = tryXdotool(display, {"getwindowgeometry", "--shell", window});
    if (!reported) return std::nullopt;
    WindowGeometry geometry;
    // The output holds NAME=value lines: "WIDTH=800" splits into two parts and sets width to 800.
    // The empty piece after the last newline has one part and is skipped. A name that does not
    // appear leaves its field at 0.
    for (const QByteArray& line : reported->split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2) continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X") geometry.x = value;
        if (pair[0] == "Y") geometry.y = value;
        if (pair[0] == "WIDTH") geometry.width = value;
        if (pair[0] == "HEIGHT") geometry.height = value;
    }
    return geometry;
}

QImage grabScreen(const QString& display, const QString& name) {
    // The folder has to exist before the grab program is given a file path inside it.
    QDir().mkpath(QDir::currentPath() + QStringLiteral("/screenshots"));
    const QString file = QDir::currentPath() + QStringLiteral("/screenshots/") + name;
    QProcess grab;
    grab.start(QStringLiteral(IW_GRAB_PATH), {display, file});
    EXPECT_TRUE(grab.waitForFinished(30000) && grab.exitCode() == 0) << grab.readAllStandardError().toStdString();
    // A failed grab is recorded above without ending the test. If the file cannot be loaded, the
    // caller gets a null image.
    return QImage(file);
}

// A failed search gives an empty list and no test failure. Ids are compared as text, so mainWindow
// must be written the way xdotool prints ids.
QStringList dialogsOf(const QString& display, qint64 pid, const QString& mainWindow) {
    QStringList found;
    for (const QByteArray& id : tryXdotool(display, {"search", "--onlyvisible", "--pid", QString::number(pid)}).value_or(QByteArray()).split('\n'))
        if (!id.isEmpty() && QString::fromLatin1(id) != mainWindow) found << QString::fromLatin1(id);
    return found;
}

void click(const QString& display, int x, int y) {
    xdotool(display, {"mousemove", "--sync", QString::number(x), QString::number(y)});
    // The sync option waits for the pointer's move, not for the program to handle it, so this
    // pause gives its event loop time before the button goes down.
    QThread::msleep(300);
    xdotool(display, {"click", "1"});
}

bool askWindowsToClose(const QString& display, qint64 pid) {
    Connection connection(display);
    if (!connection.ok()) return false;
    const xcb_atom_t protocols = atom(connection.handle, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection.handle, "WM_DELETE_WINDOW");
    bool asked = false;
    for (xcb_window_t window : windowsOf(connection.handle, pid, 0)) {
        // The close request has a fixed form: type WM_PROTOCOLS, 32-bit data, the WM_DELETE_WINDOW
        // atom in the first word and a timestamp in the second.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(connection.handle, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        asked = true;
    }
    // A round trip before the connection closes: the server drops requests it has not yet
    // carried out when their client hangs up, so a bare flush loses the close now and then.
    std::free(xcb_get_input_focus_reply(connection.handle, xcb_get_input_focus(connection.handle), nullptr));
    // True means that a request was sent, not that a window has closed.
    return asked;
}

bool hasMappedWindow(const QString& display, qint64 pid) {
    Connection connection(display);
    return connection.ok() && !windowsOf(connection.handle, pid, 0).empty();
}

bool XTray::start(const QString& display) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (program.isEmpty()) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tray_.setProcessEnvironment(environment);
    tray_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tray_.start(program, {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"), QStringLiteral("right"),
                          QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200"),
                          QStringLiteral("--heighttype"), QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("32")});
    // This tells only that the process runs. Icons can dock later, once the selection polled for
    // below has an owner.
    if (!tray_.waitForStarted()) return false;
    // The tray is up once it owns the screen's tray selection.
    QDeadlineTimer deadline(kWaitBound);
    // The state test ends the wait early when trayer exits by itself.
    while (!deadline.hasExpired() && tray_.state() == QProcess::Running) {
        Connection connection(display);
        if (connection.ok()) {
            std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
                xcb_get_selection_owner_reply(
                    connection.handle, xcb_get_selection_owner(connection.handle, atom(connection.handle, "_NET_SYSTEM_TRAY_S0")),
                    nullptr),
                &std::free);
            if (owner && owner->owner != XCB_WINDOW_NONE) return true;
        }
        QThread::msleep(20);
    }
    // A tray that still runs without owning the selection is left for the destructor to end.
    return false;
}

XTray::~XTray() {
    if (tray_.state() == QProcess::NotRunning) return;
    tray_.kill();
    // Waiting after the kill makes sure the process is gone before the QProcess member is
    // destroyed.
    tray_.waitForFinished();
}

bool pickLastTrayMenuItem(const QString& display, qint64 pid) {
    std::optional<xcb_window_t> icon;
    std::size_t shownBefore = 0;
    {
        Connection connection(display);
        if (!connection.ok()) return false;
        // The icon is docked inside the tray's window, so it is never a top-level window.
        const std::vector<xcb_window_t> topLevel = windowsOf(connection.handle, pid, 0);
        shownBefore = topLevel.size();
        // The walk to depth 4 returns the top-level windows again, so those are left out: with A
        // from the first walk and A, B from this one, B is the icon. Among several nested matches
        // the last one in walk order is taken.
        for (xcb_window_t window : windowsOf(connection.handle, pid, 4))
            if (std::find(topLevel.begin(), topLevel.end(), window) == topLevel.end()) icon = window;
    }
    if (!icon) return false;
    // The menu is a top-level window of its own while it is up.
    const auto menuShown = [&] {
        Connection connection(display);
        // The menu is recognised by count, not by identity: with one top-level window before the
        // click, two mean that it is up. The program's other top-level windows must therefore stay
        // the same meanwhile.
        return connection.ok() && windowsOf(connection.handle, pid, 0).size() > shownBefore;
    };
    // With the window option the position 4, 4 counts from the icon's own top left corner. Button
    // 3 is the right one.
    if (!tryXdotool(display, {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(*icon), QStringLiteral("4"),
                              QStringLiteral("4"), QStringLiteral("click"), QStringLiteral("3")}))
        return false;
    QDeadlineTimer deadline(kWaitBound);
    // Keys sent before the menu is up would miss it, so nothing is typed until it shows.
    while (!menuShown()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return tryXdotool(display, {QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}).has_value();
}

}  // namespace iw::test
