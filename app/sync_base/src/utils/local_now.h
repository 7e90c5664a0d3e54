#pragma once
// Now on iw::clock() as a local date and time, for the engine's time stamps.

#include "core/clock.h"

#include <QDateTime>

#include <chrono>

namespace iw::sync_base {

inline QDateTime localNow() {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
}

}  // namespace iw::sync_base
