// Shapes as signed distances (negative inside) in a figure's unit square, y down, so that a
// tool draws every icon size from the shapes instead of scaling one image.
#pragma once

namespace iw::drawn_icons {

struct Point {
    double x;
    double y;
};

double length(Point p);
Point minus(Point a, Point b);

double circle(Point p, Point centre, double radius);
// A segment from a to b thickened by radius (a line with round ends).
double capsule(Point p, Point a, Point b, double radius);
double box(Point p, Point centre, Point half);
// Exact distance to a triangle.
double triangle(Point p, Point a, Point b, Point c);

// Share of a pixel that a shape covers, from its signed distance in pixels.
double coverage(double distancePixels);

}  // namespace iw::drawn_icons
