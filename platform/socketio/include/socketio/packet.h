#pragma once
// The text frames of Engine.IO 3 carrying socket.io protocol 4 on the default namespace "/".
//   engine:  0 open{sid,upgrades,pingInterval,pingTimeout}  1 close  2 ping  3 pong  4 message  6 noop
//   message: 40 connect  41 disconnect  42["name",data]  44 error-data
// Frames for other namespaces, acknowledgement ids and binary packets are not used here.

#include <QString>
#include <nlohmann/json.hpp>

namespace iw::sio {

enum class FrameKind { open, close, ping, pong, noop, connect, disconnect, event, error, ignored };

struct Frame {
    FrameKind kind = FrameKind::ignored;
    QString eventName;            // event
    nlohmann::ordered_json data;  // open: the handshake; event: the first argument; error: the data
};

Frame decodeFrame(const QString& text);

QString encodePing();
QString encodeDisconnect();
// 42["name"] or 42["name",data]
QString encodeEvent(const QString& name, const nlohmann::ordered_json* data);

}  // namespace iw::sio
