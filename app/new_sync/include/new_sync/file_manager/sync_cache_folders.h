#pragma once
// The file sync's temporary folders below the application cache folder:
// <cache>/.cache_sync/upload and <cache>/.cache_sync/download. They hold copies of the user's
// files, so the folders are the owner's alone (0700) and so is every file made in them (0600).

#include <QString>

namespace iw::file_sync {

// <cache>/.cache_sync, not created.
QString syncCacheFolder();
QString uploadCacheFolder();
QString downloadCacheFolder();
// The path (absolute, canonical) lies inside syncCacheFolder.
bool insideSyncCache(const QString& path);

// Blocking: the sync cache folder and the folder (one below it) get mode 0700.
void restrictSyncCacheFolders(const QString& folder);
// Blocking: a file of the sync cache gets mode 0600. False when it cannot be changed.
bool restrictToOwner(const QString& file);
// Blocking: a file leaving the sync cache for the sync folder gets the mode a file the user
// makes there has (0666 without the process's umask).
bool giveNewFileMode(const QString& file);

}  // namespace iw::file_sync
