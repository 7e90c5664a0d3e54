/*
 * Paints one knowledge entry as a rounded tile: the title text on top, and below it a line with
 * the modification time, the source and, when a comment exists, an icon. The height is worked out
 * from an entry and a width alone, by laying the title out with the same font, line cap and tick
 * box as the painting, so the two must change together. Mouse events become optional callbacks for
 * click, double click, drag start and secondary click, and a press flag decides whether a left
 * press ends as a click or as a drag.
 */
#include "knowledge_base/module/knowledge_list/knowledge_tile.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "lib_base/date_texts.h"
#include "lib_base/translation.h"
#include "lib_base/ui/capped_text_layout.h"
#include "lib_base/ui/ui_theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

namespace iw::knowledge_base {
namespace {

constexpr int kTick = 20;
constexpr int kTitleGap = 8;

QFont titleFont() { return ui::bodyFontAt(14); }

// heightFor and paintEvent both take the box from here; if one of them used another size, the
// title could wrap differently and the reserved height would no longer fit.
ui::InlineLeadingBox tickBox(bool editing) { return editing ? ui::InlineLeadingBox{QSizeF(kTick, kTick), 8} : ui::InlineLeadingBox{}; }

}  // namespace

// Types 1 and 2 give the file name without its folders, type 4 a fixed translated text, and other
// types leave the source empty before the page is added.
QString tileSourceText(const db::KnowledgeData& entry) {
    QString source;
    if (entry.sourceType == 1 || entry.sourceType == 2) {
        source = entry.sourcePath ? QFileInfo(*entry.sourcePath).fileName() : QString();
    } else if (entry.sourceType == 4) {
        source = iw::tr(QStringLiteral("digest_source_type_created_by_me"));
    }
    if (const std::optional<std::int64_t> page = KnowledgeExtension::parsePage(entry)) {
        // The parsed page counts from zero, so a stored 0 is shown as 1.
        source += QStringLiteral(" - ") + iw::trArgs(QStringLiteral("digest_detail_page_number"), {QString::number(*page + 1)});
    }
    return source;
}

bool tileHasComment(const db::KnowledgeData& entry) {
    return !entry.commentHandwriteName.value_or(QString()).isEmpty() || !entry.commentStr.value_or(QString()).isEmpty();
}

QFont tileSubtitleFont() { return ui::bodyFontAt(12); }

KnowledgeTile::KnowledgeTile(const db::KnowledgeData& entry, bool editing, bool selected, QWidget* parent)
    : QWidget(parent), entry_(entry), editing_(editing), selected_(selected) {
    setObjectName(QStringLiteral("knowledgeTile"));
    setCursor(Qt::PointingHandCursor);
}

int KnowledgeTile::heightFor(const db::KnowledgeData& entry, bool editing, int width) {
    ui::CappedTextLayout title(entry.content, titleFont(), kMaxLines, tickBox(editing));
    const QSizeF size = title.layout(width - 2 * kPadding);
    // Rounding up keeps the last title line whole: a layout height of 40.2 counts as 41, and
    // paintEvent starts the subtitle at kPadding + 41 + 8.
    return kPadding + static_cast<int>(std::ceil(size.height())) + kTitleGap + kSubtitleHeight + kPadding;
}

void KnowledgeTile::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_ ? QColor(0xD0, 0xE7, 0xF3) : ui::uiTheme().surface);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);

    ui::CappedTextLayout title(entry_.content, titleFont(), kMaxLines, tickBox(editing_));
    const QSizeF size = title.layout(width() - 2 * kPadding);
    if (editing_) {
        const QString tick = selected_ ? QStringLiteral("assets/ic_checked.svg") : QStringLiteral("assets/images/ic_unselected.svg");
        const qreal centre = kPadding + title.firstLineCentre();
        QIcon(knowledgeAsset(tick)).paint(&painter, QRect(kPadding, static_cast<int>(centre - kTick / 2.0), kTick, kTick));
    }
    painter.setPen(ui::uiTheme().primary);
    title.draw(painter, QPointF(kPadding, kPadding));

    const int lineTop = kPadding + static_cast<int>(std::ceil(size.height())) + kTitleGap;
    painter.setFont(tileSubtitleFont());
    painter.setPen(QColor(0x86, 0x86, 0x86));
    const auto modified = std::chrono::duration_cast<std::chrono::milliseconds>(entry_.lastModifiedTime.time_since_epoch());
    const QString time = formatToYMDHms(QDateTime::fromMSecsSinceEpoch(modified.count()));
    const QFontMetrics metrics(tileSubtitleFont());
    const int timeWidth = metrics.horizontalAdvance(time);
    const QRect line(kPadding, lineTop, width() - 2 * kPadding, kSubtitleHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, time);
    const bool comment = tileHasComment(entry_);
    const int sourceLeft = kPadding + timeWidth + 24;
    // With a comment, 38 pixels are kept free at the right: 16 for the icon and 22 between it and
    // the source text.
    const int sourceRight = width() - kPadding - (comment ? 22 + 16 : 0);
    // On a narrow tile the time can leave no room, so the width is held at zero instead of going
    // negative.
    const QString source = metrics.elidedText(tileSourceText(entry_), Qt::ElideRight, std::max(0, sourceRight - sourceLeft));
    painter.drawText(QRect(sourceLeft, lineTop, std::max(0, sourceRight - sourceLeft), kSubtitleHeight), Qt::AlignLeft | Qt::AlignVCenter, source);
    if (comment) QIcon(knowledgeAsset(QStringLiteral("assets/ic_description.svg"))).paint(&painter, QRect(width() - kPadding - 16, lineTop + 1, 16, 16));
}

void KnowledgeTile::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        if (onSecondaryClick) onSecondaryClick(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressAt_ = event->position().toPoint();
    }
}

void KnowledgeTile::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || (event->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the callback, so one press starts at most one drag and the release that
    // follows is not taken for a click.
    pressed_ = false;
    if (onDragStart) onDragStart();
}

void KnowledgeTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    // Letting go outside the tile cancels the click, though the press has ended either way.
    if (rect().contains(event->position().toPoint()) && onClick) onClick(event->modifiers());
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so pressed_
// stays false and the second release gives no further onClick.
void KnowledgeTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
}

}  // namespace iw::knowledge_base
