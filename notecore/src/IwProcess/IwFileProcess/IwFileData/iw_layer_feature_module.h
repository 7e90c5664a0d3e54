#pragma once
// A layer block of a page in memory, with the bytes of its bitmap block, and the small record
// that carries one data block (a STYLE_ block) between the style reader and its callers.

#include "IwProcess/iwprocessglobal/block_source.h"
#include "IwProcess/iwprocessglobal/item_list.h"
#include "IwProcess/iwprocessglobal/read_buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

struct IwLayerFeature {
    std::string LAYERTYPE = "none";
    std::string LAYERPROTOCOL = "none";  // the library writes "MORVO_RLE"; not interpreted
    std::string LAYERNAME = "none";
    std::int32_t LAYERPATH = 0;  // file offsets of the layer's blocks; 0 = none
    std::int32_t LAYERBITMAP = 0;
    std::int32_t LAYERVECTORGRAPH = 0;
    std::int32_t LAYERRECOGN = 0;
    std::int32_t m_siteCompressData = 0;  // LAYERBITMAP when the bitmap bytes were read
    std::uint64_t m_lenCompressData = 0;  // bytes of the bitmap block held
    // The bitmap block's bytes and a zero byte; empty when none are held.
    ReadBuffer m_p_comopressData;

    // Stores each offset that is above 0; the others keep their values.
    void setSites(std::int32_t bitmap, std::int32_t path, std::int32_t vectorGraph, std::int32_t recognition);
    // Replaces items with the seven keys of the block, in block order.
    void layerFeatureToItems(ItemList& items) const;
    // Takes over the keys of a layer block and reads the bitmap block it names from the note.
    // 0; 1, 11, 17, 25 or 38 after logging (1 also for an empty stream given), the fields set
    // before the failure kept.
    std::int32_t setInfoOfLayerFeature(const ItemList& items, const BlockSource& note);
    bool hasBitmapData() const {
        return m_lenCompressData != 0 && m_lenCompressData < m_p_comopressData.size();
    }
    // Decodes the held bitmap bytes into a new buffer of pixelCount bytes in *pixels (from the
    // C heap; a buffer it held is released), through the older code table when oldTable is 1.
    // Without bytes (or m_siteCompressData 0) *pixels stays untouched and the result is 0.
    // 9 when the decoder fails.
    std::int32_t fetchCompressedData(unsigned char** pixels, std::uint64_t pixelCount, int oldTable) const;
    // Replaces the held bytes by the RLE stream of the pixels; m_siteCompressData stays. 0, or
    // 10 when they cannot be encoded.
    std::int32_t setCompressedData(const unsigned char* pixels, std::uint64_t pixelCount);
};

struct IwDataBuffer {
    std::int32_t m_styleSite = 0;  // offset of the block read
    std::int32_t length = 0;       // the block's length word
    // The block's bytes and a zero byte; empty when none are held.
    std::vector<unsigned char> data;
};

}  // namespace notecore
