#pragma once
// The library's raw images (CIMAGE, declared in the public header): construction and release,
// pixel and 1-bit access, the blank test of a rectangle and the redraw of a layer image.
// An image made by the constructors owns its pixel buffer (malloc) and is released with
// morvoDestroyImage; one filled by setCimageData or Mat2Cimage borrows its buffer. Images are
// not locked: one thread at a time.

#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"
#include "notecore/notecore.h"

#include <cstdint>
#include <string>

namespace notecore {

// Images the constructors made and morvoDestroyImage has not yet released (for log lines).
std::int32_t liveImageCount();

// A new image with an uninitialised (or filled) buffer of width * height * depth bytes. Null
// when the record cannot be allocated; without buffer when the pixels cannot.
NOTECORE_API CIMAGE* morvoCreateImage(std::int16_t width, std::int16_t height, std::uint8_t depth);
NOTECORE_API CIMAGE* morvoCreateImage(std::int16_t width, std::int16_t height, std::uint8_t depth, unsigned char fill);
// The same, the caller's label in the log line.
NOTECORE_API CIMAGE* createImage(const char* caller, std::int16_t width, std::int16_t height, std::uint8_t depth);
NOTECORE_API CIMAGE* createImage(const char* caller, std::int16_t width, std::int16_t height, std::uint8_t depth,
                                 unsigned char fill);
// A 1-bit image (depth 0) of height * (width / 8) bytes; a width that is not a multiple of 8
// gives an image without buffer.
NOTECORE_API CIMAGE* morvoCreate1bitPerPixImage(std::int16_t width, std::int16_t height);
// Frees buffer and record; nothing for null.
NOTECORE_API void morvoDestroyImage(CIMAGE* image);
// morvoDestroyImage and *image = null; nothing when the pointer is null already.
NOTECORE_API void destroyImageAndNull(CIMAGE** image);

// Sets all five fields; the old buffer is not released.
NOTECORE_API void setCimageData(CIMAGE* image, unsigned char* pixels, std::int16_t width, std::int16_t height,
                                std::int16_t lineBytes, std::uint8_t depth);
// Sets width * height * depth bytes to value (nothing for a 1-bit image).
NOTECORE_API void setCimageValue(CIMAGE* image, unsigned char value);

// The 8-bit pixel; 255 outside the image.
NOTECORE_API std::uint32_t getPixVal(const CIMAGE* image, std::int32_t row, std::int32_t column);
// Stores the low byte of value; nothing outside the image.
NOTECORE_API void setPixVal(CIMAGE* image, std::int32_t row, std::int32_t column, std::uint32_t value);

// 1-bit images. Positions outside the image read 0 and write nothing.
// The pixel's byte masked to its bit (non-zero when set).
NOTECORE_API std::uint32_t get1BitPixValue(const CIMAGE* image, std::int32_t row, std::int32_t column);
// ORs the bit value into the pixel's bit: a set bit is never cleared.
NOTECORE_API void set1BitPixVal(CIMAGE* image, std::int32_t row, std::int32_t column, std::uint32_t bit);
// The set pixels of block (blockRow, blockColumn) of blockHeight x blockWidth pixels.
NOTECORE_API std::int32_t countAreaPixesNum(const CIMAGE* image, std::int32_t blockRow, std::int32_t blockColumn,
                                            std::int32_t blockHeight, std::int32_t blockWidth);

// A region of an image, for copyCimage.
struct URegion {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Copying between images is not supported: copies nothing and gives false (logged for the
// first five calls).
NOTECORE_API bool copyCimage(const CIMAGE* source, CIMAGE* destination, const URegion& region, std::int32_t mode);

// Whether the rectangle, widened by 2 pixels before and 4 after and limited to 0 and to the
// size given, reaches a position outside the image or a pixel of 254 or 255. An empty area
// gives false.
bool hasBlankInRect(const CIMAGE* image, std::int32_t sizeWidth, std::int32_t sizeHeight, const Rect& rect);

// The layer number of a name: MAINLAYER 0, LAYER1 1, LAYER2 2, LAYER3 3, BGLAYER 4; 0 for any
// other name.
std::int32_t layerIndexOfName(const std::string& layerName);

// Redraws a layer image from the page's strokes: nothing for "BGLAYER"; otherwise fills the
// image with 255 and passes every stroke except pen types 3, 4 and 9 and negative statuses to
// redrawTrail. scale is a whole-number factor on the page size, offset is added after it.
void redrawTrails(CIMAGE* image, TrailList& trails, const std::string& layerName, std::int32_t scale,
                  std::int32_t offsetX, std::int32_t offsetY, bool mark);
// Draws one stroke of the named layer in its penColor code, without anti-aliasing: its
// contours filled, or without contours a polyline through its drawn points (width
// max(1, round(m_thickness * scale / 100))). Points are mapped onto the stroke's page size
// (m_pageWidth x m_pageHeight), times scale, plus the offset. Eraser lines, selections and the
// own bitmaps of sub-kind-24 links are not drawn, sub-kind-25 links neither. With offset (0, 0)
// and mark set, the stroke's m_renderFlag becomes 1.
void redrawTrail(CIMAGE* image, TrailContainer& trail, const std::string& layerName, std::int32_t scale,
                 std::int32_t offsetX, std::int32_t offsetY, bool mark);

}  // namespace notecore
