#pragma once
// Long clipboard texts over the tablet's TCP port: "TCP_STRING|<bytes>|<text>\n" in chunks of
// 8192 bytes 5 ms apart, three attempts 2 s apart; and the connection probe. Stateless; the
// pauses run on iw::clock(). UI thread.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant::keyboard_link {

class TcpStringClient {
public:
    // Called after each chunk with the bytes written in this attempt and those of the whole
    // exchange without its final "\n".
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // Whether a connection to the port opens within 5 s (closed at once).
    static QCoro::Task<bool> checkConnection(QString host);
    // True once the whole exchange was written; false for an empty text or three failed attempts.
    static QCoro::Task<bool> sendString(QString host, QString text, Progress progress);
};

}  // namespace iw::assistant::keyboard_link
