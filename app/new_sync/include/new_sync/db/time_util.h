#pragma once
// Times the sync writes into its records: now, from iw::clock(), in UTC.

#include <QDateTime>

namespace iw::file_sync::time_util {

QDateTime utcTime();

}  // namespace iw::file_sync::time_util
