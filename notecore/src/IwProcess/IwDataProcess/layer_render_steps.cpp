/*
 * Turns a layer list, a layer record or a page size into what a page render starts from.
 * decodeLayerPixels goes through decodeLayerBitmap to the decoder held in a file-wide pointer, and
 * falls back to a transparent buffer when no pixels come out. The renders share that pointer
 * without a lock, so it may be exchanged only while none of them is decoding.
 */
#include "IwProcess/IwDataProcess/layer_render_steps.h"

#include "IwProcess/iwgenericsfunction/text_split.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"
#include "morvo_draw_and_recg/include/tools/page_mat.h"

#include <algorithm>

namespace notecore {
namespace {

std::int32_t decodeWithLayerRecord(const IwLayerFeature& layer, unsigned char** pixels, std::uint64_t pixelCount,
                                   int oldTable) {
    return layer.fetchCompressedData(pixels, pixelCount, oldTable);
}

LayerBitmapDecoder layerBitmapDecoder = decodeWithLayerRecord;

}  // namespace

// hasBackground keeps its value, so a caller can still tell that the background was asked for.
// "BGLAYER,LAYER1,BGLAYER" becomes LAYER1, BGLAYER.
void LayerList::dropBackground() {
    const auto found = std::find(names.begin(), names.end(), kBackgroundLayer);
    if (found != names.end()) names.erase(found);
}

LayerList parseLayerList(const std::string& layers) {
    LayerList list;
    list.names = splitString(layers, ",");
    list.hasBackground = std::find(list.names.begin(), list.names.end(), kBackgroundLayer) != list.names.end();
    return list;
}

LayerBitmapDecoder replaceLayerBitmapDecoder(LayerBitmapDecoder decoder) {
    return std::exchange(layerBitmapDecoder, decoder ? decoder : decodeWithLayerRecord);
}

std::int32_t decodeLayerBitmap(const IwLayerFeature& layer, RLE_VERSION version, HeapPixels& pixels,
                               std::uint64_t pixelCount) {
    // RLE_1 selects the old table, other versions pass 0. Whatever non-zero code the decoder
    // gives, the caller sees 9.
    if (layerBitmapDecoder(layer, pixels.slot(), pixelCount, version == RLE_1 ? 1 : 0) == 0) return 0;
    NOTE_LOG(ERROR) << "fetchCompressedData error";
    return 9;
}

std::int32_t decodeLayerPixels(const IwLayerFeature& layer, RLE_VERSION version, const PageSize& size,
                               HeapPixels& pixels) {
    const auto pixelCount = static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
    // The decoder makes a buffer of its own, so one is prepared only for a layer without bitmap.
    if (layer.hasBitmapData()) {
        if (const std::int32_t decoded = decodeLayerBitmap(layer, version, pixels, pixelCount); decoded != 0)
            return decoded;
        // A decoder may report 0 and still leave no buffer; such a layer is then treated as one
        // without a bitmap.
        if (pixels.data()) return 0;
    }
    if (!pixels.allocate(pixelCount, 255)) {
        NOTE_LOG(ERROR) << "malloc failed";
        return 11;
    }
    return 0;
}

WorkImage transparentWorkImage(const PageSize& size) {
    // The sides are narrowed to 16 bits, so neither may exceed 32767.
    WorkImage image(
        morvoCreateImage(static_cast<std::int16_t>(size.width), static_cast<std::int16_t>(size.height), 1, 255),
        morvoDestroyImage);
    // An image without pixels is destroyed here, which leaves callers a single null test.
    if (image && !image->p) image.reset();
    return image;
}

cv::Mat opaqueWhite(const PageSize& size) {
    cv::Mat white = newPageMat(size.height, size.width, CV_8UC4);
    white.setTo(cv::Scalar::all(255));
    return white;
}

}  // namespace notecore
