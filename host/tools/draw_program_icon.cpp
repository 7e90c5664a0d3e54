// draw_program_icon <folder>: draws the program's icon and writes it as inkwarden_tandro.ico,
// eight 32-bit images with alpha, stored as PNG, of 16, 20, 24, 32, 40, 48, 64 and 256 pixels:
// a dark tablet whose paper-white screen holds three lines of ink, a blue pen laid across it.
// Shapes are signed distances in the icon's unit square (y down), so every size is drawn.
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

struct Colour {
    double red;
    double green;
    double blue;
};

struct Layer {
    std::function<double(Point)> shape;
    Colour colour;
};

double roundedBox(Point p, Point centre, Point half, double radius) {
    return box(p, centre, {half.x - radius, half.y - radius}) - radius;
}

double tablet(Point p) { return roundedBox(p, {0.46, 0.5}, {0.34, 0.44}, 0.08); }

double screen(Point p) { return roundedBox(p, {0.46, 0.47}, {0.27, 0.34}, 0.03); }

double ink(Point p) {
    return std::min({capsule(p, {0.28, 0.3}, {0.62, 0.3}, 0.03), capsule(p, {0.28, 0.44}, {0.56, 0.44}, 0.03),
                     capsule(p, {0.28, 0.58}, {0.46, 0.58}, 0.03)});
}

// The pen lies from the upper right down to its tip on the screen.
double pen(Point p) {
    const Point tip = {0.5, 0.8};
    return std::min(capsule(p, {0.9, 0.14}, {0.62, 0.6}, 0.065),
                    triangle(p, {0.55, 0.56}, {0.69, 0.645}, tip));
}

// The pen's white rim, so it stays apart from the tablet beneath it.
double penRim(Point p) { return pen(p) - 0.035; }

// RGBA rows of the icon at that size: the layers painted over each other in order.
std::vector<std::uint8_t> draw(int size) {
    const std::array<Layer, 5> layers = {{
        {tablet, {0x30, 0x34, 0x38}},
        {screen, {0xF2, 0xEF, 0xE6}},
        {ink, {0x30, 0x34, 0x38}},
        {penRim, {0xFF, 0xFF, 0xFF}},
        {pen, {0x36, 0x8B, 0xC1}},
    }};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Point p = {(x + 0.5) / size, (y + 0.5) / size};
            double red = 0, green = 0, blue = 0, alpha = 0;  // premultiplied
            for (const Layer& layer : layers) {
                const double cover = coverage(layer.shape(p) * size);
                red = layer.colour.red * cover + red * (1 - cover);
                green = layer.colour.green * cover + green * (1 - cover);
                blue = layer.colour.blue * cover + blue * (1 - cover);
                alpha = cover + alpha * (1 - cover);
            }
            if (alpha <= 0) continue;
            std::uint8_t* at = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            at[0] = static_cast<std::uint8_t>(std::lround(red / alpha));
            at[1] = static_cast<std::uint8_t>(std::lround(green / alpha));
            at[2] = static_cast<std::uint8_t>(std::lround(blue / alpha));
            at[3] = static_cast<std::uint8_t>(std::lround(255.0 * alpha));
        }
    }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_program_icon <folder>\n");
        return 2;
    }
    constexpr std::array<int, 8> kSizes = {16, 20, 24, 32, 40, 48, 64, 256};
    return writeIcon(std::filesystem::path(argv[1]) / "inkwarden_tandro.ico", draw, kSizes) ? 0 : 1;
}
