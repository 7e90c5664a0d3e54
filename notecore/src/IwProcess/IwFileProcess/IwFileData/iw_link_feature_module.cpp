/*
 * Translates a link between the key and value items of its LINK block and an IwLinkFeature, and
 * gives access to the link's bitmap. Reading runs through setInfoOfLinkFeature, which fills the
 * fields item by item and may load the bitmap bytes on the way. Writing takes the keys from
 * linkItemTemplate, lets applyItem replace the values by position and ends in linkItemsToList.
 * m_p_compressLink and m_l_compressLink describe the same bytes, so loading, copying and freeing
 * treat them as a pair.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"

#include "IwProcess/IwFileProcess/IwFileData/annotation_data_block.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

namespace notecore {
namespace {

const DataBlockTexts kBitmapTexts{
    "m_linkbitmap size error",
    " m_l_compressLink read failed-----errno:",
    " m_l_compressLink error",
    "m_p_compressLink malloc failed",
    " m_p_compressLink read failed-----errno:",
    "fclose error",
};

std::string upToZero(const std::string& value) { return textUpToZero(value.data(), value.size()); }

}  // namespace

// An offset once set cannot be cleared here: 0 and negative sites leave LINKBITMAP as it was.
void IwLinkFeature::setBitmapSite(std::int32_t site) {
    if (site > 0) LINKBITMAP = site;
}

void IwLinkFeature::applyItem(LinkItemTable& table) const {
    // The order must be that of linkItemTemplate, since values meet their keys by index alone. The
    // assertion below checks just the count; two swapped entries would still compile and store
    // each value under the other's key.
    const std::string values[] = {
        std::to_string(LINKTYPE), std::to_string(LINKINOUT), std::to_string(LINKBITMAP),
        std::to_string(LINKSTYLE), LINKTIMESTAMP, LINKRECT, LINKRECTORI, LINKPROTOCAL, LINKFILE, LINKFILEID, PAGEID,
        std::to_string(OBJPAGE), fixedSixDecimals(FONTSIZE), FONTPATH, FULLTEXT, SHOWTEXT, ANTI, BOLD, ITALIC,
    };
    static_assert(std::size(values) == std::tuple_size_v<LinkItemTable>);
    for (std::size_t at = 0; at < table.size(); ++at) table[at].second = values[at];
}

void IwLinkFeature::linkFeatureToItems(ItemList& items) const {
    LinkItemTable table = linkItemTemplate();
    applyItem(table);
    items.clear();
    linkItemsToList(table, items);
}

std::string IwLinkFeature::decodedField(const std::string& field) const {
    // "none" consists of Base64 letters and would decode to three meaningless bytes, so the
    // placeholder has to be caught before the decoder sees it.
    if (field.empty() || field == "none") return field;
    return base64Decode(decoder_.table, field);
}

void IwLinkFeature::freeBitmap() {
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(m_p_compressLink);
    m_l_compressLink = 0;
}

bool IwLinkFeature::fetchCompressedLinkForUpdate(unsigned char** pixels, std::uint64_t pixelCount) const {
    if (!hasBitmap()) return false;
    if (uncompresseDataByRLE_1_to_14(pixels, pixelCount, m_p_compressLink.data(), m_l_compressLink)) return true;
    NOTE_LOG(ERROR) << "uncompresseDataByRLE error";
    return false;
}

// The bitmap is read as soon as its item is met, so a failure ends the loop there: with items in
// block order, LINKTYPE and LINKINOUT are already taken over, while LINKSTYLE and what follows
// keep their former values.
std::int32_t setInfoOfLinkFeature(IwLinkFeature& link, const ItemList& items, const BlockSource& note,
                                  bool loadBitmap) {
    for (const auto& [key, value] : items) {
        if (key == "LINKTYPE") link.LINKTYPE = atoiLike(value);
        else if (key == "LINKINOUT") link.LINKINOUT = atoiLike(value);
        else if (key == "LINKSTYLE") link.LINKSTYLE = atoiLike(value);
        // Widened with its sign, so a stored -1 survives a rewrite as 2^64 - 1 and back.
        else if (key == "OBJPAGE") link.OBJPAGE = static_cast<std::uint64_t>(std::int64_t{atoiLike(value)});
        // Read with its fraction, so 10.5 is written back as 10.500000.
        else if (key == "FONTSIZE") link.FONTSIZE = static_cast<float>(leadingRealOrZero(value));
        else if (key == "LINKTIMESTAMP") link.LINKTIMESTAMP = value;
        else if (key == "LINKRECT") link.LINKRECT = value;
        else if (key == "LINKRECTORI") link.LINKRECTORI = value;
        else if (key == "LINKPROTOCAL") link.LINKPROTOCAL = value;
        else if (key == "LINKFILE") link.LINKFILE = value;
        else if (key == "LINKFILEID") link.LINKFILEID = value;
        else if (key == "PAGEID") link.PAGEID = value;
        else if (key == "FONTPATH") link.FONTPATH = upToZero(value);
        else if (key == "FULLTEXT") link.FULLTEXT = upToZero(value);
        else if (key == "SHOWTEXT") link.SHOWTEXT = upToZero(value);
        else if (key == "ANTI") link.ANTI = value;
        else if (key == "BOLD") link.BOLD = value;
        else if (key == "ITALIC") link.ITALIC = value;
        else if (key == "LINKBITMAP") {
            link.LINKBITMAP = atoiLike(value);
            if (!loadBitmap || link.LINKBITMAP == 0) continue;
            const std::int32_t result = readAnnotationDataBlock(note, link.LINKBITMAP, kBitmapTexts,
                                                                CloseFailure::AlwaysFails, link.m_p_compressLink,
                                                                link.m_l_compressLink);
            if (result != 0) return result;
        }
    }
    return 0;
}

IwLinkFeature copyLinkFeature(const IwLinkFeature& source) {
    IwLinkFeature copy = source;
    // Keeps the length in step with the bytes: without any held, it must be 0.
    if (copy.m_p_compressLink.empty()) copy.m_l_compressLink = 0;
    return copy;
}

// The values count only where the table is used as it stands. After applyItem a fresh record gives
// LINKSTYLE 0, its field's default, not the 1000000 here.
LinkItemTable linkItemTemplate() {
    return {{{"LINKTYPE", "0"},        {"LINKINOUT", "0"},     {"LINKBITMAP", "0"},     {"LINKSTYLE", "1000000"},
             {"LINKTIMESTAMP", "none"}, {"LINKRECT", "none"},   {"LINKRECTORI", "none"}, {"LINKPROTOCAL", "MORVO_RLE"},
             {"LINKFILE", "none"},     {"LINKFILEID", "none"}, {"PAGEID", "none"},      {"OBJPAGE", "0"},
             {"FONTSIZE", "0"},        {"FONTPATH", "none"},   {"FULLTEXT", "none"},    {"SHOWTEXT", "none"},
             {"ANTI", "1"},            {"BOLD", "1"},          {"ITALIC", "0"}}};
}

void linkItemsToList(const LinkItemTable& table, ItemList& list) { list.insert(list.end(), table.begin(), table.end()); }

}  // namespace notecore
