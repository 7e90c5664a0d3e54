/*
 * Draws a page image and, over it, the digest underlines, brackets and selection quads of a
 * PDFLogic. The widget repaints whenever the logic signals a changed overlay, layout or view, and
 * each paint gathers the current values through DrawingPainter::of(). Image and overlay are fitted
 * to the same centred box, so they stay aligned when the widget is not of the shown size.
 */
#include "document/doc/utils/drawing_on_image_page.h"

#include "document/doc/pdf/pdf_logic.h"

#include <QPaintEvent>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace iw::document {
namespace {

QPen linePen() {
    QPen pen(Qt::black, 1);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Points are taken two by two as the ends of a line; a last point without a partner is left out,
// so five points give two lines.
void drawPairs(QPainter& canvas, const QList<QPointF>& points, double r) {
    for (qsizetype i = 0; i + 1 < points.size(); i += 2) canvas.drawLine(points[i] / r, points[i + 1] / r);
}

// The image fitted inside the box, aspect kept, centred.
QRectF containRect(QSizeF image, QRectF box) {
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2,
            fitted.width(), fitted.height()};
}

}  // namespace

void DrawingPainter::paint(QPainter& canvas, QSizeF size) const {
    if (pageDisplayWidth <= 0 || pageDisplayHeight <= 0 || shown.isEmpty()) return;
    // Original units per display unit, by which overlay points are divided. With an original of
    // 1200 by 1600 displayed at 600 by 800, r is 2 and the point (100, 40) becomes (50, 20) before
    // the canvas scale applies.
    const double r = std::min(originalWidth / pageDisplayWidth, originalHeight / pageDisplayHeight);
    if (r <= 0) return;
    // Fits the shown size into the painted one and centres it: 400 by 800 in 800 by 800 gives f =
    // 1 and a left margin of 200.
    const double f = std::min(size.width() / shown.width(), size.height() / shown.height());
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.translate((size.width() - shown.width() * f) / 2, (size.height() - shown.height() * f) / 2);
    canvas.scale(scale * f, scale * f);
    canvas.setPen(linePen());
    // The two lists may differ in length; only indexes found in both are drawn. The quads below
    // follow the same rule with four lists.
    const qsizetype underlines = std::min(overlay.digestUnderlineStarts.size(), overlay.digestUnderlineEnds.size());
    for (qsizetype i = 0; i < underlines; ++i) {
        canvas.drawLine(overlay.digestUnderlineStarts[i] / r, overlay.digestUnderlineEnds[i] / r);
    }
    drawPairs(canvas, overlay.digestStartBracketPoints, r);
    drawPairs(canvas, overlay.digestEndBracketPoints, r);
    QColor selection(0x36, 0x8B, 0xC1);
    selection.setAlphaF(0.3);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(selection);
    const qsizetype quads = std::min({overlay.selectUpperLefts.size(), overlay.selectUpperRights.size(),
                                      overlay.selectLowerRights.size(), overlay.selectLowerLefts.size()});
    for (qsizetype i = 0; i < quads; ++i) {
        canvas.drawPolygon(QPolygonF({overlay.selectUpperLefts[i] / r, overlay.selectUpperRights[i] / r,
                                      overlay.selectLowerRights[i] / r, overlay.selectLowerLefts[i] / r}));
    }
    canvas.restore();
}

DrawingPainter DrawingPainter::of(const PDFLogic& logic, QSizeF shown) {
    return {.overlay = logic.overlay(),
            .shown = shown,
            .originalWidth = logic.originalWidth(),
            .originalHeight = logic.originalHeight(),
            .pageDisplayWidth = logic.pageDisplayWidth(),
            .pageDisplayHeight = logic.pageDisplayHeight(),
            .scale = logic.scale()};
}

DrawingOnImagePage::DrawingOnImagePage(std::shared_ptr<PDFLogic> logic, QImage image, QSizeF shown, QWidget* parent)
    : QWidget(parent), logic_(std::move(logic)), image_(std::move(image)), shown_(shown) {
    setObjectName(QStringLiteral("drawingOnImagePage"));
    // Mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const auto repaint = qOverload<>(&QWidget::update);
    connect(logic_.get(), &PDFLogic::overlayChanged, this, repaint);
    connect(logic_.get(), &PDFLogic::layoutChanged, this, repaint);
    connect(logic_.get(), &PDFLogic::viewChanged, this, repaint);
}

void DrawingOnImagePage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF imageBox = containRect(shown_, rect());
    if (!image_.isNull()) {
        const QRectF target = containRect(image_.size(), imageBox);
        // The page rendered at its shown size is copied pixel for pixel: a scaled draw of the
        // same size costs a smooth transform of the whole page on every paint.
        if (std::abs(target.width() - image_.width()) < 1 && std::abs(target.height() - image_.height()) < 1)
            painter.drawImage(target.topLeft().toPoint(), image_);
        else
            painter.drawImage(target, image_);
    }
    // DrawingPainter measures from the box's corner, not the widget's, so the origin moves there
    // first.
    painter.translate(imageBox.topLeft());
    DrawingPainter::of(*logic_, shown_).paint(painter, imageBox.size());
}

}  // namespace iw::document
