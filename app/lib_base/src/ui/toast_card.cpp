/*
 * Lays out and paints a toast: a rounded card with a shadow, text and an optional icon before it.
 * cardSizeFor lays out the text and derives the card's size from it, and the size hint, the height
 * and the painting all go through it, so they agree. The text layout is shared state, so it is run
 * for the current width before lines are read or drawn.
 */
#include "lib_base/ui/toast_card.h"

#include "lib_base/ui/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace iw::ui {
namespace {

InlineLeadingBox iconBox(ToastIcon icon) {
    if (icon == ToastIcon::None) return {};
    return {QSizeF(ToastCard::kIconSize, ToastCard::kIconSize), ToastCard::kIconGap};
}

QString iconResource(ToastIcon icon) {
    // Every value but Success gets the error image, None included, so paintEvent rules out None
    // before it asks.
    return icon == ToastIcon::Success ? QStringLiteral(":/lib_base/assets/images/ic_success.svg")
                                      : QStringLiteral(":/lib_base/assets/images/ic_error.svg");
}

}  // namespace

ToastCard::ToastCard(const QString& text, ToastIcon icon, QWidget* parent)
    : QWidget(parent), icon_(icon), text_(text, uiTheme().bodyMedium, kMaxLines, iconBox(icon)) {
    // The card does not fill the widget; the side margins and the corners outside the rounding
    // have to stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 46));
    setGraphicsEffect(shadow);
}

QSize ToastCard::cardSizeFor(int widgetWidth) const {
    const int maxCard = std::min(kMaxCardWidth, widgetWidth - 2 * kSideMargin);
    // A very narrow widget can make the remaining width zero or negative; the layout is then asked
    // for 1.
    const QSizeF content = text_.layout(std::max(1, maxCard - 2 * kPaddingX));
    // Rounding up keeps a fractional width from losing its last part: 100.2 counts as 101 before
    // the padding is added.
    return QSize(std::min(maxCard, static_cast<int>(std::ceil(content.width())) + 2 * kPaddingX),
                 static_cast<int>(std::ceil(content.height())) + 2 * kPaddingY);
}

QSize ToastCard::sizeHint() const {
    // cardSizeFor takes the margins off again, so this asks for the size at exactly the widest
    // card allowed.
    const QSize card = cardSizeFor(kMaxCardWidth + 2 * kSideMargin);
    return QSize(card.width() + 2 * kSideMargin, card.height());
}

int ToastCard::heightForWidth(int width) const { return cardSizeFor(width).height(); }

QRect ToastCard::cardRect() const {
    const QSize card = cardSizeFor(width());
    return QRect(QPoint((width() - card.width()) / 2, 0), card);
}

QStringList ToastCard::lineTexts() const {
    // Called only for its layout of the text; the size is not needed.
    cardSizeFor(width());
    return text_.lineTexts();
}

void ToastCard::paintEvent(QPaintEvent*) {
    const QRect card = cardRect();  // also lays the text out for this width
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, uiTheme().surface);

    const QPointF contentTopLeft = card.topLeft() + QPointF(kPaddingX, kPaddingY);
    if (icon_ != ToastIcon::None) {
        QSvgRenderer renderer(iconResource(icon_));
        // The icon is centred on the first line, not on the whole text, so it stays beside the
        // first line when the text wraps.
        const qreal iconTop = contentTopLeft.y() + text_.firstLineCentre() - kIconSize / 2.0;
        renderer.render(&painter, QRectF(contentTopLeft.x(), iconTop, kIconSize, kIconSize));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    text_.draw(painter, contentTopLeft);
}

}  // namespace iw::ui
