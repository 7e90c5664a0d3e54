#pragma once
// Opening a TCP connection to a tablet with a time limit on iw::clock(). UI thread.

#include "core/iw_error.h"

#include <QTcpSocket>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace iw::assistant {

class TcpConnectError : public IwError {
public:
    using IwError::IwError;
};

// Completes once socket is connected to host:port; throws TcpConnectError on a refusal, another
// socket error or when the limit passes first (the attempt is then aborted).
QCoro::Task<> connectTcp(QTcpSocket& socket, QString host, quint16 port, std::chrono::milliseconds limit);

// Test seam: how an attempt starts (connectToHost unless replaced; none restores it). A starter
// that does nothing stands for a host that never answers.
using TcpConnectStarter = std::function<void(QTcpSocket& socket, const QString& host, quint16 port)>;
void setTcpConnectStarter(TcpConnectStarter starter);

}  // namespace iw::assistant
