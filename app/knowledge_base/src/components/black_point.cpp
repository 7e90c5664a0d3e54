/*
 * Paints a fixed-size filled circle in the theme's primary colour, read at each paint, so a
 * changed theme shows at the next repaint.
 */
#include "knowledge_base/components/black_point.h"

#include "lib_base/ui/ui_theme.h"

#include <QPainter>

namespace iw::knowledge_base {

BlackPoint::BlackPoint(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("blackPoint"));
    setFixedSize(kSize, kSize);
}

void BlackPoint::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::uiTheme().primary);
    painter.drawEllipse(rect());
}

}  // namespace iw::knowledge_base
