// Raw images: construction, release and pixel access.

#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include "log/debug_dump.h"
#include "log/note_log.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace notecore {
namespace {

std::atomic<std::int32_t> liveImages{0};
// Below this many live images a new one is ordinary; from then on its line is an error.
constexpr std::int32_t kUsualLiveImages = 16;

// Bytes of pixel data: width times height times depth, so 100 x 50 at depth 1 gives 5000. Negative
// sizes count as 0, which keeps the unsigned product from becoming huge. One-bit images keep depth
// 0 and therefore count as 0 here.
std::size_t byteCount(const CIMAGE& image) {
    return static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
           static_cast<std::size_t>(image.height > 0 ? image.height : 0) * image.depth;
}

// calloc zeroes the record, so p is null until a buffer is attached and a half-built image can be
// handed to morvoDestroyImage. It must be released with free, not delete.
CIMAGE* newRecord() { return static_cast<CIMAGE*>(std::calloc(1, sizeof(CIMAGE))); }

// The record with its buffer, counted and logged; caller is null for morvoCreateImage.
CIMAGE* createCounted(const char* caller, std::int16_t width, std::int16_t height, std::uint8_t depth) {
    CIMAGE* image = newRecord();
    if (!image) {
        NOTE_LOG(ERROR) << "morvoCreateImage , fail to malloc image";
        return nullptr;
    }
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->lineBytes = static_cast<std::int16_t>(width * depth);
    // At least one byte is requested because malloc(0) may return null, which the next test would
    // take for a failure.
    image->p = static_cast<unsigned char*>(std::malloc(byteCount(*image) ? byteCount(*image) : 1));
    if (!image->p) {
        NOTE_LOG(ERROR) << " morvoCreateImage, error fail to malloc image p==NULL";
        // The record comes back without a buffer and uncounted. Callers must therefore check p as
        // well as the pointer, and still destroy the record.
        return image;
    }
    // fetch_add returns the count before this image, so each creation sees its own number even
    // when threads create at once. With 15 live images the new one is logged as 16 at INFO; with
    // 16 it is logged as 17 at ERROR.
    const std::int32_t before = liveImages.fetch_add(1);
    std::ostringstream line;
    if (caller) line << "func " << caller << " createImage,malloc succed image p!=NULL ";
    else line << " morvoCreateImage,malloc succed image p!=NULL ";
    line << before + 1 << ".width is " << width << ".height is " << height;
    if (before < kUsualLiveImages) NOTE_LOG(INFO) << line.str();
    else NOTE_LOG(ERROR) << line.str();
    return image;
}

// A null record or a missing buffer passes through untouched, so the creating overloads can chain
// this without checking first.
CIMAGE* filled(CIMAGE* image, unsigned char fill) {
    if (image && image->p) std::memset(image->p, fill, byteCount(*image));
    return image;
}

bool inside(const CIMAGE* image, std::int32_t row, std::int32_t column) {
    return image && image->p && row >= 0 && column >= 0 && row < image->height && column < image->width;
}

// Bits are numbered through the whole image, without padding between rows. The width is a multiple
// of 8, so each row starts on a byte and index % 8 equals column % 8. With width 16, row 2, column
// 5 is bit 37: byte 4, bit 5.
std::size_t bitIndex(const CIMAGE* image, std::int32_t row, std::int32_t column) {
    return static_cast<std::size_t>(row) * image->width + column;
}

}  // namespace

std::int32_t liveImageCount() { return liveImages.load(); }

CIMAGE* morvoCreateImage(std::int16_t width, std::int16_t height, std::uint8_t depth) {
    return createCounted(nullptr, width, height, depth);
}

CIMAGE* morvoCreateImage(std::int16_t width, std::int16_t height, std::uint8_t depth, unsigned char fill) {
    return filled(createCounted(nullptr, width, height, depth), fill);
}

CIMAGE* createImage(const char* caller, std::int16_t width, std::int16_t height, std::uint8_t depth) {
    // A null caller becomes an empty name, since createCounted takes null to mean morvoCreateImage
    // and would word the log line differently.
    return createCounted(caller ? caller : "", width, height, depth);
}

CIMAGE* createImage(const char* caller, std::int16_t width, std::int16_t height, std::uint8_t depth, unsigned char fill) {
    return filled(createImage(caller, width, height, depth), fill);
}

CIMAGE* morvoCreate1bitPerPixImage(std::int16_t width, std::int16_t height) {
    CIMAGE* image = newRecord();
    if (!image) {
        NOTE_LOG(ERROR) << "morvoCreateImage , fail to malloc image ";
        return nullptr;
    }
    image->width = width;
    image->height = height;
    // Rows must fill whole bytes. The sign tests are needed too, because -8 % 8 is also 0. On
    // refusal the caller gets a record whose p is null.
    if (width % 8 != 0 || width < 0 || height < 0) {
        NOTE_LOG(ERROR) << "morvoCreate1bitPerPixImage , please set width%8==0 ";
        return image;
    }
    // calloc starts every bit at 0, and the extra byte keeps the request above zero for an empty
    // image. A 16 x 10 image takes 21 bytes.
    image->p = static_cast<unsigned char*>(std::calloc(std::size_t(height) * (width / 8) + 1, 1));
    if (!image->p) {
        NOTE_LOG(ERROR) << "morvoCreateImage, error fail to malloc image p !";
        return image;
    }
    NOTE_LOG(INFO) << " morvoCreateImage, malloc succed " << liveImages.fetch_add(1) + 1;
    return image;
}

void morvoDestroyImage(CIMAGE* image) {
    if (!image) return;
    // Only images that got their buffer from a constructor were counted.
    if (image->p) NOTE_LOG(INFO) << " morvoDestroyImage  succed " << liveImages.fetch_sub(1) - 1;
    // free accepts null, so a record that never got its buffer goes the same way. Pixels attached
    // through setCimageData are freed here too, so they must come from malloc or calloc.
    std::free(image->p);
    std::free(image);
}

void destroyImageAndNull(CIMAGE** image) {
    // Once the caller's pointer has been nulled, a second call stops here instead of freeing
    // twice.
    if (!image || !*image) return;
    morvoDestroyImage(*image);
    *image = nullptr;
}

void setCimageData(CIMAGE* image, unsigned char* pixels, std::int16_t width, std::int16_t height,
                   std::int16_t lineBytes, std::uint8_t depth) {
    if (!image) {
        NOTE_LOG(ERROR) << "setCimageData, NULL ";
        return;
    }
    // The previous buffer is not freed and the pixels are not copied: the record simply points at
    // them from now on.
    image->p = pixels;
    image->width = width;
    image->height = height;
    image->lineBytes = lineBytes;
    image->depth = depth;
}

void setCimageValue(CIMAGE* image, unsigned char value) {
    if (!image || !image->p) {
        NOTE_LOG(ERROR) << "setCimageValue  image!=NULL  ||  image->p==NULL  !";
        return;
    }
    std::memset(image->p, value, byteCount(*image));
}

std::uint32_t getPixVal(const CIMAGE* image, std::int32_t row, std::int32_t column) {
    // Positions outside the image, or a missing image, read as 255, the same value redrawTrails
    // uses for an empty layer.
    if (!inside(image, row, column)) return 255;
    // One byte per pixel is assumed and rows are width bytes apart; depth and lineBytes play no
    // part.
    return image->p[static_cast<std::size_t>(row) * image->width + column];
}

void setPixVal(CIMAGE* image, std::int32_t row, std::int32_t column, std::uint32_t value) {
    if (!inside(image, row, column)) return;
    image->p[static_cast<std::size_t>(row) * image->width + column] = static_cast<unsigned char>(value);
}

std::uint32_t get1BitPixValue(const CIMAGE* image, std::int32_t row, std::int32_t column) {
    if (!inside(image, row, column)) return 0;
    const std::size_t index = bitIndex(image, row, column);
    // The result is the masked bit in place, not 0 or 1: a set pixel in column 5 gives 32. Test it
    // against zero.
    return image->p[index / 8] & (1u << (column % 8));
}

void set1BitPixVal(CIMAGE* image, std::int32_t row, std::int32_t column, std::uint32_t bit) {
    if (!inside(image, row, column)) return;
    const std::size_t index = bitIndex(image, row, column);
    image->p[index / 8] |= static_cast<unsigned char>((bit & 1u) << (column % 8));
}

std::int32_t countAreaPixesNum(const CIMAGE* image, std::int32_t blockRow, std::int32_t blockColumn,
                               std::int32_t blockHeight, std::int32_t blockWidth) {
    std::int32_t count = 0;
    // The block position counts in whole blocks: block row 1, column 2 with blocks 8 high and 16
    // wide covers rows 8 to 15 and columns 32 to 47. The products are taken in 64 bits so that
    // they cannot overflow.
    const std::int64_t top = std::int64_t{blockRow} * blockHeight;
    const std::int64_t left = std::int64_t{blockColumn} * blockWidth;
    for (std::int64_t row = top; row < top + blockHeight; ++row) {
        for (std::int64_t column = left; column < left + blockWidth; ++column) {
            if (row > INT32_MAX || column > INT32_MAX) continue;
            // Pixels past the image edge read as 0, so a block that sticks out counts only the
            // part inside.
            if (get1BitPixValue(image, static_cast<std::int32_t>(row), static_cast<std::int32_t>(column))) ++count;
        }
    }
    return count;
}

bool copyCimage(const CIMAGE*, CIMAGE*, const URegion&, std::int32_t) {
    static std::atomic<int> calls{0};
    constexpr int kLoggedCalls = 5;
    // The counter is shared by all threads, so a caller in a loop does not flood the log with this
    // error.
    if (calls.fetch_add(1) < kLoggedCalls) NOTE_LOG(ERROR) << " not support error";
    return false;
}

bool hasBlankInRect(const CIMAGE* image, std::int32_t sizeWidth, std::int32_t sizeHeight, const Rect& rect) {
    if (!image || !image->p) return true;
    // The rectangle is widened by 2 before and 4 after, then cut to the given size: y 10 with
    // height 20 scans rows 8 to 33. The 64-bit sums keep extreme rectangles from overflowing.
    const std::int64_t rowEnd = std::min<std::int64_t>(sizeHeight, std::int64_t{rect.y} + rect.height + 4);
    const std::int64_t columnEnd = std::min<std::int64_t>(sizeWidth, std::int64_t{rect.x} + rect.width + 4);
    for (std::int64_t row = std::max<std::int64_t>(std::int64_t{rect.y} - 2, 0); row < rowEnd; ++row) {
        for (std::int64_t column = std::max<std::int64_t>(std::int64_t{rect.x} - 2, 0); column < columnEnd; ++column) {
            // The given size may exceed the real image, so this test must come before the read.
            // Such a position counts as blank, as does a pixel of 254 or 255, and the first one
            // found ends the scan.
            const bool outside = row >= image->height || column >= image->width;
            if (outside || image->p[row * image->width + column] >= 254) {
                DEBUGLOG(__FILE__, __LINE__, true, "get point in:", std::to_string(column) + "," + std::to_string(row));
                return true;
            }
        }
    }
    return false;
}

}  // namespace notecore
