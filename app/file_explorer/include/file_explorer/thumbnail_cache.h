#pragma once
// The cache of entry previews: PNG files in ".thumbnails" of the application's cache folder.
// The start-up clean-up removes what has not been read for two hours; previews taken from the
// cache get their access time set, so what is in use stays.

#include "core/clock.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::file_explorer {

// <cache location>/.thumbnails (not created).
QString thumbnailFolder();
// The preview file of a key text: <folder>/<MD5 of the key's UTF-8, 32 lower-case hex>.png.
QString thumbnailPath(const QString& key);
// Sets the file's access time to now (relatime mounts would not), keeping its modification time.
void markThumbnailUsed(const QString& path);
// Writes the bytes to a unique sibling and renames it over the path, so a reader sees the old
// file or the whole new one. No fsync: the cache is made again at will. False on a failure.
bool writeThumbnail(const QString& path, const QByteArray& bytes);
// Deletes each direct entry of the folder (a folder with everything below it) last accessed
// more than two hours before now; the number deleted. A missing folder deletes nothing.
int removeStaleThumbnails(const QString& folder, TimePoint now);
// Starts removeStaleThumbnails of thumbnailFolder on the disk worker and completes without
// waiting for it.
QCoro::Task<> clearThumbnail();

}  // namespace iw::file_explorer
