/*
 * Shows a list of spans as one rich-text label beside its anchor. A link's address is its index in
 * the span list, so a click comes back from Qt as a number that activate looks up in that list.
 * setSpans replaces the list and the markup together, which keeps numbers and actions matched.
 */
#include "ui/sync_button/sync_tooltip.h"

#include "lib_base/ui/ui_theme.h"

#include <QTimer>

namespace iw::shell {

// Has no parent widget, so the anchor's destruction does not delete it.
SyncTooltip::SyncTooltip(QWidget* anchor) : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), anchor_(anchor) {
    setObjectName(QStringLiteral("syncTooltip"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setMaximumWidth(kMaxWidth);
    setMargin(8);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ui::uiTheme().primary);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) { activate(link.toInt()); });
}

void SyncTooltip::setSpans(QList<TooltipSpan> spans) {
    spans_ = std::move(spans);
    QString html = QStringLiteral("<div style=\"line-height:120%; color:white\">");
    for (qsizetype i = 0; i < spans_.size(); ++i) {
        // Escaping comes first; the other order would turn the added break tags into visible text.
        const QString text = spans_[i].text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // With a plain span, a link and a plain span, the link's address is 1.
        if (spans_[i].style == SpanStyle::link)
            html += QStringLiteral("<a href=\"%1\" style=\"color:white; font-weight:bold; text-decoration:underline\">%2</a>")
                        .arg(i)
                        .arg(text);
        else
            html += text;
    }
    setText(html + QStringLiteral("</div>"));
    adjustSize();
}

QString SyncTooltip::plainText() const {
    QString text;
    for (const TooltipSpan& span : spans_) text += span.text;
    return text;
}

void SyncTooltip::activate(int span) {
    if (span >= 0 && span < spans_.size() && spans_[span].action) spans_[span].action();
}

void SyncTooltip::showBesideAnchor() {
    if (spans_.isEmpty() || !anchor_) return;
    // A top-level window is placed in global coordinates: beside an anchor 40 px wide it starts at
    // the anchor's local x 44, tops level.
    move(anchor_->mapToGlobal(QPoint(anchor_->width() + 4, 0)));
    show();
}

void SyncTooltip::hideUnlessHovered() {
    // A short grace lets the pointer travel from the button onto the tooltip.
    QTimer::singleShot(300, this, [this] {
        // Tested when the timer fires, so a pointer that came back within 300 ms keeps the
        // tooltip.
        if (!underMouse() && !(anchor_ && anchor_->underMouse())) hide();
    });
}

void SyncTooltip::leaveEvent(QEvent* event) {
    hideUnlessHovered();
    QLabel::leaveEvent(event);
}

}  // namespace iw::shell
