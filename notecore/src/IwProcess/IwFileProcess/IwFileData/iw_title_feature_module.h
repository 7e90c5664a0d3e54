#pragma once
// A title of a note or mark page in memory: its TITLE block (sequence number, level, the two
// rectangle texts, the offset of its bitmap block, protocol, style) and, when read, the bytes of
// its RLE bitmap block. TitleItemTable is the seven items of a new title's block in block order.
// docs/notecore-annotations.md describes the blocks.

#include "IwProcess/iwprocessglobal/block_source.h"
#include "IwProcess/iwprocessglobal/item_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace notecore {

struct IwTitleFeature {
    std::int32_t TITLESEQNO = 0;
    std::int32_t TITLELEVEL = 1;
    std::string TITLERECT = "none";     // "x,y,width,height"
    std::string TITLERECTORI = "none";  // "x,y,width,height"
    std::int32_t TITLEBITMAP = 0;       // offset of the bitmap block; 0 = none
    std::string TITLEPROTOCOL = "MORVO_RLE";
    std::int32_t TITLESTYLE = 1000000;
    std::uint64_t m_l_compressTitle = 0;  // bytes of the bitmap block held
    // The bitmap block's bytes and a zero byte; empty when none are held. Copies of the record
    // duplicate it (std::bad_alloc when that cannot be allocated).
    std::vector<unsigned char> m_p_compressTitle;

    // Sets the bitmap offset when site is above 0.
    void setBitmapSite(std::int32_t site);
    // Replaces items with the seven TITLE items in block order.
    void titleFeatureToItems(ItemList& items) const;
    // Takes over the TITLE items (unknown keys skipped, a repeated key applied again) and, when
    // loadBitmap is set and TITLEBITMAP is not 0, reads the bitmap block from the note.
    // 0; 1, 11, 17, 25 or 38 after logging, the fields set before the failure kept.
    std::int32_t setInfoOfTitleFeature(const ItemList& items, const BlockSource& note, bool loadBitmap);
    // Decodes the held bitmap into 8-bit pixels: with rleVersion 1 (files before
    // "IW_FILE_VER_20230015") through the older table into the caller's buffer of pixelCount
    // bytes; otherwise through the current table into a new buffer in *pixels (from the C
    // heap; one it held is released). False without a bitmap (no log) or when decoding fails.
    bool fetchCompressedTitle(unsigned char** pixels, std::uint64_t pixelCount, int rleVersion) const;
    // The older table into a new buffer in *pixels, for the upgrade of such files.
    bool fetchCompressedTitleForUpdate(unsigned char** pixels, std::uint64_t pixelCount) const;

    bool hasBitmap() const { return !m_p_compressTitle.empty() && TITLEBITMAP != 0; }
    // TITLERECTORI.
    std::string rectOriCopy() const { return TITLERECTORI; }
    // TITLERECT.
    std::string getTitleRect() const { return TITLERECT; }
};

// A copy of every field and of the bitmap bytes.
IwTitleFeature copyTitleFeature(const IwTitleFeature& source);

using TitleItemTable = std::array<std::pair<std::string, std::string>, 7>;

// The seven keys with the values of a new record: "0", "1", "none", "none", "0", "MORVO_RLE",
// "1000000".
TitleItemTable titleFeatureFromValues2();
// Sets the seven values in block order, numbers in decimal.
void titleFeatureFromValues(TitleItemTable& table, std::int32_t sequenceNumber, std::int32_t level, std::string rect,
                            std::string rectOri, std::uint64_t bitmapSite, std::string protocol, std::int32_t style);
void titleFeatureToItemTable(const IwTitleFeature& title, TitleItemTable& table);
// Appends the seven items to list, keeping what it holds.
void titleItemsToList(const TitleItemTable& table, ItemList& list);

}  // namespace notecore
