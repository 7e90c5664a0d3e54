/*
 * Centres one child in a size-limited panel and paints the theme's background around it. The
 * constructor gives panel and child the same palette, and each resize places the panel through
 * panelRect and cuts its rounded mask anew. The child fills the panel through a layout without
 * margins, so it follows by itself.
 */
#include "assistant/ui/simple_adaptive_page.h"

#include "lib_base/ui/ui_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::assistant {

SimpleAdaptivePage::SimpleAdaptivePage(QWidget* child, Surface surface, QWidget* parent)
    : QWidget(parent), panel_(new QWidget(this)) {
    panel_->setObjectName(QStringLiteral("adaptivePanel"));
    QPalette palette = panel_->palette();
    const QColor pageColour = surface == Surface::surface ? ui::uiTheme().surface : ui::uiTheme().pageBackground;
    palette.setColor(QPalette::Window, pageColour);
    panel_->setPalette(palette);
    panel_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        child->setPalette(palette);
        layout->addWidget(child);
    }
}

// A frame of 1000 x 800 gives a panel of 393 x 720 at (303, 40); a frame of 300 x 500 is filled
// from (0, 0).
QRect SimpleAdaptivePage::panelRect(const QSize& frame) {
    // An odd surplus leaves the extra pixel on the right and at the bottom.
    const int width = std::min(frame.width(), kPanelWidth);
    const int height = std::min(frame.height(), kPanelHeight);
    return QRect((frame.width() - width) / 2, (frame.height() - height) / 2, width, height);
}

void SimpleAdaptivePage::resizeEvent(QResizeEvent* event) {
    const QRect place = panelRect(size());
    panel_->setGeometry(place);
    QPainterPath rounded;
    // A mask is in the panel's own coordinates, hence the path starts at (0, 0) and not at the
    // panel's place in the frame.
    rounded.addRoundedRect(QRectF(QPointF(0, 0), place.size()), kCornerRadius, kCornerRadius);
    panel_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void SimpleAdaptivePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::uiTheme().background);
}

// Accepting the press keeps Qt from passing it on to the parent widget.
void SimpleAdaptivePage::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace iw::assistant
