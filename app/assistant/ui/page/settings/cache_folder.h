#pragma once
// The application's cache folder as the settings page sizes and empties it. Links are counted
// and removed as links, never followed, so nothing outside the folder is read or deleted. The
// disk work goes through fileSystemOps() (lib_base/sync_directory/file_system_ops.h). Blocking.

#include <QString>

namespace iw::assistant {

// The bytes of the files below the folder (recursive); an entry that cannot be read is
// logged and skipped, the sum so far kept. 0 for a missing folder.
qint64 cacheSizeBelow(const QString& folder);
// Deletes every entry of the folder with its content, one after the other; the folder stays.
// The first failure throws FileSystemError (the entries before it are gone).
void clearCacheFolder(const QString& folder);

}  // namespace iw::assistant
