#pragma once
// The connection and sync states that the sync-status display and the sync button show.
// Members are only compared, never stored, so their order is free to grow at the end.

#include <QString>

namespace iw {

enum class SocketStatus {
    connectSuccess,
    connecting,  // shown with the text of "file_explorer_connecting"
    disconnect,
    connectTimeout,
    netError,
    syncing,
    syncFinish,
    clickSync,
    waiting,
    syncFail,
};

// "SocketStatus." and the member's name.
QString socketStatusText(SocketStatus status);

}  // namespace iw
