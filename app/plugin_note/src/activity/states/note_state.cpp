/*
 * Keeps the open note's name, page numbers, languages and file details in one permanently
 * registered object. The name and page setters signal only real changes; fields assigned directly
 * signal nothing.
 */
#include "plugin_note/activity/states/note_state.h"

#include "lib_base/dependency_registry.h"

namespace iw::plugin_note {

std::shared_ptr<NoteState> NoteState::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NoteState>()) return registry.find<NoteState>();
    return registry.put(std::make_shared<NoteState>(), {.tag = {}, .permanence = Permanence::permanent});
}

void NoteState::setNoteName(const QString& name) {
    if (name == noteName_) return;
    noteName_ = name;
    emit noteNameChanged(name);
}

void NoteState::setCurrentPageNum(int page) {
    if (page == currentPageNum_) return;
    currentPageNum_ = page;
    emit pageNumbersChanged();
}

void NoteState::setTotalPageNum(int total) {
    if (total == totalPageNum_) return;
    totalPageNum_ = total;
    emit pageNumbersChanged();
}

// Emits even when the new list equals the old one.
void NoteState::setLangList(QList<note::LangEntity> list) {
    langList_ = std::move(list);
    emit langListChanged();
}

// Changes the entries in place without a signal. An unknown code leaves no language marked.
void NoteState::markCurrentLang(const QString& code) {
    for (note::LangEntity& entity : langList_) entity.isCurrent = entity.lang == code;
}

// Can emit pageNumbersChanged twice; at the first signal the current page number is still the
// previous one.
void NoteState::updateNoteBaseInfo(const note::BaseNoteInfo& info) {
    setTotalPageNum(info.totalPageNum);
    setCurrentPageNum(info.currentPageNum);
    noteMode = info.noteMode;
    backupNotePath = info.backupNotePath;
    thumbnailsDirPath = info.thumbnailsDirPath;
    fileId = info.fileId;
}

// Clears the name through its setter so that listeners hear of it. Page numbers and languages
// stay.
void NoteState::dispose() {
    setNoteName({});
    fileId.clear();
}

}  // namespace iw::plugin_note
