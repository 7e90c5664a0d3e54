/*
 * Draws a toast card with an error icon, a message and an optional link, and runs an action when
 * the link is clicked. Icon, text and link form one HTML document, which the constructor shortens
 * until it fits. Size, painting and hit tests all go through cardSizeFor(), which lays that shared
 * document out again for the width asked; code that reads positions must therefore have it laid
 * out for the widget's current width first.
 */
#include "sync_base/utils/link_toast_card.h"

#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/toast_card.h"
#include "lib_base/ui/ui_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace iw::sync_base {
namespace {

using ui::ToastCard;

// The document finds the icon by this name, so the resource and the img tag must both use it.
const QString iconName = QStringLiteral("toast-error-icon");
const QString linkAnchor = QStringLiteral("toast-link");

// Drawn at twice the shown size, so it stays sharp on dense screens; the img tag scales it back to
// kIconSize. A new QImage holds undefined pixels, hence the transparent fill before painting.
QImage errorIcon() {
    QImage image(ToastCard::kIconSize * 2, ToastCard::kIconSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/lib_base/assets/images/ic_error.svg")).render(&painter);
    return image;
}

}  // namespace

// Font, margin, icon and text width are set before the content, because the line count that
// decides on shortening depends on them.
LinkToastCard::LinkToastCard(const QString& message, const QString& linkText, std::function<void()> action, QWidget* parent)
    : QWidget(parent), linkText_(linkText), action_(std::move(action)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hovering the link.
    setMouseTracking(true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 46));
    setGraphicsEffect(shadow);

    document_.setDefaultFont(ui::uiTheme().bodyMedium);
    document_.setDocumentMargin(0);
    document_.addResource(QTextDocument::ImageResource, QUrl(iconName), errorIcon());
    document_.setTextWidth(ToastCard::kMaxCardWidth - 2 * ToastCard::kPaddingX);
    setContent(message);
    // A long message gives up its end, a character at a time by halving, until 15 lines fit.
    if (lineCount() > ToastCard::kMaxLines) {
        // The answer lies between the two bounds: fits is a length that fits (0 is taken to,
        // unmeasured), tooLong one that doesn't. With 8 characters of which 5 fit, it tries 4, 6
        // and 5 and stops at 5 and 6.
        qsizetype fits = 0;
        qsizetype tooLong = message.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = (fits + tooLong) / 2;
            setContent(message.left(middle) + QChar(0x2026));
            (lineCount() <= ToastCard::kMaxLines ? fits : tooLong) = middle;
        }
        // The last length tried may have been too long, so the content is set once more from the
        // one that fits.
        setContent(message.left(fits) + QChar(0x2026));
    }
}

// Escaping comes before the line breaks are put in, or the br tags would be shown as text. The
// message is joined on rather than passed to arg(), so a "%1" in it stays as it is. The link comes
// last, which linkRect() relies on.
void LinkToastCard::setContent(const QString& message) {
    QString html = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\" style=\"vertical-align: middle\">")
                       .arg(iconName)
                       .arg(ToastCard::kIconSize);
    if (!message.isEmpty())
        html += QStringLiteral("<span style=\"white-space: pre-wrap\">") +
                QString(QChar(0x2002)) + message.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + u' ' +
                QStringLiteral("</span>");
    if (!linkText_.isEmpty())
        html += QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline; color: %2\">%3</a>")
                    .arg(linkAnchor, ui::uiTheme().primary.name(), linkText_.toHtmlEscaped());
    document_.setHtml(html);
}

// Counts lines after wrapping, so the result depends on the text width set on the document.
int LinkToastCard::lineCount() const {
    document_.size();  // lays the whole text out
    int lines = 0;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
        if (block.layout()) lines += block.layout()->lineCount();
    return lines;
}

// Gives the card's size inside a widget of this width, and leaves the document wrapped for it. The
// card shrinks to its longest line: an ideal width of 120.3 becomes 121 plus the padding on both
// sides, unless the maximum is smaller.
QSize LinkToastCard::cardSizeFor(int widgetWidth) const {
    const int maxCard = std::min(ToastCard::kMaxCardWidth, widgetWidth - 2 * ToastCard::kSideMargin);
    // In a very narrow widget the difference can drop below zero, and QTextDocument takes a width
    // of -1 as no wrapping at all.
    document_.setTextWidth(std::max(1, maxCard - 2 * ToastCard::kPaddingX));
    const QSizeF content(document_.idealWidth(), document_.size().height());
    return QSize(std::min(maxCard, static_cast<int>(std::ceil(content.width())) + 2 * ToastCard::kPaddingX),
                 static_cast<int>(std::ceil(content.height())) + 2 * ToastCard::kPaddingY);
}

QSize LinkToastCard::sizeHint() const {
    // The side margins are added so that cardSizeFor(), which takes them off again, arrives at the
    // full card width.
    const QSize card = cardSizeFor(ToastCard::kMaxCardWidth + 2 * ToastCard::kSideMargin);
    return QSize(card.width() + 2 * ToastCard::kSideMargin, card.height());
}

int LinkToastCard::heightForWidth(int width) const { return cardSizeFor(width).height(); }

// Centres the card across the widget, at its top edge. Calling it also wraps the document for the
// current width, undoing what heightForWidth() or sizeHint() left behind.
QRect LinkToastCard::cardRect() const {
    const QSize card = cardSizeFor(width());
    return QRect(QPoint((width() - card.width()) / 2, 0), card);
}

QPointF LinkToastCard::textOrigin() const {
    return cardRect().topLeft() + QPointF(ToastCard::kPaddingX, ToastCard::kPaddingY);
}

bool LinkToastCard::overLink(const QPointF& widgetPoint) const {
    if (linkText_.isEmpty()) return false;
    // textOrigin() is evaluated before the lookup and lays the text out, so the anchor is sought
    // in the layout that is on screen.
    return document_.documentLayout()->anchorAt(widgetPoint - textOrigin()) == linkAnchor;
}

QRect LinkToastCard::linkRect() const {
    cardRect();  // lays the text out for this width
    const QTextBlock last = document_.lastBlock();
    QTextLayout* layout = last.layout();
    if (linkText_.isEmpty() || !layout || layout->lineCount() == 0) return {};
    // A block's length counts its closing separator: with 20 characters of text it is 21, so end
    // is 20, and a link of 4 characters starts at 16.
    const int end = last.length() - 1;
    const int start = end - static_cast<int>(linkText_.size());
    const QTextLine line = layout->lineForTextPosition(end);
    const QPointF blockTop = document_.documentLayout()->blockBoundingRect(last).topLeft();
    const qreal left = line.cursorToX(start);
    const qreal right = line.cursorToX(end);
    return QRectF(textOrigin() + blockTop + QPointF(left, line.y()), QSizeF(right - left, line.height())).toAlignedRect();
}

void LinkToastCard::paintEvent(QPaintEvent*) {
    const QRect card = cardRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), ToastCard::kCornerRadius, ToastCard::kCornerRadius);
    painter.fillPath(shape, ui::uiTheme().surface);
    // The document draws from its own origin, so the painter moves to the text's corner after the
    // card's background is filled.
    painter.translate(textOrigin());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    document_.documentLayout()->draw(&painter, context);
}

void LinkToastCard::mouseMoveEvent(QMouseEvent* event) {
    if (overLink(event->position())) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void LinkToastCard::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons and clicks beside the link go to the base class and leave the toast open.
    if (event->button() != Qt::LeftButton || !overLink(event->position())) return QWidget::mouseReleaseEvent(event);
    // Keep the action: dismissing may delete this widget.
    const std::function<void()> action = action_;
    ui::EasyFloat::instance().dismiss();
    // Calling an empty std::function would throw.
    if (action) action();
}

}  // namespace iw::sync_base
