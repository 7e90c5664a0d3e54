#pragma once
// The page block of a note or mark file in memory: where the page's other blocks lie, its
// style, orientation and texts, its strokes (decoded from the TOTALPATH block) and its
// five-star entries. A caller picks with a PageFeatureMask which keys a read takes over and
// whether the stroke block is read. docs/notecore-model.md describes the block.

#include "IwProcess/iwprocessglobal/item_list.h"
#include "morvo_draw_and_recg/include/basestruct.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace notecore {

// One FIVESTAR item: x and y of five points, then a flag (1 for entries made from five-star
// strokes).
using FiveStarEntry = FiveStarMark;

// The entries of a PageFeatureMask: a key to take over, or what to read of the stroke block.
enum class PageMaskEntry {
    PageStyle, PageStyleMd5, MainLayer, Layer1, Layer2, Layer3, BgLayer, TotalPath,
    StrokeHead,     // read the stroke block's head
    Strokes,        // read the head and decode the strokes
    FiveStar, LayerInfo, LayerSeq, ThumbnailType, RecognStatus, RecognText, RecognFile, PageId,
    RecognType, RecognFileStatus, RecognLanguage, ExternalLinkInfo, IdTable, Orientation,
    PageMachineType, PageTextBox, Disable,
};
inline constexpr std::size_t kPageMaskEntries = 27;

struct PageFeatureMask {
    std::array<bool, kPageMaskEntries> entries{};

    static PageFeatureMask all();
    static PageFeatureMask only(std::initializer_list<PageMaskEntry> chosen);
    // Every entry but the two of the stroke block.
    static PageFeatureMask allButStrokes();
    bool has(PageMaskEntry entry) const { return entries[static_cast<std::size_t>(entry)]; }
};

struct IwPageFeature {
    std::string m_pagestyle = "none";
    std::string m_pagestylemd5 = "0";
    std::string m_layerinfo = "none";  // opaque to the library
    std::string m_layerseq = "nolayer";
    std::int32_t m_mainlayer = 0;  // file offsets of blocks; 0 = none
    std::int32_t m_layer1 = 0;
    std::int32_t m_layer2 = 0;
    std::int32_t m_layer3 = 0;
    std::int32_t m_bglayer = 0;
    std::int32_t m_totalpath = 0;
    std::int32_t m_thumbnailtype = 0;
    std::int32_t m_recognstatus = 0;
    std::int32_t m_recogntext = 0;
    std::int32_t m_recognfile = 0;
    std::string m_pageid = "none";
    std::int32_t m_recogntype = 0;
    std::int32_t m_recognfilestatus = 0;
    std::string m_recognlanguage = "none";
    std::int32_t m_externallinkinfo = 0;
    std::int32_t m_idtable = 0;
    std::int32_t m_orientation = 1000;
    std::string m_pagemachinetype = "none";
    TrailList m_trails;
    std::int32_t m_totalpath_compressed = 0;  // 1 for the LZ4 layout
    std::int32_t m_trailsize = 0;             // stroke count the block declares
    std::int32_t m_totalpath_len = 0;         // the block's length word
    std::int32_t m_decompress_path_len = 0;
    std::int32_t m_compress_path_len = 0;
    std::vector<FiveStarEntry> m_fivestar;
    // The stroke readers' code of the last read that decoded strokes: 0, or why the strokes
    // could not be decoded although the read gave 0. A page with a code here must not be
    // rewritten from this record, it would lose its strokes. Never written to the block.
    std::int32_t m_trailsReadStatus = 0;

    // Move-in setters: the member takes the text and the given string ends empty.
    void setPageStyle(std::string&& value) { m_pagestyle = std::exchange(value, {}); }
    void setPageStyleMd5(std::string&& value) { m_pagestylemd5 = std::exchange(value, {}); }
    void setLayerSeq(std::string&& value) { m_layerseq = std::exchange(value, {}); }
    void setLayerInfo(std::string&& value) { m_layerinfo = std::exchange(value, {}); }
    void setPageId(std::string&& value) { m_pageid = std::exchange(value, {}); }
    // Back to a new record's values, strokes and five-star entries dropped.
    void reset() { *this = IwPageFeature{}; }
};

// Sets the offset of MAINLAYER, LAYER1, LAYER2, LAYER3 or BGLAYER; other names change nothing.
void setLayerFieldByName(IwPageFeature& page, std::int32_t offset, std::string name);
// The offset of the layer of that name; none for another name.
std::optional<std::int32_t> layerOffsetByName(const IwPageFeature& page, std::string_view name);

// Takes over the keys the mask selects and, when it asks, reads the stroke block from the file
// at path (a second open of its own). 0, also when the strokes could not be decoded (see
// m_trailsReadStatus); 1, 17, 25 or 38 when the block's head could not be read, logged. The
// selected keys are taken over in every outcome.
std::int32_t setInfoOfPageFeature(IwPageFeature& page, const ItemList& items, std::string path,
                                  const PageFeatureMask& mask);
// The keys the page blocks of the first versions hold; cannot fail.
void setInfoOfPageFeatureOld(IwPageFeature& page, const ItemList& items);
// Replaces items with the page block: the 22 keys in block order, then one FIVESTAR per entry.
void pageFeatureToItems(const IwPageFeature& page, ItemList& items);

// Eleven comma-separated integers; any other count gives ten 0 and 1.
FiveStarEntry parseFiveStar(std::string value);

}  // namespace notecore
