#pragma once
// What the sync programs the soak tests start share: the stores of a data folder opened as a
// signed-in program opens them, and the records written back for the test to read.
// The data folder holds "state" (the sign-in, device and settings stores; the settings name the
// sync root); the configuration (INKWARDEN_CONFIG) names the cloud: its api.* bases.

#include "lib_base/database/app_database.h"
#include "lib_base/socket_manager_client.h"
#include "new_sync/db/db_data_extension.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace iw::file_sync::runner {

// Registers the sign-in, device and settings stores of "state", the HTTP client's interceptor and
// base, and the app database (answered once ready).
QCoro::Task<std::shared_ptr<db::AppDatabase>> openStores(QString folder);

// The push client's sources of a signed-in program: the stored token and client id, one push
// host at IW_PUSH_ORIGIN (a socket.io peer's origin).
PushSocketSources pushSources();

// The bytes written to a sibling file moved over the target; false when that failed.
bool writeThroughSibling(const QString& target, const QByteArray& bytes);

// The records as JSON in "records.json" of the folder, through a sibling file moved over the
// last run's.
bool writeRecords(const QString& folder, const SyncRecords& records);

}  // namespace iw::file_sync::runner
