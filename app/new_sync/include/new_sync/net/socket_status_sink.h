#pragma once
// Where the file sync's transfers tell the sync-status display a state of the push connection
// (waiting: another device is syncing). The shell points it at its sync-status service when
// that starts; without a sink the state is only logged. UI thread.

#include "lib_base/socket_status.h"

#include <functional>

namespace iw::file_sync {

using SocketStatusSink = std::function<void(SocketStatus status)>;

// An empty sink removes the current one.
void setSocketStatusSink(SocketStatusSink sink);
void showSocketStatus(SocketStatus status);

}  // namespace iw::file_sync
