#pragma once
// The decision before an upgrade step rewrites a file: which of the file and its backup copy to
// keep. The step itself writes its new file into "<file>.update", a different file.

#include <string_view>

namespace notecore {

// Results of updateFileCheck. Stable numbers.
enum UpdateFileCheckResult : int {
    kUpdateCheckUsable = 0,            // the file may be used, as it was or after its backup replaced it
    kUpdateCheckNoUsableFile = 21,     // the file is missing, or it fails the check and there is no backup
    kUpdateCheckBothDamaged = 35,      // the file and its backup both fail the check
    kUpdateCheckBackupNotRemoved = 36, // the backup of a sound file could not be removed
    kUpdateCheckBackupNotMoved = 37,   // the sound backup could not be moved over the damaged file
};

// Checks file at version. A sound file keeps it and its backup is removed; a damaged file is
// replaced in one step by a sound backup (the backup path is then gone); a damaged backup is
// left as it is. A backup path that names no regular file of its own (a link, a folder, a
// device, the file itself under any name) or a file without a note or mark type word counts
// as no backup and is never removed or moved.
int updateFileCheck(const char* filePath, const char* backupPath, std::string_view version);

}  // namespace notecore
