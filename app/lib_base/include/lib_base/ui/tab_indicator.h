#pragma once
// The mark under the selected tab of a tab bar: a short underline of fixed length centred
// under the tab, rather than a line across its whole width. Shared by the catalogs of the note
// viewer and the document readers. A decoration is immutable; its painter draws it for one tab
// box. Interpolation between two indicators blends their line and insets (the length and cap
// go back to the defaults); with a decoration of another kind there is none.

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace iw::ui {

struct BorderSide {
    QColor color = Qt::black;
    double width = 1.0;

    static BorderSide lerp(const BorderSide& a, const BorderSide& b, double t);
    bool operator==(const BorderSide&) const = default;
};

// Insets of a box; `directional` ones read `start`/`end` as left/right in a left-to-right text
// and the other way round in a right-to-left one.
struct EdgeInsets {
    double start = 0, top = 0, end = 0, bottom = 0;
    bool directional = false;

    QRectF deflate(const QRectF& rect, Qt::LayoutDirection direction) const;
    static EdgeInsets lerp(const EdgeInsets& a, const EdgeInsets& b, double t);
    bool operator==(const EdgeInsets&) const = default;
};

// What a painter is told about the box it paints: both are needed.
struct ImageConfiguration {
    std::optional<QSizeF> size;
    std::optional<Qt::LayoutDirection> textDirection;
};

class BoxPainter {
public:
    virtual ~BoxPainter() = default;
    virtual void paint(QPainter& canvas, QPointF offset, const ImageConfiguration& configuration) = 0;
};

class Decoration {
public:
    virtual ~Decoration() = default;
    // The decoration between `a` and this one at t; none where this kind cannot blend with a.
    virtual std::unique_ptr<Decoration> lerpFrom(const Decoration* a, double t) const = 0;
    // The decoration between this one and `b` at t; none likewise.
    virtual std::unique_ptr<Decoration> lerpTo(const Decoration* b, double t) const = 0;
    virtual std::unique_ptr<BoxPainter> createBoxPainter(std::function<void()> onChanged) const = 0;
};

class TabIndicator final : public Decoration {
public:
    static constexpr double defaultWidth = 20.0;

    explicit TabIndicator(BorderSide borderSide = {Qt::white, 2.0}, EdgeInsets insets = {}, double width = defaultWidth,
                          Qt::PenCapStyle strokeCap = Qt::RoundCap)
        : borderSide(borderSide), insets(insets), width(width), strokeCap(strokeCap) {}

    // The catalogs' indicator: black, 2 thick, 30 long.
    static TabIndicator catalog() { return TabIndicator({Qt::black, 2.0}, {}, 30.0); }

    std::unique_ptr<Decoration> lerpFrom(const Decoration* a, double t) const override;
    std::unique_ptr<Decoration> lerpTo(const Decoration* b, double t) const override;
    std::unique_ptr<BoxPainter> createBoxPainter(std::function<void()> onChanged) const override;

    // The rectangle the underline occupies for the tab box.
    QRectF indicatorRectFor(const QRectF& rect, Qt::LayoutDirection textDirection) const;
    // The line the painter draws for the tab box (its pen is borderSide's, with the cap).
    QLineF underlineFor(const QRectF& box, Qt::LayoutDirection textDirection) const;

    const BorderSide borderSide;
    const EdgeInsets insets;
    const double width;
    const Qt::PenCapStyle strokeCap;
};

}  // namespace iw::ui
