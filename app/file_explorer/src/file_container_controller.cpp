/*
 * Holds the explorer's current folder, view modes and pending move or copy, and announces changes
 * through one signal.
 */
#include "file_explorer/file_container_controller.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"

namespace iw::file_explorer {

FileContainerController::FileContainerController() {
    auto& registry = DependencyRegistry::instance();
    // Without a registered settings service the members keep their initial values.
    if (!registry.isRegistered<SettingsService>()) return;
    const auto settings = registry.find<SettingsService>();
    sortMode_ = settings->sortMode();
    orderMode_ = settings->orderMode();
    alignMode_ = settings->alignMode();
}

void FileContainerController::changeRootDir(const FileEntity& folder) {
    if (disposed_) return;
    root_ = folder;
    currentPath_ = folder.path;
    emit currentPathChanged();
}

void FileContainerController::refreshListing() {
    if (disposed_) return;
    // The path stays the same on a refresh, so the raised version is what tells this signal from a
    // change of folder.
    ++listingVersion_;
    emit currentPathChanged();
}

void FileContainerController::enterMoveMode(std::vector<FileEntity> entries, bool isCopy, bool isImport) {
    if (disposed_) return;
    moveMode_ = MoveMode{std::move(entries), isCopy, isImport, currentPath_};
    emit currentPathChanged();
}

// Afterwards the methods above return early and emit nothing.
void FileContainerController::dispose() { disposed_ = true; }

}  // namespace iw::file_explorer
