/*
 * Moves a page block between its key and value items and an IwPageFeature, and reads the stroke
 * block the page points to. One table, kPageKeys, drives both directions: setInfoOfPageFeature
 * looks each key up in it, checks the mask and stores the value through a member pointer, while
 * pageFeatureToItems walks its first rows to write them. The keys come before the strokes, because
 * TOTALPATH gives the offset readStrokeBlock seeks to. Strokes that cannot be decoded do not fail
 * the read; m_trailsReadStatus carries that result instead. Blocks of the first versions take a
 * separate path without mask or strokes.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"

#include "IwProcess/IwFileProcess/IwFileData/page_stroke_block.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/trail_record_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <variant>

namespace notecore {
namespace {

using log::ErrmsgLabel;
using TextMember = std::string IwPageFeature::*;
using NumberMember = std::int32_t IwPageFeature::*;
struct FiveStarItem {};  // appends an entry
struct KeptElsewhere {};  // a key the record keeps no value for

// Ties a key to its mask entry and, through the alternative the variant holds, to the way its
// value is stored: as text, as a number, appended as a five-star entry, or not at all.
struct PageKey {
    std::string_view key;
    PageMaskEntry entry;
    std::variant<TextMember, NumberMember, FiveStarItem, KeptElsewhere> member;
};

constexpr std::string_view kFiveStarKey = "FIVESTAR";

// The keys a page block may hold, the first 22 in the order the block is written.
constexpr std::array<PageKey, 25> kPageKeys = {{
    {"PAGESTYLE", PageMaskEntry::PageStyle, &IwPageFeature::m_pagestyle},
    {"PAGESTYLEMD5", PageMaskEntry::PageStyleMd5, &IwPageFeature::m_pagestylemd5},
    {"LAYERINFO", PageMaskEntry::LayerInfo, &IwPageFeature::m_layerinfo},
    {"LAYERSEQ", PageMaskEntry::LayerSeq, &IwPageFeature::m_layerseq},
    {"MAINLAYER", PageMaskEntry::MainLayer, &IwPageFeature::m_mainlayer},
    {"LAYER1", PageMaskEntry::Layer1, &IwPageFeature::m_layer1},
    {"LAYER2", PageMaskEntry::Layer2, &IwPageFeature::m_layer2},
    {"LAYER3", PageMaskEntry::Layer3, &IwPageFeature::m_layer3},
    {"BGLAYER", PageMaskEntry::BgLayer, &IwPageFeature::m_bglayer},
    {"TOTALPATH", PageMaskEntry::TotalPath, &IwPageFeature::m_totalpath},
    {"THUMBNAILTYPE", PageMaskEntry::ThumbnailType, &IwPageFeature::m_thumbnailtype},
    {"RECOGNSTATUS", PageMaskEntry::RecognStatus, &IwPageFeature::m_recognstatus},
    {"RECOGNTEXT", PageMaskEntry::RecognText, &IwPageFeature::m_recogntext},
    {"RECOGNFILE", PageMaskEntry::RecognFile, &IwPageFeature::m_recognfile},
    {"PAGEID", PageMaskEntry::PageId, &IwPageFeature::m_pageid},
    {"RECOGNTYPE", PageMaskEntry::RecognType, &IwPageFeature::m_recogntype},
    {"RECOGNFILESTATUS", PageMaskEntry::RecognFileStatus, &IwPageFeature::m_recognfilestatus},
    {"RECOGNLANGUAGE", PageMaskEntry::RecognLanguage, &IwPageFeature::m_recognlanguage},
    {"EXTERNALLINKINFO", PageMaskEntry::ExternalLinkInfo, &IwPageFeature::m_externallinkinfo},
    {"IDTABLE", PageMaskEntry::IdTable, &IwPageFeature::m_idtable},
    {"ORIENTATION", PageMaskEntry::Orientation, &IwPageFeature::m_orientation},
    {"PAGEMACHINETYPE", PageMaskEntry::PageMachineType, &IwPageFeature::m_pagemachinetype},
    {kFiveStarKey, PageMaskEntry::FiveStar, FiveStarItem{}},
    {"PAGETEXTBOX", PageMaskEntry::PageTextBox, KeptElsewhere{}},
    {"DISABLE", PageMaskEntry::Disable, KeptElsewhere{}},
}};
// Stops just before FIVESTAR. pageFeatureToItems needs a text or number member in each of these
// rows, as std::get would throw std::bad_variant_access on a tag type. A new key to be written
// therefore goes before FIVESTAR and raises this count.
constexpr std::size_t kWrittenKeys = 22;

constexpr std::array<std::pair<std::string_view, NumberMember>, 5> kLayerFields = {{
    {"MAINLAYER", &IwPageFeature::m_mainlayer},
    {"LAYER1", &IwPageFeature::m_layer1},
    {"LAYER2", &IwPageFeature::m_layer2},
    {"LAYER3", &IwPageFeature::m_layer3},
    {"BGLAYER", &IwPageFeature::m_bglayer},
}};

const PageKey* pageKeyOf(std::string_view key) {
    const auto* found =
        std::find_if(kPageKeys.begin(), kPageKeys.end(), [key](const PageKey& candidate) { return candidate.key == key; });
    return found == kPageKeys.end() ? nullptr : found;
}

// Gives the form parseFiveStar takes back: each head point number followed by a comma, then the
// flag, so ten zeros and a flag of 1 become "0,0,0,0,0,0,0,0,0,0,1".
std::string fiveStarText(const FiveStarEntry& entry) {
    std::string text;
    for (std::int32_t value : entry.headPoints) text += std::to_string(value) + ",";
    return text + std::to_string(entry.value);
}

constexpr std::string_view kSeekFailed = "fseek failed-----errno:";

// Steps 6 to 10 of a stroke block read on an open file: 0, 17 or 38.
std::int32_t readStrokeBlock(IwPageFeature& page, std::FILE* file, bool decodeStrokes) {
    const std::optional<std::int64_t> size = fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return 38;
    const std::int64_t fileSize = *size;
    // The sum is made in 64 bits, so an offset near 2^31 cannot overflow it. The 4 covers the
    // length word: a block at 100 needs a file of at least 104 bytes. A file that ends before the
    // count passes here and fails at the count's read, also with 17.
    if (page.m_totalpath < 0 || fileSize < std::int64_t{page.m_totalpath} + 4) {
        NOTE_LOG(ERROR) << "totalpath site error";
        return 17;
    }
    if (!seekOrLog(file, page.m_totalpath, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readWordOrLog(file, page.m_totalpath_len, "read totalpath length error-----errno:")) return 17;
    constexpr std::string_view kCountFailed = "read totalpath trailsize error-----errno:";
    std::int32_t markerOrCount = 0;
    if (!readWordOrLog(file, markerOrCount, kCountFailed)) return 17;
    // One word serves two layouts. If it equals the packed marker, the stroke count is in the word
    // after it; otherwise it is the count itself. Either way the file then stands just behind the
    // count, which is where the stroke parsers take over.
    page.m_totalpath_compressed = markerOrCount == total_path::kPackedMarker ? 1 : 0;
    if (page.m_totalpath_compressed) {
        if (!readWordOrLog(file, page.m_trailsize, kCountFailed)) return 17;
    } else {
        page.m_trailsize = markerOrCount;
    }
    page.m_trails.clear();
    // A head-only read has by now dropped strokes decoded earlier, but leaves m_trailsReadStatus
    // at the code of the last decoding.
    if (!decodeStrokes) return 0;
    page.m_trailsReadStatus =
        page.m_totalpath_compressed
            ? parseCompressedTrails(file, page.m_trailsize, page.m_trails, page.m_decompress_path_len,
                                    page.m_compress_path_len)
            : parseTrailsDirectly(file, page.m_trailsize, page.m_trails);
    if (page.m_trailsReadStatus != 0) {
        // The page still reads (renderers draw it without strokes); m_trailsReadStatus tells
        // writers not to rewrite it.
        NOTE_LOG(ERROR) << "parseTrailsDirectly error";
        // Count and length go to 0 with the list, so that the record does not announce strokes it
        // does not hold.
        page.m_trailsize = 0;
        page.m_totalpath_len = 0;
        page.m_trails.clear();
    }
    return 0;
}

}  // namespace

PageFeatureMask PageFeatureMask::all() {
    PageFeatureMask mask;
    mask.entries.fill(true);
    return mask;
}

PageFeatureMask PageFeatureMask::only(std::initializer_list<PageMaskEntry> chosen) {
    PageFeatureMask mask;
    for (PageMaskEntry entry : chosen) mask.entries[static_cast<std::size_t>(entry)] = true;
    return mask;
}

PageFeatureMask PageFeatureMask::allButStrokes() {
    PageFeatureMask mask = all();
    // TotalPath stays selected, so the record still learns where the stroke block lies.
    mask.entries[static_cast<std::size_t>(PageMaskEntry::StrokeHead)] = false;
    mask.entries[static_cast<std::size_t>(PageMaskEntry::Strokes)] = false;
    return mask;
}

void setLayerFieldByName(IwPageFeature& page, std::int32_t offset, std::string name) {
    for (const auto& [layerName, member] : kLayerFields)
        if (layerName == name) page.*member = offset;
}

std::optional<std::int32_t> layerOffsetByName(const IwPageFeature& page, std::string_view name) {
    for (const auto& [layerName, member] : kLayerFields)
        if (layerName == name) return page.*member;
    // Tells an unknown name apart from a known layer without a block, which gives 0.
    return std::nullopt;
}

std::int32_t setInfoOfPageFeature(IwPageFeature& page, const ItemList& items, std::string path,
                                  const PageFeatureMask& mask) {
    // FIVESTAR items are appended, so entries from an earlier read would pile up. The list is
    // emptied even when the mask leaves FIVESTAR out.
    page.m_fivestar.clear();
    for (const auto& [key, value] : items) {
        const PageKey* target = pageKeyOf(key);
        if (!target || !mask.has(target->entry)) continue;
        if (const auto* text = std::get_if<TextMember>(&target->member)) page.*(*text) = value;
        else if (const auto* number = std::get_if<NumberMember>(&target->member)) page.*(*number) = atoiLike(value);
        else if (std::holds_alternative<FiveStarItem>(target->member)) page.m_fivestar.push_back(parseFiveStar(value));
    }
    const bool decodeStrokes = mask.has(PageMaskEntry::Strokes);
    if (!decodeStrokes && !mask.has(PageMaskEntry::StrokeHead)) return 0;
    // Has to follow the loop, which may just have set the offset. When the mask leaves TotalPath
    // out, the offset already in the record decides.
    if (page.m_totalpath == 0) {
        page.m_trailsReadStatus = 0;
        page.m_trailsize = 0;
        page.m_totalpath_len = 0;
        page.m_trails.clear();
        return 0;
    }
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
        return 1;
    }
    const std::int32_t result = readStrokeBlock(page, stream.get(), decodeStrokes);
    // A failed close outranks the code of the read, even when the strokes were decoded.
    return closeOrLog(stream) ? result : 25;
}

// Unlike setInfoOfPageFeature, this adds to the five-star entries already in the record and only
// notes the offset of the stroke block without reading it.
void setInfoOfPageFeatureOld(IwPageFeature& page, const ItemList& items) {
    for (const auto& [key, value] : items) {
        if (key == "PAGESTYLE") {
            page.m_pagestyle = value;
        } else if (key == kFiveStarKey) {
            page.m_fivestar.push_back(parseFiveStar(firstWord(value)));
        } else if (key == "LAYERINFO") {
            page.m_layerinfo = textUpToZero(value.data(), value.size());
        } else if (key == "LAYERSEQ") {
            page.m_layerseq = firstWord(value);
        } else if (key == "TOTALPATH") {
            page.m_totalpath = streamInt32(value);
        } else {
            // Unknown keys end up here too; setLayerFieldByName finds no layer of that name and
            // changes nothing.
            setLayerFieldByName(page, streamInt32(value), key);
        }
    }
}

void pageFeatureToItems(const IwPageFeature& page, ItemList& items) {
    items.clear();
    for (std::size_t index = 0; index < kWrittenKeys; ++index) {
        const PageKey& entry = kPageKeys[index];
        if (const auto* text = std::get_if<TextMember>(&entry.member)) items.emplace_back(entry.key, page.*(*text));
        else items.emplace_back(entry.key, std::to_string(page.*std::get<NumberMember>(entry.member)));
    }
    // The loop has just added the fixed keys, so back() is valid and is the PAGEMACHINETYPE item;
    // the five-star items follow after the log.
    NOTE_LOG(INFO) << items.back().first;
    NOTE_LOG(INFO) << items.back().second;
    for (const FiveStarEntry& entry : page.m_fivestar) items.emplace_back(kFiveStarKey, fiveStarText(entry));
}

FiveStarEntry parseFiveStar(std::string value) {
    const std::vector<std::string> parts = splitString(value, ",");
    FiveStarEntry entry;
    // Ten head point numbers and the flag make eleven parts. "3,4,1" splits into three, so its
    // numbers are ignored and the entry gets the flag 1.
    if (parts.size() != entry.headPoints.size() + 1) {
        entry.value = 1;
        return entry;
    }
    for (std::size_t index = 0; index < entry.headPoints.size(); ++index) entry.headPoints[index] = atoiLike(parts[index]);
    entry.value = atoiLike(parts.back());
    return entry;
}

}  // namespace notecore
