// draw_overlay_icons <folder>: draws the extension's three overlay icons and writes them as
// synced.ico, syncing.ico and failed.ico, each eight 32-bit images with alpha, stored as PNG, of
// 16, 20, 24, 32, 40, 48, 64 and 256 pixels. The figure sits in the lower-left quarter, the
// rest transparent: white with a dark grey outline, marks in the outline's grey. Shapes are
// signed distances in the figure's unit square (y down), so every size is drawn, not scaled.
#include "drawn_icons/icon_file.h"
#include "drawn_icons/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using namespace iw::drawn_icons;

double cloud(Point p) {
    return std::min({circle(p, {0.32, 0.58}, 0.19), circle(p, {0.54, 0.46}, 0.25), circle(p, {0.76, 0.6}, 0.16),
                     box(p, {0.52, 0.68}, {0.34, 0.12}) - 0.02});
}

double upArrow(Point p, double x) {
    return std::min(capsule(p, {x, 0.76}, {x, 0.5}, 0.035), triangle(p, {x - 0.1, 0.52}, {x + 0.1, 0.52}, {x, 0.36}));
}

double downArrow(Point p, double x) {
    return std::min(capsule(p, {x, 0.4}, {x, 0.66}, 0.035), triangle(p, {x + 0.1, 0.64}, {x - 0.1, 0.64}, {x, 0.8}));
}

// Two arcs of a ring around the centre, each ending in a head: they chase each other clockwise.
double circlingArrows(Point p) {
    const Point centre = {0.5, 0.5};
    const double ring = std::abs(length(minus(p, centre)) - 0.32) - 0.07;
    const double gaps = std::min(box(p, {0.86, 0.5}, {0.16, 0.09}), box(p, {0.14, 0.5}, {0.16, 0.09}));
    const double arcs = std::max(ring, -gaps);
    const double heads = std::min(triangle(p, {0.68, 0.44}, {0.96, 0.44}, {0.82, 0.64}),
                                  triangle(p, {0.32, 0.56}, {0.04, 0.56}, {0.18, 0.36}));
    return std::min(arcs, heads);
}

double exclamation(Point p) {
    return std::min(capsule(p, {0.54, 0.4}, {0.54, 0.6}, 0.045), circle(p, {0.54, 0.72}, 0.05));
}

struct Figure {
    std::function<double(Point)> body;  // white, outlined
    std::function<double(Point)> marks; // grey, on the body
};

// RGBA rows of a square icon of that size.
std::vector<std::uint8_t> draw(const Figure& figure, int size) {
    const double quarter = size / 2.0;
    const double outline = std::max(1.0, quarter * 0.07);
    const double grey = 0x40;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centre in the figure's square (the lower-left quarter), in its units.
            const Point p = {(x + 0.5) / quarter, (y + 0.5 - quarter) / quarter};
            const double toPixels = quarter;
            const double body = figure.body(p) * toPixels;
            const double inner = coverage(body);
            const double outer = coverage(body - outline);
            const double mark = figure.marks ? coverage(figure.marks(p) * toPixels) * inner : 0.0;
            if (outer <= 0) continue;
            const double white = std::max(inner - mark, 0.0);
            const double value = (255.0 * white + grey * (outer - white)) / outer;
            std::uint8_t* at = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            at[0] = at[1] = at[2] = static_cast<std::uint8_t>(std::lround(value));
            at[3] = static_cast<std::uint8_t>(std::lround(255.0 * outer));
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_overlay_icons <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::array<std::pair<const char*, Figure>, 3> icons = {{
        {"synced.ico", {cloud, [](Point p) { return std::min(upArrow(p, 0.44), downArrow(p, 0.64)); }}},
        {"syncing.ico", {circlingArrows, nullptr}},
        {"failed.ico", {cloud, exclamation}},
    }};
    constexpr std::array<int, 8> kSizes = {16, 20, 24, 32, 40, 48, 64, 256};
    for (const auto& [name, figure] : icons) {
        const auto drawFigure = [&figure](int size) { return draw(figure, size); };
        if (!writeIcon(folder / name, drawFigure, kSizes)) return 1;
    }
    return 0;
}
