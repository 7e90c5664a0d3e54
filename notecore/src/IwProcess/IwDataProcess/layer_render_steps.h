#pragma once
// The steps the page renders share: reading a layer list, decoding a layer's bitmap into a
// buffer of the render's own, and the work images and pictures a render starts from.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"
#include "IwProcess/iwgenericsfunction/heap_pixels.h"
#include "IwProcess/iwprocessglobal/rle_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace notecore {

inline constexpr std::string_view kBackgroundLayer = "BGLAYER";

// A layer list as the renders walk it.
struct LayerList {
    std::vector<std::string> names;  // in list order
    bool hasBackground = false;      // "BGLAYER" anywhere in the list
    bool empty() const { return names.empty(); }
    // Drops the first "BGLAYER": it draws the background, not a bitmap.
    void dropBackground();
};
LayerList parseLayerList(const std::string& layers);

// The decoder of layer bitmaps the renders call: it frees the buffer in *pixels and leaves a
// new one of pixelCount bytes there (or null); 0, or 9 when the bitmap cannot be decoded. A
// record without bitmap bytes leaves *pixels as it was and gives 0.
using LayerBitmapDecoder = std::int32_t (*)(const IwLayerFeature& layer, unsigned char** pixels,
                                            std::uint64_t pixelCount, int oldTable);
// Puts in another decoder (tests put in one that fails) and returns the one it replaces; null
// puts back the layer record's own decoder.
LayerBitmapDecoder replaceLayerBitmapDecoder(LayerBitmapDecoder decoder);

// Decodes the layer's bitmap into a new buffer of pixelCount bytes in pixels; a layer without
// bitmap bytes leaves pixels as it was (a buffer of the caller's, or none). 0; 9 after
// "fetchCompressedData error", pixels then holding whatever the decoder left (possibly
// nothing), never a released buffer.
std::int32_t decodeLayerBitmap(const IwLayerFeature& layer, RLE_VERSION version, HeapPixels& pixels,
                               std::uint64_t pixelCount);

// The layer's 8-bit pixels at the size in pixels, replacing what it held: its bitmap decoded,
// or all transparent (255) when it has none. 0; 11 after "malloc failed"; 9 as
// decodeLayerBitmap.
std::int32_t decodeLayerPixels(const IwLayerFeature& layer, RLE_VERSION version, const PageSize& size,
                               HeapPixels& pixels);

// The 8-bit image a layer is redrawn into, page-sized and filled with 255 (transparent).
using WorkImage = std::unique_ptr<CIMAGE, void (*)(CIMAGE*)>;
// Null when the image or its pixels cannot be had.
WorkImage transparentWorkImage(const PageSize& size);

// An opaque white picture of the size.
cv::Mat opaqueWhite(const PageSize& size);

}  // namespace notecore
