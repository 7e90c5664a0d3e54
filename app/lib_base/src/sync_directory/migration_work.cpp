/*
 * Moves the standard subfolders from a source folder to a target, and back again when the change
 * is undone. prepare creates the target and answers the list of entries; moveBatch then works
 * through that list, each call starting at the index the previous one answered. The list and index
 * belong to the caller, as nothing is kept here. removeStandardSubdirs clears the old folders
 * afterwards. rollBack needs no list: it reads the target anew, so it also works when only the two
 * paths are known.
 */
#include "migration_work.h"

#include "folder_work.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_layout.h"

#include <algorithm>

namespace iw::migration_work {
namespace {

const PathRules& rules() { return platformPathRules(); }

void collect(const FileSystemOps& fs, const QString& folder, const QString& relative, std::vector<Entry>& into) {
    for (const DirEntry& entry : fs.list(folder)) {
        const QString path = rules().join(relative, entry.name);
        // An ignorable folder is not listed itself, but the descent below still collects its
        // contents. Files can therefore appear without an entry for their folder.
        if (!isIgnorableDirEntry(entry.name)) into.push_back(Entry{path, entry.type});
        if (entry.type == EntryType::directory) collect(fs, rules().join(folder, entry.name), path, into);
    }
}

// Puts one file of the target back into the source.
void moveBack(FileSystemOps& fs, const QString& relative, const QString& target, const QString& source) {
    const QString from = rules().join(target, relative);
    const QString to = rules().join(source, relative);
    // What the source holds decides. If 3 MB of a 10 MB file were copied, the original is still
    // there and the part is its prefix, so the part is deleted; a complete copy is a prefix as
    // well.
    const EntryInfo there = fs.stat(to);
    if (!there.exists()) {
        folder_work::makeDirectories(fs, rules().parent(to));
        folder_work::moveFile(fs, from, to);
    } else if (there.type == EntryType::file && fs.isPrefixOf(from, to)) {
        fs.removeFile(from);  // an interrupted copy, or a copy whose original could not be deleted
    }
    // A different file in both places is kept in the target: nothing is overwritten.
}

}  // namespace

std::optional<std::vector<Entry>> prepare(FileSystemOps& fs, const QString& target, const QString& source) {
    // Asked before the target is created: for a target below a missing source, makeDirectories
    // would create the source on the way and the answer would be wrong.
    const bool hasSource = folder_work::isDirectory(fs, source);
    folder_work::makeDirectories(fs, target);
    if (!hasSource) return std::nullopt;
    std::vector<Entry> entries;
    for (const QString& name : standardSubdirectories()) {
        const QString folder = rules().join(source, name);
        if (fs.stat(folder).type != EntryType::directory) continue;
        // The subfolder is an entry of its own, so an empty one is created in the target as well.
        entries.push_back(Entry{name, EntryType::directory});
        collect(fs, folder, name, entries);
    }
    // Folders before their contents.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.relativePath.size() < b.relativePath.size(); });
    // Sorting by length is enough for the order, since a parent's path is always shorter than its
    // child's: "a/b" comes before "a/b/c".
    return entries;
}

// `first` must be a valid index below `end`, because the loop handles one entry before it tests
// either limit.
int moveBatch(FileSystemOps& fs, const std::vector<Entry>& entries, int first, int end, std::chrono::nanoseconds budget,
              const QString& target, const QString& source) {
    // The steady clock does not jump when the system time is changed, so the budget holds.
    const auto until = std::chrono::steady_clock::now() + budget;
    folder_work::DeferredCopies copies(fs, target);
    int index = first;
    // Even a budget of zero makes progress: a call from 0 handles entry 0 and answers 1, and the
    // next call goes on from there.
    do {
        const Entry& entry = entries[static_cast<std::size_t>(index)];
        const QString destination = rules().join(target, entry.relativePath);
        if (entry.type == EntryType::file) {
            // Needed although folders come first in the list: an ignorable parent has no entry
            // there.
            folder_work::makeDirectories(fs, rules().parent(destination));
            folder_work::moveFileDeferred(fs, rules().join(source, entry.relativePath), destination, copies);
        } else if (entry.type == EntryType::directory) {
            folder_work::makeDirectories(fs, destination);
        }
        ++index;
    } while (index < end && std::chrono::steady_clock::now() < until);
    // Must come before the return, as the answered index tells the caller that these entries are
    // done. If a move throws earlier, the copies made so far still have their originals, and
    // moveBack recognises them as prefixes.
    folder_work::completeDeferred(fs, copies);
    return index;
}

void removeStandardSubdirs(FileSystemOps& fs, const QString& source) {
    for (const QString& name : standardSubdirectories()) {
        const QString folder = rules().join(source, name);
        // One try for each subfolder, so a failure in one does not keep the others from being
        // cleared.
        try {
            if (fs.stat(folder).type != EntryType::directory) continue;
            folder_work::clearDirectoryContents(fs, folder);
            fs.removeDirectory(folder);
        } catch (const FileSystemError&) {
            // Leftovers (clutter, entries that appeared meanwhile) stay in the old folder.
        }
    }
}

RollBackReport rollBack(FileSystemOps& fs, const QString& target, const QString& source) {
    RollBackReport report;
    const auto leave = [&report](const QString& relative, const FileSystemError& error) {
        report.leftInTarget.append(relative);
        if (report.firstError.isEmpty()) report.firstError = QString::fromUtf8(error.what());
    };
    for (const QString& name : standardSubdirectories()) {
        const QString folder = rules().join(target, name);
        std::vector<Entry> entries;
        try {
            if (fs.stat(folder).type != EntryType::directory) continue;
            collect(fs, folder, name, entries);
        } catch (const FileSystemError& error) {
            // A subfolder that cannot be listed is reported by its name as a whole, and the next
            // one is tried.
            leave(name, error);
            continue;
        }
        for (const Entry& entry : entries) {
            if (entry.type != EntryType::file) continue;
            try {
                moveBack(fs, entry.relativePath, target, source);
            } catch (const FileSystemError& error) {
                leave(entry.relativePath, error);
            }
        }
        // The emptied folders go, deepest first; one that still holds something stays.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.relativePath.size() > b.relativePath.size(); });
        // Added after the sort because collect does not list the subfolder itself and it has to go
        // last: "a/b/c", "a/b", then "a".
        entries.push_back(Entry{name, EntryType::directory});
        for (const Entry& entry : entries) {
            if (entry.type != EntryType::directory) continue;
            try {
                fs.removeDirectory(rules().join(target, entry.relativePath));
            } catch (const FileSystemError&) {
            }
        }
    }
    return report;
}

}  // namespace iw::migration_work
