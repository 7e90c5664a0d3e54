#include "test_support/x_display.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>

namespace iw::test {
namespace {

constexpr auto startBound = std::chrono::seconds(30);
const QByteArray managerReady = QByteArrayLiteral("iw-window-manager-ready");

// Reads the process's output until a line holds the text (any line for an empty text); the
// line, or empty when the process ended or the bound passed first.
QByteArray waitForLine(QProcess& process, const QByteArray& text) {
    const QDeadlineTimer bound(startBound);
    while (!bound.hasExpired() && process.state() != QProcess::NotRunning) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.contains(text)) return line;
        }
        process.waitForReadyRead(200);
    }
    return {};
}

bool compositorOwnsScreen(const QString& display) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S0");
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_NONE;
            std::free(owner);
            std::free(atom);
        }
    }
    xcb_disconnect(connection);
    return owned;
}

}  // namespace

bool XDisplay::available() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

XDisplay::XDisplay(WindowManager manager, const QString& stateFolder, const QString& screen) {
    // -displayfd: the server takes the first free number and writes it on the descriptor.
    // -noreset: by default the server resets once its last client leaves, and a connection that
    // comes while it resets is refused; the tests' short-lived clients (xdotool, the grabs) leave
    // and come all the time while the program under test connects.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), screen, QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000)) throw std::runtime_error("Xvfb did not start");
    const QByteArray number = waitForLine(server_, QByteArray());
    if (number.isEmpty()) throw std::runtime_error("Xvfb gave no display");
    display_ = QLatin1Char(':') + QString::fromLatin1(number);

    const QString runtime = stateFolder + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("DISPLAY"), display_);
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (manager == WindowManager::none) return;

    QProcessEnvironment managerEnvironment = environment_;
    managerEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), stateFolder + QStringLiteral("/config"));
    managerEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), stateFolder + QStringLiteral("/cache"));
    manager_.setProcessEnvironment(managerEnvironment);
    manager_.setStandardErrorFile(QProcess::nullDevice());
    try {
        if (manager == WindowManager::openbox) startOpenbox();
        else startCompositor();
    } catch (...) {
        stop(manager_);
        stop(server_);
        throw;
    }
}

void XDisplay::startOpenbox() {
    // The start-up command runs once openbox manages the screen.
    manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                               QStringLiteral("/bin/echo ") + QString::fromLatin1(managerReady)});
    if (!manager_.waitForStarted(10000) || waitForLine(manager_, managerReady).isEmpty())
        throw std::runtime_error("openbox did not start");
}

void XDisplay::startCompositor() {
    manager_.start(QStringLiteral("xcompmgr"), {});
    if (!manager_.waitForStarted(10000)) throw std::runtime_error("xcompmgr did not start");
    // A compositing manager announces itself by owning the screen's _NET_WM_CM_S0 selection.
    const QDeadlineTimer bound(startBound);
    while (!bound.hasExpired() && manager_.state() == QProcess::Running) {
        if (compositorOwnsScreen(display_)) return;
        manager_.waitForFinished(100);
    }
    throw std::runtime_error("xcompmgr did not composite the screen");
}

XDisplay::~XDisplay() {
    stop(manager_);
    stop(server_);
}

void XDisplay::stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(5000);
}

}  // namespace iw::test
