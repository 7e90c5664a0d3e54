#include "plugin_note/activity/controllers/note_neighbours.h"

namespace iw::plugin_note {

NoteNeighbours NoteNeighbours::standard(const std::shared_ptr<note::NoteRepository>& notes) {
    return {.pageLinks = note::makeGetPageLinkInfoUseCase(notes),
            .clickLink = note::makeClickLinkUseCase(notes),
            .loadDefaultLang = note::makeLoadDefaultLangUseCase(),
            .langList = note::makeGetLangListUseCase(),
            .catalog = makeCatalogCleanUp()};
}

}  // namespace iw::plugin_note
