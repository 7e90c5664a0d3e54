#include "pdf_engine_binding/rgb_image.h"

#include <stdexcept>
#include <string>

namespace pdf_engine {

QImage imageFromRgb(const unsigned char* pixels, int width, int height, int components) {
    if (components != 3 || width < 0 || height < 0 || (!pixels && width * height > 0))
        throw std::out_of_range("page pixels of " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                                std::to_string(components) + " are not RGB");
    // A deep copy: the engine frees or reuses its pixels once the call returns.
    return QImage(pixels, width, height, static_cast<qsizetype>(width) * 3, QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace pdf_engine
