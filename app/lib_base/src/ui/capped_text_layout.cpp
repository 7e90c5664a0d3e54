#include "lib_base/ui/capped_text_layout.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace iw::ui {
namespace {

const QChar kEllipsis(0x2026);

// The text of the last shown line when more follows: as much of the rest as fits with "…".
QString elidedLine(QString rest, const QFontMetricsF& metrics, qreal width) {
    const qsizetype lineBreak = rest.indexOf(QChar::LineSeparator);
    if (lineBreak >= 0) rest.truncate(lineBreak);
    const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
    if (elided != rest) return elided;
    // The whole paragraph fits but another one follows: the ellipsis must still show.
    while (!rest.isEmpty() && metrics.horizontalAdvance(rest + kEllipsis) > width) {
        rest.chop(1);
        if (!rest.isEmpty() && rest.back().isHighSurrogate()) rest.chop(1);
    }
    return rest + kEllipsis;
}

}  // namespace

CappedTextLayout::CappedTextLayout(const QString& text, const QFont& font, int maxLines, InlineLeadingBox leading)
    : text_(text), font_(font), maxLines_(std::max(1, maxLines)), leading_(leading) {
    text_.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font_);
    lineStep_ = QFontInfo(font_).pixelSize();
    ascentShare_ = metrics.ascent() / (metrics.ascent() + metrics.descent());
}

CappedTextLayout::~CappedTextLayout() = default;

QSizeF CappedTextLayout::layout(qreal width) {
    layout_ = std::make_unique<QTextLayout>(text_, font_);
    drawnLines_ = 0;
    cutLastLine_.clear();
    const bool hasLeadingBox = !leading_.size.isEmpty();
    const qreal indent = hasLeadingBox ? leading_.size.width() + (text_.isEmpty() ? 0 : leading_.gap) : 0;
    qreal usedWidth = indent;
    if (!text_.isEmpty()) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        const QFontMetricsF metrics(font_);
        layout_->beginLayout();
        for (int index = 0; index < maxLines_; ++index) {
            QTextLine line = layout_->createLine();
            if (!line.isValid()) break;
            const qreal x = index == 0 ? indent : 0;
            const qreal lineWidth = std::max<qreal>(1, width - x);
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(x, baseline(index) - line.ascent()));
            const bool textGoesOn = line.textStart() + line.textLength() < text_.size();
            if (index == maxLines_ - 1 && textGoesOn) {
                cutLastLine_ = elidedLine(text_.mid(line.textStart()), metrics, lineWidth);
                cutLastLineX_ = x;
                usedWidth = std::max(usedWidth, x + metrics.horizontalAdvance(cutLastLine_));
                break;
            }
            usedWidth = std::max(usedWidth, x + line.naturalTextWidth());
            ++drawnLines_;
        }
        layout_->endLayout();
    }
    const int lines = drawnLines_ + (cutLastLine_.isEmpty() ? 0 : 1);
    const qreal height = lines == 0 ? (hasLeadingBox ? leading_.size.height() : 0) : lineTop(lines);
    return QSizeF(std::min(usedWidth, width), height);
}

QStringList CappedTextLayout::lineTexts() const {
    QStringList lines;
    for (int index = 0; index < drawnLines_; ++index) {
        const QTextLine line = layout_->lineAt(index);
        QString text = text_.mid(line.textStart(), line.textLength());
        if (text.endsWith(QChar::LineSeparator)) text.chop(1);
        lines << text;
    }
    if (!cutLastLine_.isEmpty()) lines << cutLastLine_;
    return lines;
}

qreal CappedTextLayout::firstLineCentre() const { return lineTop(1) / 2; }

void CappedTextLayout::draw(QPainter& painter, QPointF topLeft) const {
    if (!layout_) return;
    painter.save();
    painter.setFont(font_);
    for (int index = 0; index < drawnLines_; ++index) layout_->lineAt(index).draw(&painter, topLeft);
    if (!cutLastLine_.isEmpty())
        painter.drawText(topLeft + QPointF(cutLastLineX_, baseline(drawnLines_)), cutLastLine_);
    painter.restore();
}

// The first line is as tall as the leading box when that is taller than a line.
qreal CappedTextLayout::lineTop(int index) const {
    if (index == 0) return 0;
    const qreal firstHeight = std::max(lineStep_, leading_.size.height());
    return firstHeight + (index - 1) * lineStep_;
}

qreal CappedTextLayout::baseline(int index) const {
    const qreal boxHeight = lineTop(index + 1) - lineTop(index);
    return lineTop(index) + (boxHeight - lineStep_) / 2 + lineStep_ * ascentShare_;
}

}  // namespace iw::ui
