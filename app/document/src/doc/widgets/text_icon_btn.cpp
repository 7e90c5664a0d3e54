/*
 * A tappable button made of an icon and a text widget, placed in one of four arrangements. The
 * constructor fixes the layout for good; afterwards the mouse handlers share pressed_ with
 * paintEvent, which shades the button while it is held.
 */
#include "document/doc/widgets/text_icon_btn.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace iw::document {
namespace {

// The rule under the icon-above-text arrangement: a black line centred in its band.
QWidget* ruleBand() {
    auto* band = new QWidget;
    band->setObjectName(QStringLiteral("textIconBtnLine"));
    band->setFixedHeight(TextIconBtn::kLineBand);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: black;"));
    column->addWidget(line, 0, Qt::AlignVCenter);
    return band;
}

}  // namespace

TextIconBtn::TextIconBtn(TextIconBtnType type, QWidget* icon, QWidget* text, int space, std::function<void()> onTap,
                         QWidget* parent)
    : QWidget(parent), type_(type), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("textIconBtn"));
    // Left and right arrangements share one left-to-right box, and top and bottom one downward
    // box; the order in which the widgets are added decides which side the icon takes.
    const bool row = type == TextIconBtnType::iconLeft || type == TextIconBtnType::iconRight;
    auto* box = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(space);
    // Ties the button's size to its contents, so a parent layout cannot stretch it.
    box->setSizeConstraint(QLayout::SetFixedSize);
    const Qt::Alignment centred = row ? Qt::AlignVCenter : Qt::AlignHCenter;
    switch (type) {
    case TextIconBtnType::iconLeft:
    case TextIconBtnType::iconTop:
        box->addWidget(icon, 0, centred);
        box->addWidget(text, 0, centred);
        break;
    case TextIconBtnType::iconRight:
    case TextIconBtnType::iconBottom:
        box->addWidget(text, 0, centred);
        box->addWidget(icon, 0, centred);
        break;
    }
    // The band is a further layout item, so the spacing also applies between it and the text.
    if (type == TextIconBtnType::iconTop) box->addWidget(ruleBand());
}

void TextIconBtn::paintEvent(QPaintEvent* /*event*/) {
    if (!pressed_) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 31));
}

void TextIconBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

// A tap counts when the release falls inside the button; dragging off before letting go cancels
// it. The callback comes last, after pressed_ is cleared, so this handler touches no member once
// onTap_ has run.
void TextIconBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

}  // namespace iw::document
