/*
 * Measures how far the box reaches along the direction and across it, then turns those four
 * extremes back into picture points.
 */
#include "turned_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace iw::text_recognition {

std::vector<QPoint> turnedBox(const QRect& box, const QPointF& direction) {
    const QPointF along = direction;
    const QPointF across(-direction.y(), direction.x());
    // The box's corners as real points on the pixel edges (QRect's right is the last pixel).
    const std::array<QPointF, 4> corners{QPointF(box.left(), box.top()), QPointF(box.right() + 1, box.top()),
                                         QPointF(box.right() + 1, box.bottom() + 1), QPointF(box.left(), box.bottom() + 1)};
    // Starting from reversed extremes lets the first corner set all four limits.
    double alongMin = std::numeric_limits<double>::max(), alongMax = std::numeric_limits<double>::lowest();
    double acrossMin = alongMin, acrossMax = alongMax;
    for (const QPointF& corner : corners) {
        const double a = QPointF::dotProduct(corner, along);
        const double c = QPointF::dotProduct(corner, across);
        alongMin = std::min(alongMin, a);
        alongMax = std::max(alongMax, a);
        acrossMin = std::min(acrossMin, c);
        acrossMax = std::max(acrossMax, c);
    }
    // Going back this way works only because both axes have length 1. For direction (0, 1), a is y
    // and c is -x: x 10..40, y 20..60 give a 20..60 and c -40..-10, so the first point is (40,
    // 20).
    const auto point = [&](double a, double c) { return (along * a + across * c).toPoint(); };
    return {point(alongMin, acrossMin), point(alongMax, acrossMin), point(alongMax, acrossMax), point(alongMin, acrossMax)};
}

}  // namespace iw::text_recognition
