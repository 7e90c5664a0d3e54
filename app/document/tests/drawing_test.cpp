// The drawing over a page image: where points land, brackets in pairs, the selection over the
// marks, and the page alone when nothing is drawn.

#include "document/doc/utils/drawing_on_image_page.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace iw::document::test {
namespace {

// A 612 x 792 page shown in a 1224 x 1584 box at scale 1: two pixels per page unit.
DrawingPainter painterAt(double scale, PageOverlay overlay = {}) {
    // The scale goes into both shown and scale, while the display size stays at 1224 x 1584. At
    // scale 2 page point 100 therefore lands on pixel 100 / 612 * 2448 = 400.
    return {.overlay = std::move(overlay),
            .shown = QSizeF(1224 * scale, 1584 * scale),
            .originalWidth = 612,
            .originalHeight = 792,
            .pageDisplayWidth = 1224,
            .pageDisplayHeight = 1584,
            .scale = scale};
}

// The canvas is as large as the painter's shown box and starts opaque white, the colour that
// inked() compares against.
QImage paint(const DrawingPainter& painter) {
    QImage canvas(painter.shown.toSize(), QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter on(&canvas);
    painter.paint(on, painter.shown);
    return canvas;
}

// Any departure from opaque white counts, so a faint translucent fill is ink as much as a black
// line is.
bool inked(const QImage& image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += inked(image, x, y);
    return count;
}

TEST(DrawingPainterTest, APointLandsAtItsPageUnitsOverTheScaledBox) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        PageOverlay overlay;
        overlay.digestUnderlineStarts = {QPointF(100, 100)};
        overlay.digestUnderlineEnds = {QPointF(150, 100)};
        const QImage drawn = paint(painterAt(scale, overlay));
        // Page point 100 at two pixels per unit, times the scale. The point has equal coordinates,
        // so one number serves for x and y.
        const int at = static_cast<int>(200 * scale);
        EXPECT_TRUE(inked(drawn, at + 2, at));
        EXPECT_FALSE(inked(drawn, at + 2, at + 3));
        EXPECT_FALSE(inked(drawn, at - 3, at)) << "the line starts at the point";
        EXPECT_EQ(drawn.pixel(at + 10, at), qRgb(0, 0, 0)) << "black, without anti-aliasing";
    }
}

TEST(DrawingPainterTest, BracketsDrawInPairsAndTheSelectionLiesOverTheMarks) {
    PageOverlay overlay;
    // Five points: two vertical segments, the fifth point left over.
    overlay.digestStartBracketPoints = {QPointF(50, 50), QPointF(50, 60), QPointF(80, 50), QPointF(80, 60),
                                        QPointF(300, 300)};
    const QImage brackets = paint(painterAt(1, overlay));
    // The first segment runs from page y 50 to 60 at x 50, which is pixels 100 to 120 at x 100,
    // and the probe is its middle.
    EXPECT_TRUE(inked(brackets, 100, 110));
    EXPECT_TRUE(inked(brackets, 160, 110));
    // A segment covers about 20 pixels of height, so the bound leaves room for the end pixels but
    // not for a stroke two pixels wide, which would need about 80.
    EXPECT_LE(inkedPixels(brackets), 2 * 22 + 4) << "two segments, nothing for the fifth point";

    overlay = {};
    overlay.digestUnderlineStarts = {QPointF(10, 105)};
    overlay.digestUnderlineEnds = {QPointF(200, 105)};
    // The quads cover pixels 20 to 100, 160 to 240 and 300 to 380 across, and 200 to 220 down. The
    // underline at page y 105 runs through their middle at pixel 210.
    for (const double left : {10.0, 80.0, 150.0}) {
        overlay.selectUpperLefts.append(QPointF(left, 100));
        overlay.selectUpperRights.append(QPointF(left + 40, 100));
        overlay.selectLowerRights.append(QPointF(left + 40, 110));
        overlay.selectLowerLefts.append(QPointF(left, 110));
    }
    const QImage selected = paint(painterAt(1, overlay));
    QColor blue(0x36, 0x8B, 0xC1);
    // This is the selection colour at 30 % over white. For red that is 255 * 0.7 + 54 * 0.3 =
    // 194.7, so 195.
    const QRgb overWhite = qRgb(qRound(255 * 0.7 + blue.red() * 0.3), qRound(255 * 0.7 + blue.green() * 0.3),
                                qRound(255 * 0.7 + blue.blue() * 0.3));
    for (const int x : {40, 180, 320}) {
        SCOPED_TRACE(x);
        const QRgb fill = selected.pixel(x, 205);
        EXPECT_NEAR(qRed(fill), qRed(overWhite), 2);
        EXPECT_NEAR(qBlue(fill), qBlue(overWhite), 2);
        const QRgb overLine = selected.pixel(x, 210);
        // Over black just the selection's own share is left, 193 * 0.3, about 58. A selection
        // painted beneath the line would leave 0 here.
        EXPECT_NEAR(qBlue(overLine), qRound(blue.blue() * 0.3), 2) << "translucent over the underline";
    }
    EXPECT_FALSE(inked(selected, 140, 205)) << "between the quads";
}

TEST(DrawingOnImagePageTest, EmptyListsShowThePageAlone) {
    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(QColor(200, 30, 30));
    DrawingPainter empty = painterAt(1);
    QImage canvas(1224, 1584, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter on(&canvas);
        on.drawImage(QRect(0, 0, 1224, 1584), page);
        empty.paint(on, empty.shown);
    }
    // Two opposite corners and the middle: the last probe is the final pixel of the box, so the
    // page has to fill it to the edge.
    for (const QPoint probe : {QPoint(0, 0), QPoint(612, 792), QPoint(1223, 1583)}) {
        EXPECT_EQ(canvas.pixel(probe), qRgb(200, 30, 30));
    }
}

}  // namespace
}  // namespace iw::document::test
