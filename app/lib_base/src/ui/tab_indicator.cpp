/*
 * Draws a line centred along the bottom of a tab's box and blends one such line into another.
 * createBoxPainter hands out a painter that asks underlineFor for the line at each paint;
 * underlineFor goes through indicatorRectFor and EdgeInsets::deflate, so the insets apply before
 * the line is centred. lerpFrom and lerpTo blend the border side and the insets separately and
 * build a new decoration from the two results.
 */
#include "lib_base/ui/tab_indicator.h"

#include "core/iw_error.h"

#include <QPen>

namespace iw::ui {
namespace {

double lerpValue(double a, double b, double t) { return a + (b - a) * t; }

// The clamp matters when t leaves 0 to 1: from 200 to 250 at t = 1.2 gives 260, which QColor does
// not accept as a channel, so it is held at 255.
int lerpChannel(int a, int b, double t) { return qBound(0, qRound(lerpValue(a, b, t)), 255); }

class UnderlinePainter final : public BoxPainter {
public:
    UnderlinePainter(const TabIndicator& decoration, std::function<void()> onChanged)
        : decoration_(decoration), onChanged_(std::move(onChanged)) {}

    void paint(QPainter& canvas, QPointF offset, const ImageConfiguration& configuration) override {
        // Without a size there is no box to place the line in, and without a direction the insets
        // cannot be resolved. The check comes before the canvas is touched.
        if (!configuration.size || !configuration.textDirection)
            throw IwError(QStringLiteral("a tab indicator is painted with a size and a text direction"));
        const QLineF line = decoration_.underlineFor(QRectF(offset, *configuration.size), *configuration.textDirection);
        QPen pen(decoration_.borderSide.color, decoration_.borderSide.width);
        pen.setCapStyle(decoration_.strokeCap);
        canvas.save();
        canvas.setPen(pen);
        canvas.drawLine(line);
        canvas.restore();
    }

private:
    // A copy, so the painter does not depend on the lifetime of the decoration that created it.
    TabIndicator decoration_;
    std::function<void()> onChanged_;
};

}  // namespace

BorderSide BorderSide::lerp(const BorderSide& a, const BorderSide& b, double t) {
    const QColor color(lerpChannel(a.color.red(), b.color.red(), t), lerpChannel(a.color.green(), b.color.green(), t),
                       lerpChannel(a.color.blue(), b.color.blue(), t), lerpChannel(a.color.alpha(), b.color.alpha(), t));
    // A t beyond 1 can push the width below zero: from 2 to 0 at t = 1.5 gives -1, which becomes
    // 0.
    return {color, std::max(0.0, lerpValue(a.width, b.width, t))};
}

QRectF EdgeInsets::deflate(const QRectF& rect, Qt::LayoutDirection direction) const {
    // Only directional insets mirror: start 8 and end 2 become left 2 and right 8 in a
    // right-to-left layout. Otherwise start is the left side in both directions.
    const bool swap = directional && direction == Qt::RightToLeft;
    const double left = swap ? end : start;
    const double right = swap ? start : end;
    return rect.adjusted(left, top, -right, -bottom);
}

EdgeInsets EdgeInsets::lerp(const EdgeInsets& a, const EdgeInsets& b, double t) {
    // The flag cannot be blended, so b's applies for every t, even 0.
    return {lerpValue(a.start, b.start, t), lerpValue(a.top, b.top, t), lerpValue(a.end, b.end, t),
            lerpValue(a.bottom, b.bottom, t), b.directional};
}

std::unique_ptr<Decoration> TabIndicator::lerpFrom(const Decoration* a, double t) const {
    const auto* from = dynamic_cast<const TabIndicator*>(a);
    // Also taken when a is null, since dynamic_cast of a null pointer gives null.
    if (!from) return nullptr;
    // This decoration is the end of the blend, reached at t = 1; in lerpTo it is the start.
    return std::make_unique<TabIndicator>(BorderSide::lerp(from->borderSide, borderSide, t),
                                          EdgeInsets::lerp(from->insets, insets, t));
}

std::unique_ptr<Decoration> TabIndicator::lerpTo(const Decoration* b, double t) const {
    const auto* to = dynamic_cast<const TabIndicator*>(b);
    if (!to) return nullptr;
    return std::make_unique<TabIndicator>(BorderSide::lerp(borderSide, to->borderSide, t),
                                          EdgeInsets::lerp(insets, to->insets, t));
}

std::unique_ptr<BoxPainter> TabIndicator::createBoxPainter(std::function<void()> onChanged) const {
    return std::make_unique<UnderlinePainter>(*this, std::move(onChanged));
}

QRectF TabIndicator::indicatorRectFor(const QRectF& rect, Qt::LayoutDirection textDirection) const {
    const QRectF r = insets.deflate(rect, textDirection);
    // The centre is that of the deflated box, so unequal insets shift the line: a box from 0 to
    // 100 with 10 off the left has its centre at 55.
    const double centre = (r.left() + r.right()) / 2;
    return QRectF(centre - width / 2, r.bottom() - borderSide.width, width, borderSide.width);
}

QLineF TabIndicator::underlineFor(const QRectF& box, Qt::LayoutDirection textDirection) const {
    const double half = borderSide.width / 2;
    // The pen straddles its line, so the line is pulled in by half the pen's width. For a width of
    // 4 and a rectangle from (45, 36) to (65, 40), it runs from x = 47 to 63 at y = 38; the stroke
    // covers y 36 to 40, and a square or round cap reaches the outer 2 at each end.
    const QRectF u = indicatorRectFor(box, textDirection).adjusted(half, half, -half, -half);
    return QLineF(u.left(), u.bottom(), u.right(), u.bottom());
}

}  // namespace iw::ui
