/*
 * Turns a resume mode into a yes or no. Only autoSyncInterrupted depends on anything else: it
 * follows the auto-sync setting as it stands at the call.
 */
#include "lib_base/sync_directory/sync_directory_globals.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"

namespace iw::util {

bool shouldResumeFileSyncAfterDirectory(DirectorySyncResumeMode mode) {
    switch (mode) {
    case DirectorySyncResumeMode::none: return false;
    case DirectorySyncResumeMode::autoSyncInterrupted:
        return DependencyRegistry::instance().find<SettingsService>()->isAutoSyncOpen();
    case DirectorySyncResumeMode::directoryResyncRequired: return true;
    }
    // Reached only by a mode value that matches no case above.
    return false;
}

}  // namespace iw::util
