#pragma once
// The file sync's temporary folders below the application cache folder:
// <cache>/.cache_sync/upload and <cache>/.cache_sync/download.

#include <QString>

namespace iw::file_sync {

// <cache>/.cache_sync, not created.
QString syncCacheFolder();
QString uploadCacheFolder();
QString downloadCacheFolder();
// The path (absolute, canonical) lies inside syncCacheFolder.
bool insideSyncCache(const QString& path);

}  // namespace iw::file_sync
