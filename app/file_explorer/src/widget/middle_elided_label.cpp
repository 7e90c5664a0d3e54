#include "file_explorer/middle_elided_label.h"

#include <QFontMetrics>
#include <QPainter>

namespace iw::file_explorer {

MiddleElidedLabel::MiddleElidedLabel(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QSize MiddleElidedLabel::sizeHint() const { return QSize(fontMetrics().horizontalAdvance(text_), fontMetrics().height()); }

QSize MiddleElidedLabel::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideMiddle, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace iw::file_explorer
