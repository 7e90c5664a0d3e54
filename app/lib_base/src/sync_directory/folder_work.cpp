/*
 * Tests, creates, empties and moves folder trees through the FileSystemOps passed in, keeping no
 * state between calls. isDirectory, existsAt, probeWritable and canList turn a FileSystemError
 * into false, while the other functions let errors they cannot tolerate reach the caller. Moves
 * try a rename first and fall back to copying and deleting. The deferred form needs an order:
 * construct DeferredCopies, call moveFileDeferred for each file, then completeDeferred, which
 * flushes before it deletes an original.
 */
#include "folder_work.h"

#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"

#include <optional>
#include <utility>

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
        // The answer comes from a real write, not from permission bits, so a read-only mount gives
        // false too.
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
        // The name is checked before the type, so a folder with an ignorable name is skipped whole
        // and its contents are not looked at.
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
        // Stricter than isEffectivelyEmpty: a link counts as content, so a folder holding one link
        // gives false here and true there.
        if (entry.type != EntryType::directory || !containsOnlyIgnorableEntries(fs, child(folder, entry.name)))
            return false;
    }
    return true;
}

bool canList(const FileSystemOps& fs, const QString& folder, Depth depth) {
    try {
        // The listing itself is discarded; only whether it throws matters. The recursive case uses
        // an empty visitor, because walk has to list each sub-folder to get through the tree.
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
            // Contents go first, since removeDirectory takes only an empty folder.
            clearDirectoryContents(fs, path);
            try {
                fs.removeDirectory(path);
            } catch (const FileSystemError&) {
                // Ignorable leftovers are expected, as the loop skips them. A link is also skipped
                // but is not ignorable, so a sub-folder still holding one rethrows the removal
                // error.
                if (!containsOnlyIgnorableEntries(fs, path)) throw;
            }
        }
    }
}

void makeDirectories(FileSystemOps& fs, const QString& path) {
    if (fs.stat(path, LinkMode::follow).type == EntryType::directory) return;
    const QString parent = platformPathRules().parent(path);
    // Recursion climbs to the nearest existing folder and creates on the way back: for /a/b/c with
    // only /a present, /a/b is made, then /a/b/c. It ends at the root, whose parent is itself, or
    // at a bare name, whose parent is empty.
    if (!parent.isEmpty() && parent != path) makeDirectories(fs, parent);
    fs.makeDirectory(path);
}

void walk(const FileSystemOps& fs, const QString& folder, const Visitor& visit) {
    for (const DirEntry& entry : fs.list(folder)) {
        const QString path = child(folder, entry.name);
        // Ignorable entries are visited too; filtering is left to the visitor.
        visit(path, entry.name, entry.type);
        if (entry.type == EntryType::directory) walk(fs, path, visit);
    }
}

namespace {

// Renames the file, or copies it with `copy` when the rename fails (another volume, as a rule)
// or when the file is known to be on another device than the target's folder, which saves a
// failing rename and its error; true when it copied, the original still in place. A file gone
// already is neither.
template <typename Copy>
bool renameOrCopy(FileSystemOps& fs, const QString& from, const QString& to, std::optional<dev_t> targetDevice, Copy&& copy) {
    const EntryInfo info = fs.stat(from);
    if (!info.exists()) return false;
    // Without a known device the rename is always tried.
    if (!targetDevice || *targetDevice == info.device) {
        try {
            fs.rename(from, to);
            return false;
        } catch (const FileSystemError&) {
        }
    }
    copy(from, to);
    return true;
}

}  // namespace

void moveFile(FileSystemOps& fs, const QString& from, const QString& to) {
    // copyFile flushes before it returns, so the original goes only once the copy is on disk.
    if (renameOrCopy(fs, from, to, std::nullopt, [&fs](const QString& a, const QString& b) { fs.copyFile(a, b); }))
        fs.removeFile(from);
}

// targetRoot is declared before targetDevice and so is set first. The stat must read the member
// through `this`, because the parameter of the same name has been moved from by then.
DeferredCopies::DeferredCopies(const FileSystemOps& fs, QString targetRoot)
    : targetRoot(std::move(targetRoot)), targetDevice(fs.stat(this->targetRoot, LinkMode::follow).device) {}

void moveFileDeferred(FileSystemOps& fs, const QString& from, const QString& to, DeferredCopies& pending) {
    if (renameOrCopy(fs, from, to, pending.targetDevice, [&fs](const QString& a, const QString& b) { fs.copyFileUnflushed(a, b); }))
        pending.originals.append(from);
}

void completeDeferred(FileSystemOps& fs, DeferredCopies& pending) {
    if (pending.originals.isEmpty()) return;
    // If the flush throws, no original has been deleted and the list is still complete.
    fs.flushFileSystem(pending.targetRoot);
    // The list is emptied before the first deletion, so a later call does not try the same
    // originals again.
    for (const QString& original : std::exchange(pending.originals, {})) fs.removeFile(original);
}

}  // namespace iw::folder_work
