/*
 * Grants access to every path, without looking at the path at all.
 */
#include "lib_base/sync_directory/sync_directory_access.h"

namespace iw {

QCoro::Task<bool> SyncDirectoryAccess::ensureAccess(QString) { co_return true; }

}  // namespace iw
