/*
 * Measures how far a point lies from each shape's edge, and turns that distance into pixel
 * coverage. The shapes rest on length, minus and dot, and the triangle takes its edges as capsules
 * of radius 0.
 */
#include "drawn_icons/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace iw::drawn_icons {
namespace {

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

}  // namespace

double length(Point p) { return std::hypot(p.x, p.y); }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

double circle(Point p, Point centre, double radius) { return length(minus(p, centre)) - radius; }

// along is p's projection on the segment, clamped to its ends: from (0,0) to (4,0), p = (6,0)
// gives 24 / 16 = 1.5, so 1, and a distance of 2 - radius. a and b must differ, or it divides by
// zero.
double capsule(Point p, Point a, Point b, double radius) {
    const Point pa = minus(p, a);
    const Point ba = minus(b, a);
    const double along = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length({pa.x - ba.x * along, pa.y - ba.y * along}) - radius;
}

// Outside, the positive parts reach the nearest edge or corner; inside, the larger negative one is
// the nearest edge.
double box(Point p, Point centre, Point half) {
    const double dx = std::abs(p.x - centre.x) - half.x;
    const double dy = std::abs(p.y - centre.y) - half.y;
    return length({std::max(dx, 0.0), std::max(dy, 0.0)}) + std::min(std::max(dx, dy), 0.0);
}

double triangle(Point p, Point a, Point b, Point c) {
    const std::array<Point, 3> corners = {a, b, c};
    double nearest = 1e9;
    double side = 0;
    for (int index = 0; index < 3; ++index) {
        const Point from = corners[index];
        const Point to = corners[(index + 1) % 3];
        nearest = std::min(nearest, capsule(p, from, to, 0));
        const double cross = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
        side += cross > 0 ? 1 : -1;
    }
    // Three equal signs mean inside, whichever way the corners wind.
    return std::abs(side) == 3 ? -nearest : nearest;
}

// An edge through the pixel's centre gives 0.5.
double coverage(double distancePixels) { return std::clamp(0.5 - distancePixels, 0.0, 1.0); }

}  // namespace iw::drawn_icons
