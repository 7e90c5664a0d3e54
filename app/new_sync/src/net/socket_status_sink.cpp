/*
 * Logs each socket status and then hands it to the one sink held for the process; while no sink is
 * set, the status is only logged.
 */
#include "new_sync/net/socket_status_sink.h"

#include "lib_base/alog.h"

namespace iw::file_sync {
namespace {

SocketStatusSink& currentSink() {
    static SocketStatusSink sink;
    return sink;
}

}  // namespace

void setSocketStatusSink(SocketStatusSink sink) { currentSink() = std::move(sink); }

void showSocketStatus(SocketStatus status, const QString& message, const std::optional<ErrorState>& newState) {
    ALog(QStringLiteral("showSocketStatus ") + socketStatusText(status) + QLatin1Char(' ') + message);
    if (currentSink()) currentSink()(status, message, newState);
}

}  // namespace iw::file_sync
