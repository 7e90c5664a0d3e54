#pragma once
// The process-wide values around the sync folder. They live here, low in the module, so the
// sync engine, the shell and the settings pages (all higher up) can read and write them.
// UI thread only; nothing here is persisted.

namespace iw {

// What file sync should do once the sync folder is usable again.
enum class DirectorySyncResumeMode {
    none,                     // nothing; every consumer resets the mode to this
    autoSyncInterrupted,      // a full sync was blocked by the folder: resume if auto-sync is on
    directoryResyncRequired,  // the folder changed without its files: always resync
};

struct GlobalPath {
    static inline DirectorySyncResumeMode directorySyncResumeMode = DirectorySyncResumeMode::none;
};

// True while a folder change is prepared or carried out; the folder watcher drops its events.
inline bool syncDirectoryMigrating = false;

// True only while the sync engine's full-sync start waits for the sync-folder check, so the
// check does not request a second full sync.
inline bool fullSyncCheckingDirectory = false;

namespace util {
// Whether file sync should start for the mode; autoSyncInterrupted reads "isAutoSyncOpen" of
// the SettingsService in the dependency registry.
bool shouldResumeFileSyncAfterDirectory(DirectorySyncResumeMode mode);
}  // namespace util

}  // namespace iw
