/*
 * Decodes the BGLAYER bitmap of one page into an image supplied by the caller. The file version
 * picks the code table, the page record leads to the layer record, and the layer record decodes
 * its bitmap into the image. Each stage has its own return code, so the order of the checks
 * decides what a caller is told.
 */
#include "IwProcess/IwDataProcess/style_data.h"

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// Takes depth as bytes per pixel, with 0 meaning eight pixels to a byte. For 1404 x 1872, depth 1
// gives 2628288 bytes and depth 0 gives 328536. A negative side counts as 0, and the product is
// formed in 64 bits.
std::uint64_t byteSizeOf(const CIMAGE& image) {
    const auto pixels = std::uint64_t(image.width > 0 ? image.width : 0) * std::uint64_t(image.height > 0 ? image.height : 0);
    return image.depth == 0 ? pixels / 8 : pixels * image.depth;
}

}  // namespace

std::int32_t getStyleData(std::string path, int pageNumber, CIMAGE* image) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return 2;
    }
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    const RLE_VERSION table = rleVersionOfFile(readFileTypeAndVersion(path.c_str()));
    IwPageFeature page;
    if (file.fileLoad().fetchPageFeature(page, pageNumber,
                                         PageFeatureMask::only({PageMaskEntry::PageStyle, PageMaskEntry::BgLayer})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return 26;
    }
    // Comes before the layer check, so a user style gives 32 even when the page has no BGLAYER.
    if (page.m_pagestyle.starts_with(kUserStylePrefix)) {
        NOTE_LOG(ERROR) << "user style, please use getSystemStyle";
        return 32;
    }
    if (page.m_bglayer <= 0) {
        NOTE_LOG(ERROR) << "bglayer have no data";
        return 27;
    }
    IwLayerFeature layer;
    if (file.fileLoad().fetchLayerFeature(layer, page, "BGLAYER") != 0) {
        NOTE_LOG(ERROR) << "fetchLayerFeature error";
        return 27;
    }
    // With a null image or no bitmap nothing is decoded and the result is still 0. The decoder
    // gets the address of the image's pointer, so a copy of that pointer taken earlier may no
    // longer be valid afterwards.
    if (layer.LAYERBITMAP > 0 && image &&
        layer.fetchCompressedData(&image->p, byteSizeOf(*image), table == RLE_1 ? 1 : 0) != 0) {
        NOTE_LOG(ERROR) << "fetchCompressedData error";
        return 9;
    }
    return 0;
}

}  // namespace notecore
