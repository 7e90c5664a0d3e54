#pragma once
// The marker of an unfinished folder change: <application-support>/<user id>/
// sync_directory_migration.json = {"source": …, "target": …}. It is written before the first
// entry moves and removed once the target is stored (or the move was rolled back), so a crash
// in between is rolled back at the next start. Blocking calls for the disk worker.

#include "core/iw_error.h"
#include "lib_base/sync_directory/file_system_ops.h"

#include <QString>

#include <optional>

namespace iw::migration_marker {

struct Marker {
    QString source;
    QString target;
};

// A marker file that is not the JSON above.
class DamagedMarker : public IwError {
public:
    using IwError::IwError;
};

// The current user's marker path. UI thread (it reads the user id).
QString path();

// None when there is no marker; throws DamagedMarker or FileSystemError.
std::optional<Marker> read(const FileSystemOps& fs, const QString& file);
// Written through a flushed sibling file, its folder created first.
void write(FileSystemOps& fs, const QString& file, const Marker& marker);
// No marker is not an error.
void remove(FileSystemOps& fs, const QString& file);

}  // namespace iw::migration_marker
