#pragma once
// The text digest of the syncs' temporary names (sync_base/transfer/digests.h), under the name
// the file sync's code uses.

#include "sync_base/transfer/digests.h"

namespace iw::file_sync {

using sync_base::md5OfCodeUnitLowBytes;

}  // namespace iw::file_sync
