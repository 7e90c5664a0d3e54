/*
 * Shows a text as a clickable link: sizeHint measures it with the underlined font set in the
 * constructor, and paintEvent draws it on one line.
 */
#include "link_button.h"

#include "lib_base/ui/ui_theme.h"

#include <QPainter>

namespace iw::detail {

LinkButton::LinkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Fixed in both directions, so a layout cannot stretch the clickable area beyond the text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

QSize LinkButton::sizeHint() const { return fontMetrics().size(Qt::TextSingleLine, text()); }

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ui::uiTheme().primary);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

}  // namespace iw::detail
