#pragma once
// The blurred pictures the capture page draws from its photo, made once per photo and page size
// on a worker: the backdrop (the photo covering the page, blurred with sigma 10) and, for the
// frosted panels, the page as it shows behind them (the backdrop darkened 30 % under the photo
// fitted in the middle, darkened 20 %) blurred with sigma 6.

#include <QColor>
#include <QImage>
#include <QSize>

namespace iw::knowledge_base {

// Black at 30 %, over the backdrop.
inline const QColor backdropShade(0, 0, 0, 77);

struct PhotoBackdrops {
    QImage covering;  // sigma 10, the page's size
    QImage frosted;   // sigma 6, the page's size
};

// Both pictures for the page size; empty ones for an empty photo or size. Blocks.
PhotoBackdrops photoBackdrops(const QImage& photo, QSize page);

}  // namespace iw::knowledge_base
