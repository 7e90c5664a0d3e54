#pragma once
// A Gaussian blur of a picture, close enough for backdrops: three box blurs in each direction
// whose widths give the same spread as the sigma. Blocks: blurs of whole photos run on a worker.

#include <QImage>

namespace iw::knowledge_base {

// The picture (any format) blurred, as premultiplied ARGB of the same size; sigma <= 0 copies.
QImage gaussianBlurred(const QImage& picture, double sigma);

}  // namespace iw::knowledge_base
