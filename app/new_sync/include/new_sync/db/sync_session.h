#pragma once
// The id of the running full sync, set by the sync manager when a full sync starts; it is also
// the name part of the backup the sync writes at its start, which the start-up repair passes
// over. Empty while no full sync has started. UI thread only.

#include <QString>

namespace iw::file_sync {

inline QString currentSyncSessionId;

}  // namespace iw::file_sync
