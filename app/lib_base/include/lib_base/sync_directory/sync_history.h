#pragma once
// The sync-folder service's view of the app database's sync table.

#include <qcoro/qcorotask.h>

namespace iw {

class SyncHistory {
public:
    virtual ~SyncHistory() = default;
    // Whether the sync table holds any record. Errors throw; the service counts them as none.
    virtual QCoro::Task<bool> hasHistory() = 0;
    // Deletes every record of the sync table, on the database's worker. Errors throw.
    virtual QCoro::Task<> clear() = 0;
};

}  // namespace iw
