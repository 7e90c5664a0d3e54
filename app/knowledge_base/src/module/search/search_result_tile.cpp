/*
 * Paints one search hit as a rounded card: the hit's text with its bold pieces, above a grey line
 * with the creation time, file name, page and a comment icon. The constructor joins the pieces
 * once into a single string plus bold ranges. Both heightForWidth and paintEvent lay that text out
 * again with the same font, line cap and width rule, so the height the parent layout reserves
 * matches what is drawn. A left-button release inside the card runs onTap.
 */
#include "knowledge_base/module/search/search_result_tile.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/module/knowledge_list/knowledge_tile.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "lib_base/date_texts.h"
#include "lib_base/translation.h"
#include "lib_base/ui/capped_text_layout.h"
#include "lib_base/ui/ui_theme.h"

#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace iw::knowledge_base {
namespace {

constexpr int kLineGap = 8;
constexpr int kIconSize = 16;

QFont contentFont() { return ui::uiTheme().bodyMedium; }

}  // namespace

SearchResultTile::SearchResultTile(db::KnowledgeData entry, std::vector<HighlightPiece> pieces, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), pieces_(std::move(pieces)) {
    setObjectName(QStringLiteral("searchResultTile"));
    setCursor(Qt::PointingHandCursor);
    QTextCharFormat bold;
    bold.setFontWeight(700);
    // The range is recorded before the text is appended, so content_.size() is the offset where
    // this piece starts. A plain "ab" followed by a bold "cd" gives one range with start 2 and
    // length 2.
    for (const HighlightPiece& piece : pieces_) {
        if (piece.bold) formats_.append({static_cast<int>(content_.size()), static_cast<int>(piece.text.size()), bold});
        content_ += piece.text;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts ask heightForWidth only when the size policy carries this flag; without it the card
    // would keep the height from sizeHint at every width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString SearchResultTile::fileName() const { return entry_.sourcePath ? QFileInfo(*entry_.sourcePath).fileName() : QString(); }

// The parsed page counts from 0 and the label from 1, so a stored 0 is shown as 1. An entry
// without a page gives an empty string, for which paintEvent reserves no width.
QString SearchResultTile::pageText() const {
    const std::optional<std::int64_t> page = KnowledgeExtension::parsePage(entry_);
    return page ? iw::trArgs(QStringLiteral("digest_detail_page_number"), {QString::number(*page + 1)}) : QString();
}

// Adds up the same parts that paintEvent stacks: padding, text, line gap, subtitle and padding.
// Change the two together. The text height is rounded up, so 40.3 takes 41 pixels and the last
// line is not cut.
int SearchResultTile::heightForWidth(int width) const {
    ui::CappedTextLayout title(content_, contentFont(), KnowledgeTile::kMaxLines, {}, formats_);
    const QSizeF size = title.layout(width - 2 * kPadding);
    return kPadding + static_cast<int>(std::ceil(size.height())) + kLineGap + KnowledgeTile::kSubtitleHeight + kPadding;
}

QSize SearchResultTile::sizeHint() const { return {400, heightForWidth(std::max(width(), 400))}; }

void SearchResultTile::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::uiTheme().surface);
    painter.drawRoundedRect(QRectF(rect()), 7, 7);

    ui::CappedTextLayout title(content_, contentFont(), KnowledgeTile::kMaxLines, {}, formats_);
    const QSizeF size = title.layout(width() - 2 * kPadding);
    painter.setPen(ui::uiTheme().primary);
    title.draw(painter, QPointF(kPadding, kPadding));

    const int top = kPadding + static_cast<int>(std::ceil(size.height())) + kLineGap;
    painter.setFont(tileSubtitleFont());
    painter.setPen(QColor(0x86, 0x86, 0x86));
    const QFontMetrics metrics(tileSubtitleFont());
    const auto created = std::chrono::duration_cast<std::chrono::milliseconds>(entry_.creationTime.time_since_epoch());
    const QString time = formatToYMDHms(QDateTime::fromMSecsSinceEpoch(created.count()));
    int x = kPadding;
    painter.drawText(QRect(x, top, metrics.horizontalAdvance(time), KnowledgeTile::kSubtitleHeight), Qt::AlignLeft | Qt::AlignVCenter, time);
    x += metrics.horizontalAdvance(time) + 24;
    const QString page = pageText();
    const int pageWidth = page.isEmpty() ? 0 : metrics.horizontalAdvance(page) + 8;
    const bool comment = tileHasComment(entry_);
    // The comment icon claims 42 + 16 = 58 pixels at the right edge, which the texts must not
    // enter.
    const int right = width() - kPadding - (comment ? 42 + kIconSize : 0);
    // The time and the page keep their full widths and the file name takes what is left. With
    // right at 300, x at 150 and a page box of 40, the name gets 110; in a narrow card the result
    // stops at 0 instead of turning negative.
    const int nameWidth = std::max(0, right - x - pageWidth);
    const QString name = metrics.elidedText(fileName(), Qt::ElideRight, nameWidth);
    painter.drawText(QRect(x, top, nameWidth, KnowledgeTile::kSubtitleHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    // Moves on by the width of the elided name, not of its box, so the page sits right behind a
    // short name. An empty name adds no gap either.
    x += metrics.horizontalAdvance(name) + (name.isEmpty() ? 0 : 8);
    if (!page.isEmpty()) painter.drawText(QRect(x, top, pageWidth, KnowledgeTile::kSubtitleHeight), Qt::AlignLeft | Qt::AlignVCenter, page);
    if (comment) {
        QIcon(knowledgeAsset(QStringLiteral("assets/ic_description.svg"))).paint(&painter, QRect(width() - kPadding - kIconSize, top + 1, kIconSize, kIconSize));
    }
}

void SearchResultTile::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the card and released outside does not count as a tap, and an
    // unset onTap is skipped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) onTap();
}

}  // namespace iw::knowledge_base
