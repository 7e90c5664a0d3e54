#pragma once
// The multi-window host of a process. Each window of the program is a process of its own: the
// main window is window 0, a secondary window is the program started again with
// "multi_window", its id and a JSON text. Every window process listens on a local socket named
// by the user and its id, and the windows call named methods on each other through them, one
// JSON message a line: {"method": ..., "args": ..., "from": <sender id>}.
//
// Only the same user reaches a window: the sockets live in a folder of the user's (0700, in
// $XDG_RUNTIME_DIR, else in the application-support folder), a connecting peer's uid is
// checked (SO_PEERCRED), and a line longer than maxLineBytes ends its connection. An id is held
// by a lock on a file beside the socket for the life of the process, so a name left by a
// process that died is removed before listening and a live window's name never is.
//
// "close" is the host's own method: it runs the close action (by default the event loop ends
// with status 0). "handOver" is the other: a start of the program that finds window 0 held
// hands its command-line text to window 0 and waits for the answer line {"handedOver": true},
// which window 0 sends once its hand-over handler has dispatched the text. UI thread only.

#include "core/iw_error.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace iw::multi_window {

// The socket folder is unsafe, a name is too long, or the id is held by a live window.
class MultiWindowError : public IwError {
public:
    using IwError::IwError;
};

// The id is held by a live window process.
class WindowHeldError : public MultiWindowError {
public:
    using MultiWindowError::MultiWindowError;
};

// The method name, its arguments and the id of the window that called it.
using MethodHandler = std::function<void(const QString& method, const QJsonValue& args, int fromWindowId)>;
// The uid of the process at the other end of a connected socket descriptor (none: unknown).
using PeerUidReader = std::function<std::optional<uid_t>(qintptr descriptor)>;
// A handed-over text and the answer to its sender, to be called once the text was dispatched.
using HandOverHandler = std::function<void(const QString& text, std::function<void()> answer)>;

inline constexpr qint64 maxLineBytes = 1 << 20;
inline const QString closeMethod = QStringLiteral("close");
inline const QString handOverMethod = QStringLiteral("handOver");

class MultiWindowHost : public QObject {
    Q_OBJECT
public:
    // The process's host.
    static MultiWindowHost& instance();

    // Listens as window `windowId`. Again with the same id does nothing; another id or an unsafe
    // folder throws MultiWindowError, an id a live window holds WindowHeldError.
    void start(int windowId);
    bool isListening() const;
    // This process's window id (0 until started).
    int windowId() const { return windowId_; }

    // Starts the program again as window `id` with the JSON text (no shell); false when it
    // could not be started (logged).
    bool openWindow(int id, const QString& json);
    // Asks window `id` to close (its host's own "close").
    void closeWindow(int id);
    // Sends the call to window `id` without waiting; a window that is not there is logged.
    void invokeMethod(int id, const QString& method, const QJsonValue& args = {});

    // The handler of this window's calls (one a window; empty: calls are logged and dropped).
    void setMethodHandler(MethodHandler handler);
    // What this window does with a handed-over text (empty: logged, dropped and answered).
    void setHandOverHandler(HandOverHandler handler);
    // Hands the text to window 0 and waits, within the timeout, for its answer; false when
    // window 0 could not be reached or did not answer in time. Blocks without an event loop.
    static bool handOver(const QString& text, int timeoutMs);
    // What "close" does in this window.
    void setCloseAction(std::function<void()> action);
    // Tests stand in another user's peer through this (empty: SO_PEERCRED).
    void setPeerUidReader(PeerUidReader reader);

    // The folder of this user's window sockets (made 0700 when missing) and a window's socket.
    static QString socketFolder();
    static QString serverName(int id);

private:
    MultiWindowHost();
    ~MultiWindowHost() override;

    void stop();
    void acceptConnections();
    void readLines(QLocalSocket* socket);
    void dispatch(QLocalSocket* socket, const QByteArray& line);

    int windowId_ = 0;
    int lockFd_ = -1;
    QLocalServer* server_ = nullptr;
    MethodHandler handler_;
    HandOverHandler handOverHandler_;
    std::function<void()> closeAction_;
    PeerUidReader peerUid_;
};

}  // namespace iw::multi_window
