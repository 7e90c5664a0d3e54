/*
 * Draws a page of made-up handwriting as one byte per pixel. Lines of words run down the page
 * inside a margin, and each word is a looping pen path stamped dab by dab. One generator serves
 * all the random choices in turn, so an added or moved draw changes everything after it.
 */
#include "note_fixture/handwritten_layer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

namespace iw::test {
namespace {

constexpr unsigned char kBlank = 0xFF;
// 0x00 stands three times so that about three words in four are drawn with it.
constexpr unsigned char kInks[] = {0x00, 0x00, 0x00, 0x9D};
constexpr int kLineSpacing = 60;
constexpr int kMargin = 90;
constexpr int kPenRadius = 1;  // a 3 x 3 pen tip
constexpr double kAdvance = 2.1;  // pixels to the right per step of the pen path

class Page {
public:
    Page(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width) * height, char(kBlank)) {}

    // Rounds to the nearest pixel and drops what falls outside the page: a dab at (0, 0) paints
    // just the 4 pixels that lie on it.
    void dab(double x, double y, unsigned char ink) {
        const int cx = static_cast<int>(std::lround(x));
        const int cy = static_cast<int>(std::lround(y));
        for (int dy = -kPenRadius; dy <= kPenRadius; ++dy) {
            for (int dx = -kPenRadius; dx <= kPenRadius; ++dx) {
                const int px = cx + dx;
                const int py = cy + dy;
                if (px >= 0 && py >= 0 && px < width_ && py < height_) pixels_[std::size_t(py) * width_ + px] = char(ink);
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Moves the pixels out, so the page must not be drawn on afterwards.
    std::string take() { return std::move(pixels_); }

private:
    int width_;
    int height_;
    std::string pixels_;
};

// One word: a pen path that loops along the baseline like joined letters.
void writeWord(Page& page, std::mt19937& random, double left, double right, double baseline) {
    std::uniform_real_distribution<double> wobble(-0.4, 0.4);
    std::uniform_real_distribution<double> letterHeight(10.0, 22.0);
    const unsigned char ink = kInks[random() % std::size(kInks)];
    double height = letterHeight(random);
    for (double t = 0; left + t * kAdvance < right; t += 0.5) {
        // A new height is drawn when t reaches a multiple of 24. There t * 0.13 is about a
        // multiple of pi (24 * 0.13 = 3.12), so the path is near the baseline and the change makes
        // no visible jump.
        if (static_cast<int>(t) % 24 == 0) height = letterHeight(random);
        const double x = left + t * kAdvance + 5.0 * std::sin(t * 0.35);
        const double y = baseline - height * std::fabs(std::sin(t * 0.13)) + wobble(random);
        page.dab(x, y, ink);
    }
}

}  // namespace

std::string handwrittenLayer(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> wordLength(40.0, 160.0);
    std::uniform_real_distribution<double> gap(14.0, 30.0);
    Page page(width, height);
    for (double baseline = kMargin + kLineSpacing; baseline < height - kMargin; baseline += kLineSpacing) {
        // Lines end unevenly: with a width of 1404, between x = 1115 and x = 1314.
        const double lineEnd = width - kMargin - (random() % 200);
        for (double x = kMargin; x < lineEnd;) {
            // The last word is cut at the line's end. The gap after it is at least 14 pixels,
            // which then ends the loop.
            const double end = std::min(x + wordLength(random), lineEnd);
            writeWord(page, random, x, end, baseline);
            x = end + gap(random);
        }
    }
    return page.take();
}

}  // namespace iw::test
