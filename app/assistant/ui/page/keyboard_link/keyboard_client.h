#pragma once
// The PC's end of the keyboard link: a UDP socket on a port the system chooses (new at every
// start) from which the keyboard page sends and on which the tablet's datagrams arrive. It
// watches the heartbeat, follows the tablet's keyboard visibility and takes the tablet's
// clipboard (inline, or fetched over TCP) onto the PC's. Datagrams count only when they come
// from the target tablet. UI thread.

#include "core/clock.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUdpSocket>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace iw::assistant::keyboard_link {

// What the client learns, observed by the keyboard page.
class LinkState : public QObject {
    Q_OBJECT
public:
    bool keyboardVisible() const { return keyboardVisible_; }
    bool connected() const { return connected_; }
    void setKeyboardVisible(bool on) { set(keyboardVisible_, on, &LinkState::keyboardVisibleChanged); }
    void setConnected(bool on) { set(connected_, on, &LinkState::connectedChanged); }
    // The last clipboard text seen on the PC or received from the tablet.
    std::optional<QString> lastClipboardText;

signals:
    void keyboardVisibleChanged(bool on);
    void connectedChanged(bool on);

private:
    void set(bool& field, bool on, void (LinkState::*changed)(bool)) {
        if (field == on) return;
        field = on;
        emit(this->*changed)(on);
    }
    bool keyboardVisible_ = false;
    bool connected_ = false;
};

class KeyboardClient : public QObject {
    Q_OBJECT
public:
    // targetIp gives the tablet's address, asked at every datagram.
    KeyboardClient(LinkState& state, std::function<QString()> targetIp, QObject* parent = nullptr);
    ~KeyboardClient() override;

    // Stops any earlier socket and binds a new one; without success socket() stays null.
    QCoro::Task<> start();
    void stop();
    QUdpSocket* socket() const { return socket_; }
    // How many datagrams of the target tablet were handled so far.
    qint64 handledCount() const { return handled_; }

    QCoro::Task<> _fetchClipboardViaTcp(QString host);

private:
    void onReadable();
    void handle(const QString& text, const QHostAddress& sender);
    void _startHeartbeatCheck();

    LinkState& state_;
    std::function<QString()> targetIp_;
    QPointer<QUdpSocket> socket_;
    std::optional<TimePoint> lastHeartbeat_;
    std::unique_ptr<Timer> heartbeatTimer_;
    qint64 handled_ = 0;
};

}  // namespace iw::assistant::keyboard_link
