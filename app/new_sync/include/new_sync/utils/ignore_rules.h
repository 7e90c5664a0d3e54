#pragma once
// Names the sync never syncs: editor lock files, temporary and partial downloads, system files
// and working files of the note and drawing applications. Only the base name counts.

#include "new_sync/utils/sync_errors.h"

#include <QString>

#include <optional>

namespace iw::file_sync {

bool isEditorLockOrTempFile(const QString& baseName);
// isEditorLockOrTempFile of the path's last segment ("\" or "/" separated).
bool isEditorLockOrTempPath(const QString& path);
// FILE_NOT_EXIST for a given, ignored path, else none.
std::optional<ErrorCode> isFilter(const std::optional<QString>& path);
// A non-empty path or delete path that is ignored.
bool isFilteredSyncRecord(const std::optional<QString>& path, const std::optional<QString>& deletePath);
// The record path the watcher would report for a disk path (absolute, or relative to the root),
// or none: no root set, outside the root, the root itself, a name holding "\", an ignored name.
// Never throws.
std::optional<QString> toWatchRelativePath(const QString& path);

}  // namespace iw::file_sync
