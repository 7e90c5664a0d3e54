#pragma once
// The blocking folder algorithms behind the validator and the migrator. They run on the disk
// worker; each takes the file system to use. Links are never followed inside a folder.

#include "lib_base/sync_directory/file_system_ops.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace iw::folder_work {

// The path is a folder (a link to a folder counts).
bool isDirectory(const FileSystemOps& fs, const QString& path);

// Anything is at the path (links followed). Errors give false.
bool existsAt(const FileSystemOps& fs, const QString& path);

// Writes the probe file, flushed, and deletes it. Any error gives false; a probe that could be
// written but not deleted stays.
bool probeWritable(FileSystemOps& fs, const QString& folder);

// True for a missing folder, or one holding only ignorable names, links and folders that are
// themselves effectively empty. Listing errors throw.
bool isEffectivelyEmpty(const FileSystemOps& fs, const QString& folder);

// Only ignorable entries at any depth; a missing folder counts as such.
bool containsOnlyIgnorableEntries(const FileSystemOps& fs, const QString& folder);

// The folder (and with `recursive` every folder below it) can be listed. File-system errors
// give false.
enum class Depth { direct, recursive };
bool canList(const FileSystemOps& fs, const QString& folder, Depth depth);

// Deletes every entry but ignorable ones and links; a sub-folder that cannot be removed is
// tolerated when only ignorable entries are left in it. The folder itself stays.
void clearDirectoryContents(FileSystemOps& fs, const QString& folder);

// Creates the folder with its missing parents.
void makeDirectories(FileSystemOps& fs, const QString& path);

// Visits every entry below the folder, parents before their children, without following links.
using Visitor = std::function<void(const QString& path, const QString& name, EntryType type)>;
void walk(const FileSystemOps& fs, const QString& folder, const Visitor& visit);

// Renames the file, or copies it (times kept) and deletes the original when the rename fails.
// A file that is gone already is not an error.
void moveFile(FileSystemOps& fs, const QString& from, const QString& to);

// The copies of moveFileDeferred still waiting for their flush, and their originals.
struct DeferredCopies {
    DeferredCopies(const FileSystemOps& fs, QString targetRoot);
    QString targetRoot;  // a folder on the file system the copies go to
    dev_t targetDevice;  // its device: files on another one are copied without trying a rename
    QStringList originals;
};
// moveFile, except that a copy is left unflushed and its original in place, noted in `pending`.
void moveFileDeferred(FileSystemOps& fs, const QString& from, const QString& to, DeferredCopies& pending);
// Makes the pending copies durable together (one flush of their file system), then deletes
// their originals.
void completeDeferred(FileSystemOps& fs, DeferredCopies& pending);

}  // namespace iw::folder_work
