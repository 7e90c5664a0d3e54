#pragma once
// The sync history of the app database registered in the dependency registry, looked up at each
// call, so a database opened (or swapped for another user) after the service started counts.
// Without a registered database both calls throw RegistryError.

#include "lib_base/sync_directory/sync_history.h"

namespace iw {

class AppDatabaseSyncHistory final : public SyncHistory {
public:
    QCoro::Task<bool> hasHistory() override;
    QCoro::Task<> clear() override;
};

}  // namespace iw
