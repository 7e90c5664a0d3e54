#pragma once
// The corner points of an upright box turned to a reading direction.

#include <QPoint>
#include <QPointF>
#include <QRect>

#include <vector>

namespace iw::text_recognition {

// The four corners of the smallest rectangle with edges along `direction` (a unit vector) and
// across it that holds `box`: the first edge runs along the direction on the side the cross
// direction (the direction turned a quarter clockwise on screen) points away from, so an upright
// left-to-right box gives top left, top right, bottom right, bottom left.
std::vector<QPoint> turnedBox(const QRect& box, const QPointF& direction);

}  // namespace iw::text_recognition
