#pragma once
// The assistant package's services of the start-up: the named callbacks through which the
// sync-folder service picks a new folder and runs the folder change flow.

#include <plugin_note/common/sync_directory_callbacks.h>

namespace iw::assistant::routes {

// The settings pages' sync-folder change flow; a stand-in that changes nothing (false) until
// those pages are built.
QCoro::Task<bool> runChangeSyncDirectoryFlow();

// Registers "pickSyncDirectory" (with the picker) and "changeSyncDir".
void initServices(note::FolderPicker picker = note::systemFolderPicker());

}  // namespace iw::assistant::routes
