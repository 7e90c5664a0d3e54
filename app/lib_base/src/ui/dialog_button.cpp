/*
 * Draws the button through the current style, but with a label elided to the width the style
 * leaves for the contents; text() still returns the full wording.
 */
#include "dialog_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace iw::ui {

DialogButton::DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // An ignored width lets a layout make the button narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAutoDefault(false);
}

void DialogButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect label = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, label.width());
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace iw::ui
