#include "pdf_engine_binding/rgb_image.h"

#include <stdexcept>
#include <string>

namespace pdf_engine {

QImage rgbaFromRgb(const unsigned char* pixels, int width, int height, int components) {
    if (components != 3 || width < 0 || height < 0 || (!pixels && width * height > 0))
        throw std::out_of_range("page pixels of " + std::to_string(width) + " x " + std::to_string(height) + " x " +
                                std::to_string(components) + " are not RGB");
    QImage image(width, height, QImage::Format_RGBA8888);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = pixels + static_cast<std::size_t>(y) * rowBytes;
        uchar* target = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            target[4 * x] = source[3 * x];
            target[4 * x + 1] = source[3 * x + 1];
            target[4 * x + 2] = source[3 * x + 2];
            target[4 * x + 3] = 255;
        }
    }
    return image;
}

}  // namespace pdf_engine
