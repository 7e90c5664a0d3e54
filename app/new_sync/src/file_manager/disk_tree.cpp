/*
 * Lists, creates and removes whole folder trees through the shared FileSystemOps, on disk paths
 * joined with '/'. The work is done synchronously in the calling thread and no state is kept
 * between calls, so a caller that must not block has to run these functions elsewhere.
 */
#include "new_sync/file_manager/disk_tree.h"

#include <QFileInfo>

#include <algorithm>

namespace iw::file_sync::disk_tree {
namespace {

void collect(FileSystemOps& ops, const QString& folder, std::vector<TreeEntry>& into) {
    for (const DirEntry& entry : ops.list(folder)) {
        // One allocation per path: a search lists thousands of them.
        QString path;
        path.reserve(folder.size() + 1 + entry.name.size());
        path.append(folder).append(u'/').append(entry.name);
        into.push_back({path, entry.type});
        if (entry.type == EntryType::directory) collect(ops, path, into);
    }
}

}  // namespace

std::vector<TreeEntry> listRecursively(const QString& folder) {
    std::vector<TreeEntry> entries;
    collect(fileSystemOps(), folder, entries);
    // Sorting by path puts a folder ahead of its contents, because its path is a prefix of theirs;
    // a caller can therefore create parents first while walking the list.
    std::sort(entries.begin(), entries.end(), [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
    return entries;
}

std::vector<QString> missingFolders(const QString& folder) {
    FileSystemOps& ops = fileSystemOps();
    std::vector<QString> missing;
    for (QString path = folder; !path.isEmpty() && ops.stat(path, LinkMode::follow).type != EntryType::directory;) {
        // Inserting at the front returns the outermost folder first: with only /a on disk, /a/b/c
        // yields /a/b and then /a/b/c.
        missing.insert(missing.begin(), path);
        const QString parent = QFileInfo(path).path();
        // The root is its own parent, so without this stop the loop would never end when the root
        // does not stat as a directory.
        if (parent == path) break;
        path = parent;
    }
    return missing;
}

void makeDirectories(const QString& folder) {
    FileSystemOps& ops = fileSystemOps();
    if (folder.isEmpty() || ops.stat(folder, LinkMode::follow).type == EntryType::directory) return;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) makeDirectories(parent);
    ops.makeDirectory(folder);
}

void removeRecursively(const QString& path) {
    FileSystemOps& ops = fileSystemOps();
    const EntryInfo info = ops.stat(path);
    if (!info.exists()) return;
    if (info.type != EntryType::directory) {
        ops.removeFile(path);
        return;
    }
    // Contents go first, so the folder is empty by the time removeDirectory runs.
    for (const DirEntry& entry : ops.list(path)) removeRecursively(path + u'/' + entry.name);
    ops.removeDirectory(path);
}

}  // namespace iw::file_sync::disk_tree
