#pragma once
// The assistant package's services of the start-up: the named callbacks through which the
// sync-folder service picks a new folder and runs the folder change flow.

#include <plugin_note/common/sync_directory_callbacks.h>

#include <functional>

namespace iw::assistant::routes {

// The sync-folder change flow with the picker initServices was given (the system's folder
// dialog before that); onPathChanged runs after its migration dialog closed.
QCoro::Task<bool> runChangeSyncDirectoryFlow(std::function<void()> onPathChanged = {});

// Registers "pickSyncDirectory" (with the picker) and "changeSyncDir" (the flow with it).
void initServices(note::FolderPicker picker = note::systemFolderPicker());

}  // namespace iw::assistant::routes
