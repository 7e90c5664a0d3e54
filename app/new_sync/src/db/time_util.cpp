#include "new_sync/db/time_util.h"

#include "core/clock.h"

namespace iw::file_sync::time_util {

QDateTime utcTime() {
    const auto micros = clock().now().time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
}

}  // namespace iw::file_sync::time_util
