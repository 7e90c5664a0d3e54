#pragma once
// The blocking steps of a migration, run on the disk worker one call at a time.

#include "lib_base/sync_directory/file_system_ops.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace iw::migration_work {

struct Entry {
    QString relativePath;  // "/"-separated, from the source
    EntryType type;
};

// Creates the target, then lists what the source's standard subfolders hold: each folder, then
// every entry below it whose own name is not ignorable (an ignorable folder's contents still
// count), shorter full paths first. None when the source folder is missing.
std::optional<std::vector<Entry>> prepare(FileSystemOps& fs, const QString& target, const QString& source);

// Moves entries from `first` on, one at least, until `end` or until `budget` of time is spent;
// answers the index after the last one moved. Each is a file (its folder made first), a folder
// (made) or a link (left alone). Files copied to another file system are flushed together
// before their originals go, so a batch costs one flush however many files it copies.
int moveBatch(FileSystemOps& fs, const std::vector<Entry>& entries, int first, int end, std::chrono::nanoseconds budget,
              const QString& target, const QString& source);

// Clears and removes each standard subfolder of the source; failures are ignored.
void removeStandardSubdirs(FileSystemOps& fs, const QString& source);

struct RollBackReport {
    QStringList leftInTarget;
    QString firstError;
};
RollBackReport rollBack(FileSystemOps& fs, const QString& target, const QString& source);

}  // namespace iw::migration_work
