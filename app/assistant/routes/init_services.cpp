/*
 * Keeps one folder picker for the process, the system's until initServices replaces it, and reads
 * it whenever the folder change flow starts.
 */
#include "assistant/routes/init_services.h"

#include "assistant/ui/page/settings/sync_directory/sync_directory_change_flow.h"

namespace iw::assistant::routes {
namespace {

note::FolderPicker& folderPicker() {
    static note::FolderPicker picker = note::systemFolderPicker();
    return picker;
}

}  // namespace

QCoro::Task<bool> runChangeSyncDirectoryFlow(std::function<void()> onPathChanged) {
    return assistant::runChangeSyncDirectoryFlow(folderPicker(), std::move(onPathChanged));
}

void initServices(note::FolderPicker picker) {
    // Copied before the std::move below, which may leave picker empty.
    folderPicker() = picker;
    note::registerSyncDirectoryCallbacks(std::move(picker), [] { return runChangeSyncDirectoryFlow(); });
}

}  // namespace iw::assistant::routes
