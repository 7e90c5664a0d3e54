#pragma once
// The region of the text-selection page that stays dull: the photo's box minus the polygons of
// the recognised blocks, scaled from photo pixels to the view. Only blocks with exactly four
// corner points are cut out; overlapping ones are cut out as their union.

#include "knowledge_base/module/image_scan/text_ordering.h"

#include <QPainterPath>
#include <QSizeF>

namespace iw::knowledge_base {

QPainterPath inverseTextRegionClip(const std::vector<TextBlock>& blocks, double scale, const QSizeF& box);

}  // namespace iw::knowledge_base
