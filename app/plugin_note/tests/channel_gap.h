#pragma once
// How far apart two pictures of one size are: the largest difference of a red, green or blue
// value at any pixel.

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace iw::test_pictures {

inline int largestChannelGap(const QImage& first, const QImage& second) {
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    int gap = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            gap = std::max({gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return gap;
}

}  // namespace iw::test_pictures
