/*
 * Names a SocketStatus as text with its type in front, so connecting gives
 * "SocketStatus.connecting".
 */
#include "lib_base/socket_status.h"

namespace iw {

QString socketStatusText(SocketStatus status) {
    // Stays empty for a value outside the enumerators, which then gives just "SocketStatus.".
    // Without a default case, compilers can warn when a new enumerator lacks a name.
    const char* name = "";
    switch (status) {
    case SocketStatus::connectSuccess: name = "connectSuccess"; break;
    case SocketStatus::connecting: name = "connecting"; break;
    case SocketStatus::disconnect: name = "disconnect"; break;
    case SocketStatus::connectTimeout: name = "connectTimeout"; break;
    case SocketStatus::netError: name = "netError"; break;
    case SocketStatus::syncing: name = "syncing"; break;
    case SocketStatus::syncFinish: name = "syncFinish"; break;
    case SocketStatus::clickSync: name = "clickSync"; break;
    case SocketStatus::waiting: name = "waiting"; break;
    case SocketStatus::syncFail: name = "syncFail"; break;
    }
    return QStringLiteral("SocketStatus.") + QString::fromLatin1(name);
}

}  // namespace iw
