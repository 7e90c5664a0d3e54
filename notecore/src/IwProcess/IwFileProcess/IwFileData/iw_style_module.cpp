/*
 * Reads style data in two ways: readStyleData loads one length-prefixed block as raw bytes, and
 * getStyle turns the background layer of a page into an image of a requested size. getStyle takes
 * the page's style, background offset and orientation from the file, then branches on the style's
 * prefix: user styles are decoded as PNG, system styles as RLE pixels at the page's own size. Both
 * branches end in one Mat, which is resized only if the target differs. The error returns come
 * before the output image is touched.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/heap_pixels.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/page_mat.h"
#include "morvo_draw_and_recg/include/tools/png_as_stored.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <opencv2/imgproc.hpp>

#include <iostream>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

std::int32_t readDataBlock(IwDataBuffer& buffer, std::FILE* file) {
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    constexpr std::string_view kReadFailed = "read file failed-----errno:";
    const std::optional<std::int64_t> size = fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return 38;
    const std::int64_t fileSize = *size;
    // Held in 64 bits, so adding the 4 and a length of up to 2^31 - 1 below cannot overflow.
    const std::int64_t site = buffer.m_styleSite;
    if (fileSize < site + 4) {
        NOTE_LOG(ERROR) << "file size error";
        return 17;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, static_cast<long>(site), SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readOrLog(file, word, sizeof word, kReadFailed, ErrmsgLabel::Plain)) return 17;
    buffer.length = container::decodeInt32(word);
    // Checked before anything is allocated, so a damaged length word cannot ask for more memory
    // than the file has bytes. With a site of 100 and a length of 50, the file must hold at least
    // 154 bytes.
    if (buffer.length < 0 || site + 4 + buffer.length > fileSize) {
        NOTE_LOG(ERROR) << "file size error";
        return 17;
    }
    try {
        // The extra byte stays 0 behind the block's content, and it keeps the buffer non-empty for
        // a block of length 0.
        buffer.data.assign(static_cast<std::size_t>(buffer.length) + 1, 0);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return 11;
    }
    if (!readOrLog(file, buffer.data.data(), static_cast<std::size_t>(buffer.length), kReadFailed, ErrmsgLabel::Plain))
        return 17;
    return 0;
}

// Maps 16-bit samples to 8 bits: 32768 becomes 128, and 65535 gives 255.996, which rounds to 256
// and is saturated to 255 by convertTo.
constexpr double kSixteenToEightBits = 1.0 / 256.0;
// For samples between 0.0 and 1.0, so 1.0 becomes 255.
constexpr double kUnitFloatToEightBits = 255.0;

// A decoded user-style image as 8-bit BGRA; empty when it cannot be converted.
cv::Mat toEightBitBgra(const cv::Mat& decoded) {
    cv::Mat eightBit;
    cv::Mat bgra;
    const int channels = decoded.channels();
    const bool greyOrColour = channels == 1 || channels == 3;
    const int code = channels == 1 ? cv::COLOR_GRAY2BGRA : cv::COLOR_BGR2BGRA;
    switch (decoded.depth()) {
    case CV_8U:
        if (!greyOrColour) break;
        cv::cvtColor(decoded, bgra, code);
        return bgra;
    case CV_16U:
        if (!greyOrColour) break;
        decoded.convertTo(eightBit, CV_8U, kSixteenToEightBits);
        cv::cvtColor(eightBit, bgra, code);
        return bgra;
    case CV_32F:
        if (!greyOrColour) break;
        decoded.convertTo(eightBit, CV_8U, kUnitFloatToEightBits);
        cv::cvtColor(eightBit, bgra, code);
        return bgra;
    default:
        break;
    }
    // Reached by the depths without a case and by images of neither one nor three channels. An
    // 8-bit image of four channels passes through with its values unchanged.
    decoded.convertTo(eightBit, CV_8U);
    return eightBit;
}

}  // namespace

std::int32_t readStyleData(IwDataBuffer& buffer, std::int32_t site, std::string path) {
    buffer.m_styleSite = site;
    if (site <= 0) {
        NOTE_LOG(ERROR) << "wrong m_styleSite value:" << site;
        return 32;
    }
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Plain);
        return 1;
    }
    const std::int32_t result = readDataBlock(buffer, stream.get());
    // A failed close gives 25 even if the block was read in full.
    return closeOrLog(stream) ? result : 25;
}

std::int32_t getStyle(std::string path, int pageNumber, cv::Mat& image, std::int32_t targetOrientation,
                      std::string targetModel) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return 24;
    }
    IwDataFile handle;
    if (!handle.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    const std::string version = readFileTypeAndVersion(path.c_str());
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    // Only what the drawing needs: the style's prefix, the offset of the background and the
    // orientation. Leaving out the stroke entries spares decoding strokes that are not used here.
    const PageFeatureMask mask =
        PageFeatureMask::only({PageMaskEntry::PageStyle, PageMaskEntry::BgLayer, PageMaskEntry::Orientation});
    if (handle.fileLoad().fetchIndexFilefeaPagefea(index, feature, page, pageNumber, mask) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return 17;
    }
    PageSize source;
    // The size the stored pixels have, taken from the page's orientation and the file's machine
    // type. It fixes the pixel count for the RLE decoder and is independent of the target size.
    setPageSizeByOrientation(source, page.m_orientation, feature.normaliseMachineType());
    const bool userStyle = page.m_pagestyle.starts_with(kUserStylePrefix);
    if (!userStyle && !page.m_pagestyle.starts_with(kSystemStylePrefix)) {
        NOTE_LOG(ERROR) << "unknown style type";
        return 24;
    }
    IwLayerFeature background;
    if (handle.fileLoad().fetchLayerFeature(background, page, "BGLAYER") != 0) {
        NOTE_LOG(ERROR) << "fetchLayerFeature error";
        return 27;
    }
    cv::Mat style;
    if (userStyle) {
        // A layer without bitmap data becomes an empty Mat, so it takes the same error path as a
        // PNG that cannot be decoded.
        const cv::Mat decoded = background.hasBitmapData()
                                    ? decodePngAsStored(background.m_p_comopressData.data(),
                                                        static_cast<std::size_t>(background.m_lenCompressData))
                                    : cv::Mat();
        if (decoded.empty()) {
            std::cerr << "Failed to decode PNG data" << std::endl;
            return 5;
        }
        style = toEightBitBgra(decoded);
        if (style.empty()) {
            NOTE_LOG(ERROR) << "convertTo CV_32S failed";
            return 5;
        }
    } else {
        const auto pixelCount = static_cast<std::uint64_t>(source.width) * static_cast<std::uint64_t>(source.height);
        // The decoder makes a buffer of its own, so a blank one is made only when none was decoded.
        HeapPixels pixels;
        const int oldTable = rleVersionOfFile(version) == RLE_1 ? 1 : 0;
        // An offset of 0 means no stored background and is no error: pixels stays empty and the
        // fill with 0xFF below supplies a blank page, one byte per pixel.
        if (background.LAYERBITMAP > 0 && background.fetchCompressedData(pixels.slot(), pixelCount, oldTable) != 0) {
            NOTE_LOG(ERROR) << "fetchCompressedData error";
            return 9;
        }
        if (!pixels.data() && !pixels.allocate(pixelCount, 0xFF)) {
            NOTE_LOG(ERROR) << "malloc error";
            return 11;
        }
        // This Mat only wraps the bytes and does not own them, while pixels goes out of scope at
        // the end of the branch. What follows must work on the converted image, not on the
        // wrapper. Rows come first, hence height before width.
        style = convertTo32BitMatForNote(cv::Mat(source.height, source.width, CV_8UC1, pixels.data()));
        if (style.empty()) {
            NOTE_LOG(ERROR) << "convertTo32BitMatForNote failed";
            return 5;
        }
    }
    PageSize target;
    setPageSizeByOrientation(target, targetOrientation, targetModel);
    const cv::Size targetSize(target.width, target.height);
    // At its own size the style is handed over as it is (a resize would only copy it).
    if (style.size() == targetSize) {
        // Assigning a Mat shares the pixel buffer by reference count instead of copying it.
        image = style;
    } else {
        // Set before the resize, because OpenCV asks the destination's allocator when it has to
        // create the output buffer. INTER_AREA averages the source pixels under each target pixel,
        // which keeps thin lines from dropping out when shrinking.
        image.allocator = pageMatAllocator();
        cv::resize(style, image, targetSize, 0, 0, cv::INTER_AREA);
    }
    return 0;
}

}  // namespace notecore
