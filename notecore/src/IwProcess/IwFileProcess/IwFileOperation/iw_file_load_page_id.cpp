// The page-id lookups of IwFileLoad: the current number of a page the application remembers by
// its PAGEID and the number it last saw. The remembered page is read first, then the pages from
// the highest number down; a page of that walk that cannot be read ends the search.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "log/note_log.h"

#include <ranges>

namespace notecore {
namespace {

// The page of the footer that holds the id, after the remembered one; 0 when none does or a
// page of the walk cannot be read (walkFailureText and the page number logged).
std::int32_t searchPageId(IwFileLoad& load, const IwFileIndexModule& index, const std::string& pageId,
                          std::int32_t rememberedPage, std::string_view walkFailureText) {
    const PageFeatureMask mask = PageFeatureMask::only({PageMaskEntry::PageId});
    const std::int32_t start = rememberedPage > 0 ? rememberedPage : 1;
    IwPageFeature startPage;
    if (load.fetchPageFeatureWithIndex(startPage, index, start, mask) == 0 && startPage.m_pageid == pageId) return start;

    IwFileIndexModule sorted = index;
    ItemList pages;
    sorted.fetchIndexItemsOfKind(pages, std::string(container::kPageKeyPrefix));
    sortIndexItems(pages);
    for (const auto& [key, offset] : std::views::reverse(pages)) {
        const std::int32_t number = atoiLike(std::string_view(key).substr(container::kPageKeyPrefix.size()));
        IwPageFeature page;
        if (load.fetchPageFeatureWithIndex(page, index, number, mask) != 0) {
            NOTE_LOG(ERROR) << walkFailureText << number;
            return 0;
        }
        if (page.m_pageid == pageId) return number;
    }
    return 0;
}

// Binds load and reads the footer: none after logging.
std::optional<IwFileIndexModule> boundIndex(IwFileLoad& load, std::string path, bool knownVersionOnly) {
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return std::nullopt;
    }
    if (knownVersionOnly && !isKnownVersionFile(path.c_str())) {
        NOTE_LOG(ERROR) << "not Lumen Note Format";
        return std::nullopt;
    }
    IwFileIndexModule index;
    if (load.fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex error";
        return std::nullopt;
    }
    return index;
}

}  // namespace

std::int32_t IwFileLoad::fetchPagenumByPageidImpl(std::string path, std::string pageId, std::int32_t rememberedPage) {
    const std::optional<IwFileIndexModule> index = boundIndex(*this, std::move(path), true);
    if (!index) return 0;
    return searchPageId(*this, *index, pageId, rememberedPage, "fetchPageFeature error");
}

std::int32_t IwFileLoad::fetchPageFeatureByPageId(std::string path, std::string pageId, std::int32_t rememberedPage) {
    const std::optional<IwFileIndexModule> index = boundIndex(*this, std::move(path), false);
    if (!index) return 0;
    if (pageId.empty()) {
        NOTE_LOG(ERROR) << "sPageId empty";
        return 0;
    }
    return searchPageId(*this, *index, pageId, rememberedPage, "fetchPageFeature error ");
}

}  // namespace notecore
