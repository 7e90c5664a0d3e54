#pragma once
// Blocking walks of the disk through the process's FileSystemOps, for the disk worker
// (lib_base/sync_directory/disk_worker.h). Links are never followed.

#include "lib_base/sync_directory/file_system_ops.h"

#include <QString>

#include <vector>

namespace iw::file_sync::disk_tree {

struct TreeEntry {
    QString path;  // absolute
    EntryType type;
};

// Everything below the folder, sorted by path text in code-unit order (a folder comes before
// its content).
std::vector<TreeEntry> listRecursively(const QString& folder);
// The folder and its parents that do not exist yet, outermost first: what makeDirectories
// would create.
std::vector<QString> missingFolders(const QString& folder);
// Creates the folder and every missing parent.
void makeDirectories(const QString& folder);
// Removes a file, a link, or a folder with everything in it.
void removeRecursively(const QString& path);

}  // namespace iw::file_sync::disk_tree
