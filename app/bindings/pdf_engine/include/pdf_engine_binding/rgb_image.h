#pragma once
// The engines' page pixels (RGB rows, top to bottom, without gaps) as the image the readers show.

#include <QImage>

namespace pdf_engine {

// The rows as Format_RGBA8888 with alpha 255. Throws std::out_of_range for pixels that are not
// 3 components, a negative size, or none for a page that has a size.
QImage rgbaFromRgb(const unsigned char* pixels, int width, int height, int components);

}  // namespace pdf_engine
