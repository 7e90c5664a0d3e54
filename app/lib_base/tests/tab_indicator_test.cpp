// The selected tab's underline: its place under tabs of any width, its painting and its
// interpolation.

#include "lib_base/ui/tab_indicator.h"

#include <QImage>
#include <gtest/gtest.h>

namespace iw::ui {
namespace {

TEST(TabIndicator, TheUnderlineIsCentredOneAboveTheBottomWhateverTheTabWidth) {
    const TabIndicator indicator = TabIndicator::catalog();
    struct Row {
        QRectF tab;
        QLineF line;
    };
    // The line is 28 long and centred. A tab from 0 to 100 has its centre at 50, which gives 36 to
    // 64, and y is 48 less half the stroke of 2, so 47. The third tab starts at 100, 10: centre
    // 126, y 10 + 52 - 1 = 61.
    const Row rows[] = {
        {QRectF(0, 0, 100, 48), QLineF(36, 47, 64, 47)},
        {QRectF(40, 0, 20, 48), QLineF(36, 47, 64, 47)},  // narrower than the line: reaches beyond
        {QRectF(100, 10, 52, 52), QLineF(112, 61, 140, 61)},
    };
    for (const Row& row : rows) EXPECT_EQ(indicator.underlineFor(row.tab, Qt::LeftToRight), row.line) << row.tab.x();
    // The start inset moves with the direction. Left to right leaves 10 to 100, centre 55, so 41
    // to 69; right to left leaves 0 to 90, centre 45, so 31 to 59. The bottom inset of 4 lifts y
    // to 43.
    const TabIndicator inset({Qt::black, 2.0}, {.start = 10, .top = 0, .end = 0, .bottom = 4, .directional = true}, 30.0);
    EXPECT_EQ(inset.underlineFor(QRectF(0, 0, 100, 48), Qt::LeftToRight), QLineF(41, 43, 69, 43));
    EXPECT_EQ(inset.underlineFor(QRectF(0, 0, 100, 48), Qt::RightToLeft), QLineF(31, 43, 59, 43));
}

TEST(TabIndicator, PaintsARoundCappedLineTwoHighFlushWithTheBottom) {
    QImage image(100, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TabIndicator::catalog().createBoxPainter({})->paint(painter, QPointF(0, 0), {QSizeF(100, 48), Qt::LeftToRight});
    // An image takes one active painter at a time, and a second one is opened below.
    painter.end();
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // A stroke of 2 around y 47 fills rows 46 and 47. The round caps add 1 at each end, so the ink
    // runs from 35 to 65.
    EXPECT_TRUE(dark(50, 46) && dark(50, 47) && dark(36, 47) && dark(63, 46));
    EXPECT_FALSE(dark(50, 45) || dark(33, 47) || dark(66, 47));
    QPainter again(&image);
    // Painting without a text direction must throw.
    EXPECT_ANY_THROW(TabIndicator::catalog().createBoxPainter({})->paint(again, QPointF(0, 0), {QSizeF(100, 48), std::nullopt}));
}

// A decoration of a foreign type, for the case where no blend is possible.
struct OtherDecoration final : Decoration {
    std::unique_ptr<Decoration> lerpFrom(const Decoration*, double) const override { return nullptr; }
    std::unique_ptr<Decoration> lerpTo(const Decoration*, double) const override { return nullptr; }
    std::unique_ptr<BoxPainter> createBoxPainter(std::function<void()>) const override { return nullptr; }
};

TEST(TabIndicator, BlendsWithAnotherIndicatorOnlyAtTheDefaultLength) {
    const TabIndicator from({QColor(0, 0, 0), 2.0}, {}, 30.0);
    const TabIndicator to({QColor(200, 100, 0), 4.0}, {.start = 0, .top = 0, .end = 0, .bottom = 8}, 30.0);
    // Halfway, both directions must agree: colour 200, 100 becomes 100, 50, the stroke (2 + 4) / 2
    // = 3 and the bottom inset 8 becomes 4.
    for (const std::unique_ptr<Decoration>& blended : {to.lerpFrom(&from, 0.5), from.lerpTo(&to, 0.5)}) {
        const auto* indicator = dynamic_cast<const TabIndicator*>(blended.get());
        ASSERT_NE(indicator, nullptr);
        // Both ends were made with 30, but the blend does not carry that over and has the default.
        EXPECT_EQ(indicator->width, 20.0);
        EXPECT_EQ(indicator->strokeCap, Qt::RoundCap);
        EXPECT_EQ(indicator->borderSide, (BorderSide{QColor(100, 50, 0), 3.0}));
        EXPECT_EQ(indicator->insets.bottom, 4.0);
    }
    const OtherDecoration other;
    EXPECT_EQ(to.lerpFrom(&other, 0.5), nullptr);
    EXPECT_EQ(to.lerpTo(&other, 0.5), nullptr);
}

}  // namespace
}  // namespace iw::ui
