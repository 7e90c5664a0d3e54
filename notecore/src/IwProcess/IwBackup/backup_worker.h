#pragma once
// The backup of a note or mark file: keeps a verified copy at a path the caller names, refreshes
// it when the file has changed, and restores a damaged or missing file from it. "Useful" means
// verifyFileUseful: sound at the file's own version and not newer than the library. Every copy
// goes through the sibling rule (sibling_replace.h), so neither the file nor its backup is ever
// removed before a checked copy stands ready to take its place.

namespace notecore {

// Results of generateBackupfileBySrcfileImpl. Stable numbers.
enum BackupResult : int {
    kBackupDone = 0,                // kept, refreshed or created, or the source restored from it
    kBackupNotMeasured = 2,         // a file could not be opened to measure its length
    kBackupCopyFailed = 3,          // a copy failed, or the restored source fails the check
    kBackupSiblingNotRemoved = 4,   // a stale "<file>.update" could not be removed
    kBackupNoUsefulFile = 5,        // the source is missing or damaged and no useful backup exists
    kBackupNewCopyNotUseful = 6,    // the backup just written fails the check
    kBackupFolderNotCreated = 26,   // the backup's folder could not be created
    kBackupMeasuredNotClosed = 27,  // a measured file could not be closed
};

// A useful backup of the same length as a useful source counts as current and is not touched.
int generateBackupfileBySrcfileImpl(const char* sourcePath, const char* backupPath);

}  // namespace notecore
