/*
 * Keeps page-related interface state in one permanently registered object, created on first use.
 * The setters return early on an equal value and store the new one before emitting, so a slot that
 * reads the state back sees the new value and a slot that sets the same value again cannot loop.
 */
#include "plugin_note/activity/states/note_page_state.h"

#include "lib_base/dependency_registry.h"

namespace iw::plugin_note {

std::shared_ptr<NotePageState> NotePageState::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NotePageState>()) return registry.find<NotePageState>();
    return registry.put(std::make_shared<NotePageState>(), {.tag = {}, .permanence = Permanence::permanent});
}

void NotePageState::setCurrentPageNum(std::int64_t page) {
    if (page == currentPageNum_) return;
    currentPageNum_ = page;
    emit currentPageNumChanged(page);
}

void NotePageState::setInsertBefore(bool before) {
    if (before == insertBefore_) return;
    insertBefore_ = before;
    emit insertBeforeChanged(before);
}

void NotePageState::setIsDragMoving(bool moving) {
    if (moving == isDragMoving_) return;
    isDragMoving_ = moving;
    emit isDragMovingChanged(moving);
}

void NotePageState::setCanPaste(bool can) {
    if (can == canPaste_) return;
    canPaste_ = can;
    emit canPasteChanged(can);
}

}  // namespace iw::plugin_note
