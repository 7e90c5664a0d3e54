/*
 * Assembles the link and language use cases and the catalog clean-up that the note controllers
 * work with.
 */
#include "plugin_note/activity/controllers/note_neighbours.h"

#include <plugin_note/injection.h>

namespace iw::plugin_note {

NoteNeighbours NoteNeighbours::standard(const std::shared_ptr<note::NoteRepository>& notes) {
    // A function instead of the repository itself, so the registry lookup is left to whoever calls
    // it.
    const note::MyScriptRepositorySource languages = [] { return note::injection::locator().find<note::MyScriptRepository>(); };
    return {.pageLinks = std::make_shared<note::GetPageLinkInfoUseCase>(notes),
            .clickLink = std::make_shared<note::ClickLinkUseCase>(notes),
            .loadDefaultLang = note::makeLoadDefaultLangUseCase(languages),
            .langList = note::makeGetLangListUseCase(languages),
            .catalog = makeCatalogCleanUp()};
}

}  // namespace iw::plugin_note
