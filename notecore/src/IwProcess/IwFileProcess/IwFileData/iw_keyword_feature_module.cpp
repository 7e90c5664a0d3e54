/*
 * Turns a keyword record into the items of its block and fills it from such items. Both parsers
 * share applyItem, which stores the plain fields and signals the one key that needs more work, the
 * text offset. At that key one parser reads the text block from the note, while the other takes a
 * text handed in by the caller. Neither resets the record first, so fields without an item keep
 * their values.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_keyword_feature_module.h"

#include "IwProcess/IwFileProcess/IwFileData/annotation_data_block.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"

#include <vector>

namespace notecore {
namespace {

const DataBlockTexts kTextTexts{
    " compress data m_siteCompressTitle error",
    " compress data len read file failed-----errno:",
    " compress data m_l_compressTitle error",
    "malloc error",
    " compress data read file failed-----errno:",
    "fclose error.",
};

}  // namespace

void IwKeywordFeature::setSite(std::int32_t site) {
    if (site > 0) KEYWORDSITE = site;
}

void IwKeywordFeature::keywordFeatureToItems(ItemList& items) const {
    items = {{"KEYWORDPAGE", std::to_string(KEYWORDPAGE)},
             {"KEYWORDSEQNO", std::to_string(KEYWORDSEQNO)},
             {"KEYWORDRECT", KEYWORDRECT},
             {"KEYWORDRECTORI", KEYWORDRECTORI},
             {"KEYWORDSITE", std::to_string(KEYWORDSITE)},
             {"KEYWORDLEN", std::to_string(KEYWORDLEN)},
             {"KEYWORD", KEYWORD}};
}

bool IwKeywordFeature::applyItem(const std::string& key, const std::string& value, std::int32_t page) {
    // The item's own value is ignored; without a KEYWORDPAGE item the record keeps its earlier
    // page.
    if (key == "KEYWORDPAGE") KEYWORDPAGE = page;
    else if (key == "KEYWORDSEQNO") KEYWORDSEQNO = streamInt32(value);
    else if (key == "KEYWORDRECT") KEYWORDRECT = value;
    else if (key == "KEYWORDRECTORI") KEYWORDRECTORI = value;
    else if (key == "KEYWORDSITE") {
        KEYWORDSITE = streamInt32(value);
        return true;
    }
    return false;
}

std::int32_t IwKeywordFeature::setInfoOfKeywordFeature(const ItemList& items, const BlockSource& note,
                                                       std::int32_t page) {
    for (const auto& [key, value] : items) {
        // The offset is tested after applyItem has stored it. With offset 0 nothing is read, and
        // KEYWORD and KEYWORDLEN stay as they were.
        if (!applyItem(key, value, page) || KEYWORDSITE == 0) continue;
        std::vector<unsigned char> bytes;
        std::uint64_t length = 0;
        const std::int32_t result =
            readAnnotationDataBlock(note, KEYWORDSITE, kTextTexts, CloseFailure::AlwaysFails, bytes, length);
        // Stops at the first failed read, so later items are not applied.
        if (result != 0) return result;
        KEYWORDLEN = static_cast<std::int32_t>(length);
        KEYWORD = textUpToZero(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return 0;
}

std::int32_t IwKeywordFeature::setInfoOfKeywordFeatureWithText(const ItemList& items, std::string, std::int32_t page,
                                                               std::int32_t length, std::string text) {
    for (const auto& [key, value] : items) {
        // The given text is taken only when the items hold a KEYWORDSITE other than 0; otherwise
        // text and length are dropped.
        if (!applyItem(key, value, page) || KEYWORDSITE == 0) continue;
        KEYWORDLEN = length;
        KEYWORD = text;
    }
    return 0;
}

}  // namespace notecore
