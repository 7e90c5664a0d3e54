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

// The ranges that fall into [start, start + length), moved to begin at 0.
QList<QTextLayout::FormatRange> rangesWithin(const QList<QTextLayout::FormatRange>& formats, int start, int length) {
    QList<QTextLayout::FormatRange> within;
    for (const QTextLayout::FormatRange& range : formats) {
        const int from = std::max(range.start, start);
        const int to = std::min(range.start + range.length, start + length);
        if (from < to) within.append({from - start, to - from, range.format});
    }
    return within;
}

}  // namespace

CappedTextLayout::CappedTextLayout(const QString& text, const QFont& font, int maxLines, InlineLeadingBox leading,
                                   QList<QTextLayout::FormatRange> formats)
    : text_(text), font_(font), maxLines_(std::max(1, maxLines)), leading_(leading), formats_(std::move(formats)) {
    text_.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF metrics(font_);
    lineStep_ = QFontInfo(font_).pixelSize();
    ascentShare_ = metrics.ascent() / (metrics.ascent() + metrics.descent());
}

CappedTextLayout::~CappedTextLayout() = default;

QSizeF CappedTextLayout::layout(qreal width) {
    layout_ = std::make_unique<QTextLayout>(text_, font_);
    layout_->setFormats(formats_);
    drawnLines_ = 0;
    cutLastLine_.clear();
    cutLayout_.reset();
    const bool hasLeadingBox = !leading_.size.isEmpty();
    const qreal indent = hasLeadingBox ? leading_.size.width() + (text_.isEmpty() ? 0 : leading_.gap) : 0;
    qreal usedWidth = indent;
    if (!text_.isEmpty()) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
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
                const QList<QTextLayout::FormatRange> cutFormats = rangesWithin(formats_, line.textStart(), static_cast<int>(text_.size()));
                // Formatted pieces are cut as if the whole line were bold, so that they surely fit.
                QFont measured = font_;
                if (!cutFormats.isEmpty()) measured.setWeight(QFont::Bold);
                cutLastLine_ = elidedLine(text_.mid(line.textStart()), QFontMetricsF(measured), lineWidth);
                cutLayout_ = std::make_unique<QTextLayout>(cutLastLine_, font_);
                cutLayout_->setFormats(cutFormats);
                cutLayout_->beginLayout();
                QTextLine cut = cutLayout_->createLine();
                cut.setNumColumns(static_cast<int>(cutLastLine_.size()));
                cut.setPosition(QPointF(x, baseline(index) - cut.ascent()));
                cutLayout_->endLayout();
                usedWidth = std::max(usedWidth, x + cut.naturalTextWidth());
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
    if (cutLayout_) cutLayout_->draw(&painter, topLeft);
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
