#include "new_sync/file_manager/sync_cache_folders.h"

#include "lib_base/sync_directory/path_rules.h"

#include <QStandardPaths>

namespace iw::file_sync {

QString syncCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.cache_sync");
}

QString uploadCacheFolder() { return syncCacheFolder() + QStringLiteral("/upload"); }

QString downloadCacheFolder() { return syncCacheFolder() + QStringLiteral("/download"); }

bool insideSyncCache(const QString& path) {
    const PathRules& rules = platformPathRules();
    return rules.isInside(rules.canonical(path), rules.canonical(syncCacheFolder()));
}

}  // namespace iw::file_sync
