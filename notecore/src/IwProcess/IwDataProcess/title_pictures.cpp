/*
 * Turns a title's compressed bitmap into a picture of the size of its rectangle. The file version
 * decides two things independently: which code table decodes the bitmap, and whether it covers the
 * rectangle or a whole page that still has to be cut.
 */
#include "IwProcess/IwDataProcess/title_pictures.h"

#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/text_split.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "log/note_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace notecore {
namespace {

constexpr std::string_view kFirstCroppedTitleVersion = "IW_FILE_VER_20230014";

// Compares as text, which orders versions correctly while their digits have equal length. Only the
// first 20 characters count, the length of the constant, so a longer version text is judged by its
// start: one ending in 20230013 gives true, 20230014 false.
bool storesWholePages(const std::string& version) {
    const std::size_t compared = std::min<std::size_t>(version.size(), 20);
    return std::string_view(version).substr(0, compared).compare(kFirstCroppedTitleVersion) < 0;
}

// The bitmap decoded into a white picture of rows x columns; none when it does not decode.
std::optional<cv::Mat> decodedBitmap(const IwTitleFeature& title, int columns, int rows, int rleVersion) {
    const std::size_t pixels = std::size_t(columns) * std::size_t(rows);
    // Allocated with malloc because the decoder may swap the buffer for its own, and whichever one
    // comes back is released with free below.
    auto* buffer = static_cast<unsigned char*>(std::malloc(pixels));
    if (buffer == nullptr) throw std::bad_alloc();
    std::memset(buffer, 255, pixels);
    // The decoder of the current table replaces the buffer with one of its own.
    const bool decoded = title.fetchCompressedTitle(&buffer, pixels, rleVersion);
    std::optional<cv::Mat> picture;
    // A cv::Mat built over foreign memory does not own it, so the clone must be made before the
    // buffer is freed.
    if (decoded && buffer) picture = cv::Mat(rows, columns, CV_8UC1, buffer).clone();
    std::free(buffer);
    if (!picture) NOTE_LOG(ERROR) << "fetchCompressedTitle error";
    return picture;
}

}  // namespace

std::optional<cv::Mat> titlePicture(const IwTitleFeature& title, const std::string& fileVersion) {
    const Rect rect = textToRect(title.TITLERECT);
    if (splitString(title.TITLERECT, ",").size() < 4 || rect.width <= 0 || rect.height <= 0) {
        NOTE_LOG(ERROR) << "title rect error:" << title.TITLERECT;
        return std::nullopt;
    }
    const int rleVersion = rleVersionOfFile(fileVersion) == RLE_1 ? 1 : 0;
    if (!storesWholePages(fileVersion)) return decodedBitmap(title, rect.width, rect.height, rleVersion);

    const int pageWidth = kFixedPageSize.width;
    const int pageHeight = kFixedPageSize.height;
    const auto page = decodedBitmap(title, pageWidth, pageHeight, rleVersion);
    if (!page) return std::nullopt;
    cv::Mat canvas(rect.height, rect.width, CV_8UC1, cv::Scalar(255));
    // In 64 bits: a rectangle near the int32 limits must not wrap around.
    const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
    // For the rectangle 1300,-10,200,50 this gives left 1300, top 0, width 1404 - 1300 = 104 and
    // height 40 - 0 = 40. That region lands at the corner of a 200 x 50 canvas. A rectangle wholly
    // outside the page gives a size below 1, and the canvas stays white.
    const std::int64_t width = std::min<std::int64_t>(pageWidth, std::int64_t(rect.x) + rect.width) - left;
    const std::int64_t height = std::min<std::int64_t>(pageHeight, std::int64_t(rect.y) + rect.height) - top;
    if (width >= 1 && height >= 1) {
        const cv::Rect region{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
        (*page)(region).copyTo(canvas(cv::Rect(0, 0, region.width, region.height)));
    }
    return canvas;
}

}  // namespace notecore
