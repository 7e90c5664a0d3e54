#pragma once
// The engines' page pixels (RGB rows, top to bottom, without gaps) as the image the readers show.

#include <QImage>

namespace pdf_engine {

// The rows as an opaque image (Format_RGB32, alpha 255), the format a window's backing store
// takes without converting each pixel at every paint. Throws std::out_of_range for pixels that
// are not 3 components, a negative size, or none for a page that has a size.
QImage imageFromRgb(const unsigned char* pixels, int width, int height, int components);

}  // namespace pdf_engine
