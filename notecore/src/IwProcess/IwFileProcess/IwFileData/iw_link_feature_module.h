#pragma once
// A link of a note or mark page in memory: its LINK block and, when read, the bytes of its RLE
// bitmap block. LINKFILE, FONTPATH, FULLTEXT and SHOWTEXT hold Base64 text or "none"; each
// record decodes them with a Base64 table of its own. LinkItemTable is the nineteen items of a
// link block in block order. docs/notecore-annotations.md describes the blocks.

#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwprocessglobal/block_source.h"
#include "IwProcess/iwprocessglobal/item_list.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace notecore {

using LinkItemTable = std::array<std::pair<std::string, std::string>, 19>;

struct IwLinkFeature {
    std::int32_t LINKINOUT = 0;
    std::int32_t LINKTYPE = 0;    // 0 a page of a note, 4 a web link
    std::int32_t LINKBITMAP = 0;  // offset of the bitmap block; 0 = none
    std::int32_t LINKSTYLE = 0;
    std::string LINKTIMESTAMP = "none";
    std::string LINKRECT = "none";     // "x,y,width,height"
    std::string LINKRECTORI = "none";  // "x,y,width,height"
    std::string LINKPROTOCAL = "MORVO_RLE";
    std::string LINKFILE = "none";  // Base64
    std::string LINKFILEID = "none";
    std::string PAGEID = "none";
    std::uint64_t OBJPAGE = 0;  // a stored -1 reads back as 2^64 - 1
    float FONTSIZE = 0;
    std::string FONTPATH = "none";  // Base64
    std::string FULLTEXT = "none";  // Base64
    std::string SHOWTEXT = "none";  // Base64
    // The font flags of a text link; blocks written before them lack the keys.
    std::string ANTI = "1";
    std::string BOLD = "1";
    std::string ITALIC = "0";
    std::uint64_t m_l_compressLink = 0;  // bytes of the bitmap block held
    // The bitmap block's bytes and a zero byte; empty when none are held. Copies duplicate it
    // (std::bad_alloc when that cannot be allocated).
    std::vector<unsigned char> m_p_compressLink;

    // Sets the bitmap offset when site is above 0.
    void setBitmapSite(std::int32_t site);
    // Replaces items with the nineteen LINK items in block order.
    void linkFeatureToItems(ItemList& items) const;
    // Sets the nineteen values of table from the fields.
    void applyItem(LinkItemTable& table) const;
    // The decoded text of a Base64 field; "none" and "" stay as they are.
    std::string decodedField(const std::string& field) const;
    // The held bitmap through the older RLE table into a new buffer in *pixels (from the C
    // heap; one it held is released). False without a bitmap (no log) or when decoding fails.
    bool fetchCompressedLinkForUpdate(unsigned char** pixels, std::uint64_t pixelCount) const;

    bool hasBitmap() const { return !m_p_compressLink.empty() && LINKBITMAP != 0; }
    // LINKRECT.
    std::string getLinkRect() const { return LINKRECT; }
    // Releases the held bitmap bytes (a second call does nothing); LINKBITMAP stays.
    void freeBitmap();

private:
    // A table of the record's own: a copy of the record builds a fresh one.
    struct OwnDecoder {
        Base64Decoder table;
        OwnDecoder() = default;
        OwnDecoder(const OwnDecoder&) {}
        OwnDecoder& operator=(const OwnDecoder&) { return *this; }
    };
    OwnDecoder decoder_;
};

// Takes over the LINK items (unknown keys skipped, a repeated key applied again) and, when
// loadBitmap is set and LINKBITMAP is not 0, reads the bitmap block from the note.
// Numbers as atoi reads them; FONTSIZE as a real number. 0; 1, 11, 17, 25 or 38 after
// logging, the fields set before the failure kept.
std::int32_t setInfoOfLinkFeature(IwLinkFeature& link, const ItemList& items, const BlockSource& note,
                                  bool loadBitmap);

// A copy of every field and of the bitmap bytes, with a fresh Base64 table.
IwLinkFeature copyLinkFeature(const IwLinkFeature& source);

// The nineteen keys with the values of a new link block.
LinkItemTable linkItemTemplate();
// Appends the nineteen items to list, keeping what it holds.
void linkItemsToList(const LinkItemTable& table, ItemList& list);

}  // namespace notecore
