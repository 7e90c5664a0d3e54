#pragma once
// The sync status of a file or folder as the overlay plugin and the status file write it: the
// member's name ("unsynced", "syncing", "synced", "failed").

#include <QString>

#include <optional>

namespace iw::overlay {

enum class SyncFileStatus { unsynced = 0, syncing = 1, synced = 2, failed = 3 };

QString syncFileStatusName(SyncFileStatus status);
// The status of a name; any other text (also in other letter case) is none.
std::optional<SyncFileStatus> syncFileStatusFromName(const QString& name);

}  // namespace iw::overlay
