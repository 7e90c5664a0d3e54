#pragma once
// Whether a work image was cleared to one value.

#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <algorithm>
#include <cstddef>

namespace notecore::test {

// Every byte of the image, row padding included, holds value.
inline bool isFilledWith(const CIMAGE* image, unsigned char value) {
    const std::size_t size = static_cast<std::size_t>(image->lineBytes) * static_cast<std::size_t>(image->height);
    return std::all_of(image->p, image->p + size, [value](unsigned char pixel) { return pixel == value; });
}

}  // namespace notecore::test
