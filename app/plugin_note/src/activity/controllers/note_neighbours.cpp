#include "plugin_note/activity/controllers/note_neighbours.h"

namespace iw::plugin_note {

NoteNeighbours NoteNeighbours::standard(const std::shared_ptr<note::NoteRepository>& notes) {
    return {.pageLinks = std::make_shared<note::GetPageLinkInfoUseCase>(notes),
            .clickLink = std::make_shared<note::ClickLinkUseCase>(notes),
            .loadDefaultLang = note::makeLoadDefaultLangUseCase(),
            .langList = note::makeGetLangListUseCase(),
            .catalog = makeCatalogCleanUp()};
}

}  // namespace iw::plugin_note
