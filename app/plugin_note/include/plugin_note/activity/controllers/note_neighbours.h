#pragma once
// What a note window's controllers are made with besides the note repository: the links of a
// page and a click on them, the recognition languages, and the catalog's clean-up. Tests hand
// in fakes; standard gives the window's own.

#include <plugin_note/activity/catalog_clean_up.h>
#include <plugin_note/domain/usecases/click_link_usecase.h>
#include <plugin_note/domain/usecases/get_page_link_info_usecase.h>
#include <plugin_note/domain/usecases/lang_usecases.h>

#include <memory>

namespace iw::plugin_note {

struct NoteNeighbours {
    std::shared_ptr<note::GetPageLinkInfoUseCase> pageLinks;
    std::shared_ptr<note::ClickLinkUseCase> clickLink;
    std::shared_ptr<note::LoadDefaultLangUseCase> loadDefaultLang;
    std::shared_ptr<note::GetLangListUseCase> langList;
    std::shared_ptr<CatalogCleanUp> catalog;

    static NoteNeighbours standard(const std::shared_ptr<note::NoteRepository>& notes);
};

}  // namespace iw::plugin_note
