#pragma once
// Where the file sync tells the sync-status display a status: the push connection's (connected;
// waiting while another device syncs) and the running sync's (syncing with its percentage and
// text, finished, failed with the error's state). The shell points it at its sync-status service
// when that starts; without a sink the status is only logged. UI thread.

#include "new_sync/utils/sync_errors.h"

#include "lib_base/socket_status.h"

#include <functional>
#include <optional>

namespace iw::file_sync {

using SocketStatusSink = std::function<void(SocketStatus status, const QString& message, const std::optional<ErrorState>& newState)>;

// An empty sink removes the current one.
void setSocketStatusSink(SocketStatusSink sink);
void showSocketStatus(SocketStatus status, const QString& message = {}, const std::optional<ErrorState>& newState = std::nullopt);

}  // namespace iw::file_sync
