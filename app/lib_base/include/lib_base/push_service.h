#pragma once
// The pieces of the push socket's signed address: device type, random code, signature, and the
// socket options.

#include "socketio/socketio_client.h"

#include <QByteArray>
#include <QString>

namespace iw::push_service {

// Stays "WINDOWS" on every platform: the cloud knows desktop clients by it.
QString deviceType();

// The "channel" header of the cloud calls that name the device: the session token (empty when
// signed out), "_", the device type directly followed by the tablet-link client id, "_", the
// push socket's random code.
QString channel(const QString& token, const QString& clientId, const QString& randomCode);

// The current time on iw::clock() in milliseconds since 1970-01-01 UTC, as decimal text.
QString random();

// HMAC-SHA256 of the UTF-8 text keyed with the key's characters themselves, Base64-encoded,
// with every character that is not an ASCII letter or digit removed.
QString signData(const QString& text, const QByteArray& key);

// Websocket only; 5 reconnection attempts, 5000 ms delay and maximum, randomisation 0.5;
// 20000 ms connection time-out.
sio::SocketOptions createOps();

}  // namespace iw::push_service
