#pragma once
// The two named callbacks through which the sync-folder service asks for a folder: picking a
// new sync folder ("pickSyncDirectory") and running the folder change flow ("changeSyncDir").
// UI thread only.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::note {

// Lets the user choose one folder; none when the choice was cancelled.
using FolderPicker = std::function<QCoro::Task<std::optional<QString>>()>;
// The platform's folder dialog.
FolderPicker systemFolderPicker();

// The chosen folder once SyncDirectoryService (application registry) accepts it. A rejected
// folder gives none and a toast with the validation's message (or the translation of
// "assistant_sync_directory_error_unavailable" when it has none); a cancelled one only none.
QCoro::Task<std::optional<QString>> pickSyncDirectoryCallback(FolderPicker picker);

// The result of the sync-folder change flow, unchanged.
using SyncDirectoryChangeFlow = std::function<QCoro::Task<bool>()>;
QCoro::Task<bool> changeSyncDirCallback(SyncDirectoryChangeFlow flow);

// Registers both under their names with FileOpenServiceFactory.
void registerSyncDirectoryCallbacks(FolderPicker picker, SyncDirectoryChangeFlow flow);

}  // namespace iw::note
