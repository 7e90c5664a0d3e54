/*
 * Blurs a picture with three box blurs in a row, which together come close to a Gaussian. Each box
 * runs over all rows, then all columns, with a sliding sum, so the cost per pixel does not grow
 * with the radius. A sigma of 0 or less, or a null picture, gives just the converted copy.
 */
#include "knowledge_base/components/gaussian_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace iw::knowledge_base {
namespace {

// The three box radii whose successive blurs approximate a Gaussian of that sigma.
std::array<int, 3> boxRadii(double sigma) {
    // A box of odd width w has variance (w * w - 1) / 12, which gives this ideal width for three
    // equal boxes. The first m passes take the odd width below, the others the next one: sigma 2
    // gives 4.12, widths 3 and 5, m 2, so radii 1, 1, 2.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i) radii[static_cast<std::size_t>(i)] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One box blur of radius r along a run of `count` pixels `stride` apart, edges repeated.
void boxBlurRun(QRgb* pixels, int count, int stride, int radius, std::vector<QRgb>& scratch) {
    scratch.resize(static_cast<std::size_t>(count));
    // The run is overwritten in place, so the window must read from a copy.
    for (int i = 0; i < count; ++i) scratch[static_cast<std::size_t>(i)] = pixels[static_cast<std::ptrdiff_t>(i) * stride];
    const auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    const int width = 2 * radius + 1;
    std::array<int, 4> sum{};
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
    }
    for (int i = 0; i < count; ++i) {
        pixels[static_cast<std::ptrdiff_t>(i) * stride] = qRgba(sum[1] / width, sum[2] / width, sum[3] / width, sum[0] / width);
        const QRgb leaving = at(i - radius), entering = at(i + radius + 1);
        sum[0] += qAlpha(entering) - qAlpha(leaving);
        sum[1] += qRed(entering) - qRed(leaving);
        sum[2] += qGreen(entering) - qGreen(leaving);
        sum[3] += qBlue(entering) - qBlue(leaving);
    }
}

}  // namespace

QImage gaussianBlurred(const QImage& picture, double sigma) {
    // Premultiplied colours can be averaged channel by channel without transparent pixels tinting
    // their neighbours.
    QImage blurred = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || blurred.isNull()) return blurred;
    auto* pixels = reinterpret_cast<QRgb*>(blurred.bits());
    const int width = blurred.width(), height = blurred.height();
    // Rows may be padded, so the step between them comes from bytesPerLine, in 4-byte pixels.
    const int stride = static_cast<int>(blurred.bytesPerLine() / 4);
    std::vector<QRgb> scratch;
    for (const int radius : boxRadii(sigma)) {
        if (radius <= 0) continue;
        for (int y = 0; y < height; ++y) boxBlurRun(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x) boxBlurRun(pixels + x, height, stride, radius, scratch);
    }
    return blurred;
}

}  // namespace iw::knowledge_base
