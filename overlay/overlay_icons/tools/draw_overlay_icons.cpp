// draw_overlay_icons <folder>: draws the extension's three overlay icons and writes them as
// synced.ico, syncing.ico and failed.ico, each eight 32-bit images with alpha, stored as PNG, of
// 16, 20, 24, 32, 40, 48, 64 and 256 pixels. The figure sits in the lower-left quarter, the
// rest transparent: white with a dark grey outline, marks in the outline's grey. Shapes are
// signed distances in the figure's unit square (y down), so every size is drawn, not scaled.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Point {
    double x;
    double y;
};

double length(Point p) { return std::hypot(p.x, p.y); }
Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

double circle(Point p, Point centre, double radius) { return length(minus(p, centre)) - radius; }

double capsule(Point p, Point a, Point b, double radius) {
    const Point pa = minus(p, a);
    const Point ba = minus(b, a);
    const double along = std::clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length({pa.x - ba.x * along, pa.y - ba.y * along}) - radius;
}

double box(Point p, Point centre, Point half) {
    const double dx = std::abs(p.x - centre.x) - half.x;
    const double dy = std::abs(p.y - centre.y) - half.y;
    return length({std::max(dx, 0.0), std::max(dy, 0.0)}) + std::min(std::max(dx, dy), 0.0);
}

// Exact distance to a triangle, negative inside.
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
    return std::abs(side) == 3 ? -nearest : nearest;
}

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
            const auto coverage = [](double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); };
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

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t number) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(number >> shift));
}

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t number, int width) {
    for (int index = 0; index < width; ++index) out.push_back(static_cast<std::uint8_t>(number >> (8 * index)));
}

void chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBig32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

std::vector<std::uint8_t> encodePng(const std::vector<std::uint8_t>& pixels, int size) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < size; ++y) {
        rows.push_back(0);  // no filter
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * size * 4;
        rows.insert(rows.end(), row, row + size * 4);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) std::abort();
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBig32(header, static_cast<std::uint32_t>(size));
    putBig32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodeIcon(const Figure& figure) {
    constexpr std::array<int, 8> kSizes = {16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : kSizes) images.push_back(encodePng(draw(figure, size), size));
    std::vector<std::uint8_t> icon;
    putLittle(icon, 0, 2);  // reserved
    putLittle(icon, 1, 2);  // an icon
    putLittle(icon, kSizes.size(), 2);
    std::uint32_t offset = 6 + 16 * kSizes.size();
    for (std::size_t index = 0; index < kSizes.size(); ++index) {
        const int size = kSizes[index];
        icon.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));  // 0 stands for 256
        icon.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        icon.push_back(0);  // no palette
        icon.push_back(0);
        putLittle(icon, 1, 2);   // planes
        putLittle(icon, 32, 2);  // bits per pixel
        putLittle(icon, static_cast<std::uint32_t>(images[index].size()), 4);
        putLittle(icon, offset, 4);
        offset += static_cast<std::uint32_t>(images[index].size());
    }
    for (const std::vector<std::uint8_t>& image : images) icon.insert(icon.end(), image.begin(), image.end());
    return icon;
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
    for (const auto& [name, figure] : icons) {
        const std::vector<std::uint8_t> icon = encodeIcon(figure);
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
        if (!out) return 1;
    }
    return 0;
}
