#pragma once
// Durable writes: flushing a file's data to the device, and renaming with the sync that makes
// the new name survive a power cut. Each function logs its failure itself.

namespace notecore {

// fsyncs the descriptor. False with errno kept on failure. Logs "sync cost time:" at INFO.
bool iwsync(int descriptor);

// Opens the existing file read-write, fsyncs it and closes it. Logs its steps; no result.
void wfsyncFile(const char* path);

// Opens the file read-write, iwsyncs and closes it.
bool syncFileByPath(const char* path);

// fsyncs the folder that holds path, so a name created or removed there survives a power cut.
bool syncFolderOf(const char* path);

// Renames (replacing an existing destination file), then fsyncs the renamed file and the
// folder holding it, so both the data and the new name are on the device.
bool rename_sync_file(const char* oldPath, const char* newPath);
// The same when flag is not 0; with flag 0 renames nothing and returns true.
bool rename_sync_file(int flag, const char* oldPath, const char* newPath);

}  // namespace notecore
