#pragma once
// Whether an address is on a private IPv4 network, for the tablet link and the adapter list.
// Pure; any thread.

#include <QString>

namespace iw {

// A dotted IPv4 address (checked by the caller) in 10/8, 172.16/12 or 192.168/16; only the
// first two parts are read.
bool isLocalAddress(const QString& address);

}  // namespace iw
