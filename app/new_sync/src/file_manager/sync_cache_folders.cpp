/*
 * Names the sync cache folders below the platform's cache location and sets the permission bits on
 * them and on files. The folder functions only build paths; creating the folders is left to the
 * caller and has to come before restrictSyncCacheFolders.
 */
#include "new_sync/file_manager/sync_cache_folders.h"

#include "lib_base/sync_directory/path_rules.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace iw::file_sync {
namespace {

bool changeMode(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The umask as the kernel reports it, read without changing it (umask() would, for every
// thread); 022 when the report is missing.
mode_t processUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

QString syncCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.cache_sync");
}

QString uploadCacheFolder() { return syncCacheFolder() + QStringLiteral("/upload"); }

QString downloadCacheFolder() { return syncCacheFolder() + QStringLiteral("/download"); }

bool insideSyncCache(const QString& path) {
    const PathRules& rules = platformPathRules();
    return rules.isInside(rules.canonical(path), rules.canonical(syncCacheFolder()));
}

void restrictSyncCacheFolders(const QString& folder) {
    // The common parent is closed along with the folder, so other users cannot reach its other
    // subfolders either.
    changeMode(syncCacheFolder(), 0700);
    changeMode(folder, 0700);
}

bool restrictToOwner(const QString& file) { return changeMode(file, 0600); }

// chmod ignores the umask, so it is applied by hand: 022 gives 0644, 077 gives 0600.
bool giveNewFileMode(const QString& file) { return changeMode(file, 0666 & ~processUmask()); }

}  // namespace iw::file_sync
