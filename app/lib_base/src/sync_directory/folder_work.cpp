#include "folder_work.h"

#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"

namespace iw::folder_work {
namespace {

QString child(const QString& folder, const QString& name) { return platformPathRules().join(folder, name); }

}  // namespace

bool isDirectory(const FileSystemOps& fs, const QString& path) {
    try {
        return fs.stat(path, LinkMode::follow).type == EntryType::directory;
    } catch (const FileSystemError&) {
        return false;
    }
}

bool existsAt(const FileSystemOps& fs, const QString& path) {
    try {
        return fs.stat(path, LinkMode::follow).exists();
    } catch (const FileSystemError&) {
        return false;
    }
}

bool probeWritable(FileSystemOps& fs, const QString& folder) {
    const QString probe = child(folder, permissionProbeFileName);
    try {
        fs.writeFile(probe, permissionProbeContent);
        fs.removeFile(probe);
        return true;
    } catch (const FileSystemError&) {
        return false;
    }
}

bool isEffectivelyEmpty(const FileSystemOps& fs, const QString& folder) {
    if (!fs.stat(folder, LinkMode::follow).exists()) return true;
    for (const DirEntry& entry : fs.list(folder)) {
        if (isIgnorableDirEntry(entry.name)) continue;
        if (entry.type == EntryType::file) return false;
        if (entry.type == EntryType::directory && !isEffectivelyEmpty(fs, child(folder, entry.name))) return false;
    }
    return true;
}

bool containsOnlyIgnorableEntries(const FileSystemOps& fs, const QString& folder) {
    if (!fs.stat(folder).exists()) return true;
    for (const DirEntry& entry : fs.list(folder)) {
        if (isIgnorableDirEntry(entry.name)) continue;
        if (entry.type != EntryType::directory || !containsOnlyIgnorableEntries(fs, child(folder, entry.name)))
            return false;
    }
    return true;
}

bool canList(const FileSystemOps& fs, const QString& folder, Depth depth) {
    try {
        if (depth == Depth::direct) fs.list(folder);
        else walk(fs, folder, [](const QString&, const QString&, EntryType) {});
        return true;
    } catch (const FileSystemError&) {
        return false;
    }
}

void clearDirectoryContents(FileSystemOps& fs, const QString& folder) {
    if (!fs.stat(folder, LinkMode::follow).exists()) return;
    for (const DirEntry& entry : fs.list(folder)) {
        if (isIgnorableDirEntry(entry.name)) continue;
        const QString path = child(folder, entry.name);
        if (entry.type == EntryType::file) {
            fs.removeFile(path);
        } else if (entry.type == EntryType::directory) {
            clearDirectoryContents(fs, path);
            try {
                fs.removeDirectory(path);
            } catch (const FileSystemError&) {
                if (!containsOnlyIgnorableEntries(fs, path)) throw;
            }
        }
    }
}

void makeDirectories(FileSystemOps& fs, const QString& path) {
    if (fs.stat(path, LinkMode::follow).type == EntryType::directory) return;
    const QString parent = platformPathRules().parent(path);
    if (!parent.isEmpty() && parent != path) makeDirectories(fs, parent);
    fs.makeDirectory(path);
}

void walk(const FileSystemOps& fs, const QString& folder, const Visitor& visit) {
    for (const DirEntry& entry : fs.list(folder)) {
        const QString path = child(folder, entry.name);
        visit(path, entry.name, entry.type);
        if (entry.type == EntryType::directory) walk(fs, path, visit);
    }
}

void moveFile(FileSystemOps& fs, const QString& from, const QString& to) {
    if (!fs.stat(from).exists()) return;
    try {
        fs.rename(from, to);
    } catch (const FileSystemError&) {
        // Another volume, as a rule: copy, then drop the original.
        fs.copyFile(from, to);
        fs.removeFile(from);
    }
}

}  // namespace iw::folder_work
