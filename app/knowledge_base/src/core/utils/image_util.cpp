/*
 * Prepares pictures: cuts a transparent drawing down to a band of rows around its ink, lays a
 * picture on white, and decodes a photo turned upright.
 */
#include "knowledge_base/core/utils/image_util.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace iw::knowledge_base {
namespace {

// Reading a row as QRgb needs a 32-bit ARGB image, which cropImage ensures by converting first.
bool rowInked(const QImage& image, int y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    return std::any_of(pixels, pixels + image.width(), [](QRgb pixel) { return qAlpha(pixel) > 0; });
}

}  // namespace

QImage cropImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width(), height = image.height();
    int top = 0, bottom = 0;
    for (int y = 0; y < height; ++y)
        if (rowInked(image, y)) {
            top = y;
            break;
        }
    for (int y = height - 1; y >= 0; --y)
        if (rowInked(image, y)) {
            bottom = y;
            break;
        }
    // A late band is moved up: in a picture 500 high with ink on rows 450 to 460, top becomes 390
    // and 100 rows are copied. With ink on rows 200 to 400, rows 200 to 399 are copied.
    top = std::min(top, height - 110);
    const int rows = bottom < top + 110 ? 100 : bottom - top;
    // A picture less than 110 high can have a negative top by now: a height of 60 gives -50, which
    // becomes 0, and 60 rows are copied.
    top = std::clamp(top, 0, std::max(height - 1, 0));
    return image.copy(0, top, width, std::min(rows, height - top));
}

QImage overWhite(const QImage& image) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QImage decodedPhoto(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file. A file that cannot be read gives a null image.
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace iw::knowledge_base
