/*
 * Lists the source types as expandable tiles, each with its entry count, and the files of a type
 * as rows beneath it. SourceLogic supplies counts and paths; a change in either, or a new
 * selection from the owner, runs rebuild(), which makes new rows but reuses the tile of each type
 * already shown. Clicks do not change the selection here: they go to onSelect_, and the owner
 * answers through setSelection. SourceRow paints itself, both as tile title and as file row.
 */
#include "knowledge_base/module/source/source_type_list_page.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/source/custom_expansion_tile.h"

#include "lib_base/ui/ui_theme.h"

#include <QFileInfo>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

constexpr int kRowHeight = 42;
constexpr int kIconSize = 20;
constexpr int kGap = 12;
// A file row's name starts under its type's label: past the chevron, the icon and its gap.
constexpr int kFileIndent = CustomExpansionTile::kChevronSize + kIconSize + kGap;

// Types whose entries come from files: all but the user's own.
bool hasSourceFiles(std::int64_t sourceType) { return sourceType != 4; }

}  // namespace

// Types other than 1 and 2 share the custom icon, so an unknown type still gets a picture.
QString getSourceTypeIcon(std::int64_t sourceType) {
    if (sourceType == 1) return QStringLiteral("assets/images/ic_file_document.svg");
    if (sourceType == 2) return QStringLiteral("assets/images/ic_file_note.svg");
    return QStringLiteral("assets/ic_custom.svg");
}

SourceRow::SourceRow(QString icon, QString text, Qt::TextElideMode elide, std::optional<std::int64_t> count, bool selected, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), text_(std::move(text)), elide_(elide), count_(count), selected_(selected) {
    setObjectName(QStringLiteral("sourceRow"));
    setFixedHeight(kRowHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(ui::bodyFontAt(14));
    setToolTip(text_);
}

// The space left for the name. With an icon it starts at 8 + 20 + 12 = 40, without one at 8 +
// kFileIndent. A title row already sits to the right of the chevron, so both kinds of name line up
// on screen. A count takes its own width plus 8 from the right: a title row 200 wide with a count
// of 20 has 200 - 8 - 28 - 40 = 124 pixels for its name. Very narrow rows give 0.
QRect SourceRow::textBox() const {
    const int left = 8 + (icon_.isEmpty() ? kFileIndent : kIconSize + kGap);
    int right = width() - 8;
    if (count_) right -= fontMetrics().horizontalAdvance(NumFormetExtensions::maxLimit(*count_)) + 8;
    return QRect(left, 0, std::max(0, right - left), height());
}

QString SourceRow::shownText() const { return fontMetrics().elidedText(text_, elide_, textBox().width()); }

void SourceRow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::uiTheme().background);
        // Drawn 3 pixels in from the top and bottom, so the highlight is lower than the row and
        // does not touch its neighbours.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0, 3, 0, -3), 7, 7);
    }
    if (!icon_.isEmpty()) {
        QIcon(knowledgeAsset(icon_)).paint(&painter, QRect(8, (height() - kIconSize) / 2, kIconSize, kIconSize));
    }
    painter.setPen(ui::uiTheme().primary);
    painter.drawText(textBox(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
    if (count_) {
        painter.setPen(QColor(0x86, 0x86, 0x86));
        painter.drawText(rect().adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, NumFormetExtensions::maxLimit(*count_));
    }
}

void SourceRow::mouseReleaseEvent(QMouseEvent* event) {
    // The callback can lead through the owner back to rebuild(), which retires this very row, so
    // nothing that uses the row should follow the call.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

SourceTypeListPage::SourceTypeListPage(SourceTypeCount selectedSourceType, std::optional<QString> selectedDocument, OnSelect onSelect, QWidget* parent)
    : QWidget(parent),
      selectedSourceType_(selectedSourceType.sourceType.value_or(4)),
      selectedDocument_(std::move(selectedDocument)),
      onSelect_(std::move(onSelect)),
      logic_(DependencyRegistry::instance().put(std::make_shared<SourceLogic>(DatabaseRepo::instance()))) {
    setObjectName(QStringLiteral("sourceTypeListPage"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(4, 8, 4, 8);
    column_->setSpacing(2);
    // This stretch stays the last item of the column and holds the tiles at the top; rebuild()
    // relies on it when inserting.
    column_->addStretch(1);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    connect(logic_->sourceTypeCounts.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuild(); });
    connect(logic_->sourcePaths.notifier(), &ui::ObservableNotifier::changed, this, [this] { rebuild(); });
    // Shows what the logic holds already, since the signals only report later changes.
    rebuild();
}

SourceTypeListPage::~SourceTypeListPage() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // The registry holds one SourceLogic at a time. If another page has put its own there since,
    // that one must stay, so the entry is removed only while it is still this page's instance.
    if (registry.isRegistered<SourceLogic>() && registry.find<SourceLogic>() == logic_) registry.remove<SourceLogic>();
}

void SourceTypeListPage::setSelection(const SourceTypeCount& selectedSourceType, const std::optional<QString>& selectedDocument) {
    selectedSourceType_ = selectedSourceType.sourceType.value_or(4);
    selectedDocument_ = selectedDocument;
    rebuild();
}

QList<CustomExpansionTile*> SourceTypeListPage::tiles() const { return ordered_; }

// Returns null for a type without a tile, which rebuild() takes as the sign to create one.
CustomExpansionTile* SourceTypeListPage::tileOf(std::int64_t sourceType) const {
    const auto found = tiles_.find(sourceType);
    return found == tiles_.end() ? nullptr : found->second;
}

// Goes through the counted types in the logic's order. Tiles are added or refilled but not
// removed, in step with SourceLogic, which keeps a type at count 0 and does not drop it. A type
// that has paths but no count gets no tile.
void SourceTypeListPage::rebuild() {
    const SourcePaths& paths = logic_->sourcePaths.value();
    for (const auto& [type, count] : logic_->sourceTypeCounts.value()) {
        const SourceTypeCount sourceType = SourceTypeCount::fromSourceType(type);
        const bool chosen = type == selectedSourceType_;
        // The title is created unselected because the tile's header paints the highlight, which
        // then also covers the chevron.
        auto* title = new SourceRow(getSourceTypeIcon(type), sourceType.sourceName.value_or(QString()), Qt::ElideRight, count, false);
        title->onClick = [this, sourceType] { onSelect_(std::nullopt, sourceType); };
        QList<QWidget*> children;
        if (const auto found = paths.find(type); found != paths.end()) {
            for (const QString& path : found->second) {
                // Both type and path must match, so the same path listed under another type is not
                // highlighted. File names appear without their last suffix, "notes.tar.gz" as
                // "notes.tar", and are cut in the middle.
                auto* row = new SourceRow(QString(), QFileInfo(path).completeBaseName(), Qt::ElideMiddle, std::nullopt, chosen && selectedDocument_ == path);
                row->onClick = [this, path, sourceType] { onSelect_(path, sourceType); };
                children << row;
            }
        }
        CustomExpansionTile::Content content{.title = title,
                                             .children = children,
                                             .backgroundColor = chosen && !selectedDocument_ ? ui::uiTheme().background : QColor(),
                                             .expandable = hasSourceFiles(type)};
        // Refilling the existing tile keeps it open or folded as the user left it; a new tile
        // would start from its initial state.
        if (CustomExpansionTile* tile = tileOf(type)) {
            tile->rebuild(std::move(content));
            continue;
        }
        // The tile of the chosen file starts open so that the file can be seen. This holds only on
        // creation: choosing a file later does not unfold its type.
        auto* tile = new CustomExpansionTile(std::move(content), chosen && selectedDocument_.has_value(), QStringLiteral("assets/images/icon_expand_more.svg"));
        tiles_[type] = tile;
        ordered_ << tile;
        // Inserts in front of the closing stretch. With the stretch alone the count is 1 and the
        // index 0; the next tile goes to index 1.
        column_->insertWidget(column_->count() - 1, tile);
    }
}

}  // namespace iw::knowledge_base
