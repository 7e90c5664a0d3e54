/*
 * A header with a chevron and a title above a column of children that can be folded away.
 * rebuild() swaps in new content but keeps the expanded state, so a data refresh does not fold an
 * open tile. Both rebuild() and toggle() end in followExpansion, which brings the chevron and the
 * child area in line with the state: at once after a rebuild, with a fade after a click.
 */
#include "knowledge_base/module/source/custom_expansion_tile.h"

#include "knowledge_base/components/knowledge_assets.h"

#include "lib_base/ui/retire_widget.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

constexpr int kFadeMs = 200;

}  // namespace

CustomExpansionTile::CustomExpansionTile(Content content, bool initiallyExpanded, QString expandIcon, QWidget* parent)
    : QWidget(parent),
      _expanded(initiallyExpanded),
      expandIcon_(std::move(expandIcon)),
      header_(new QWidget(this)),
      headerRow_(new QHBoxLayout(header_)),
      chevron_(new QToolButton(header_)),
      gap_(new QWidget(header_)),
      childArea_(new QWidget(this)),
      childColumn_(new QVBoxLayout(childArea_)) {
    setObjectName(QStringLiteral("customExpansionTile"));
    header_->setObjectName(QStringLiteral("expansionHeader"));
    header_->setAttribute(Qt::WA_StyledBackground);
    headerRow_->setContentsMargins(0, 0, 0, 0);
    headerRow_->setSpacing(0);
    chevron_->setObjectName(QStringLiteral("expansionChevron"));
    chevron_->setAutoRaise(true);
    chevron_->setFixedSize(kChevronSize, kChevronSize);
    chevron_->setIconSize(QSize(kChevronSize - 4, kChevronSize - 4));
    chevron_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(chevron_, &QToolButton::clicked, this, [this] { toggle(); });
    // As large as the chevron; rebuild() shows exactly one of the two, so titles start at the same
    // x whether or not a tile can expand.
    gap_->setFixedSize(kChevronSize, kChevronSize);
    headerRow_->addWidget(chevron_);
    headerRow_->addWidget(gap_);
    childColumn_->setContentsMargins(0, 0, 0, 0);
    childColumn_->setSpacing(0);
    // Installed once and kept, because followExpansion casts the area's effect without checking
    // it.
    childArea_->setGraphicsEffect(new QGraphicsOpacityEffect(childArea_));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(childArea_);
    rebuild(std::move(content));
}

// Retires the old title and children and places the new ones in the layouts, which parent them to
// this tile. The caller gives up the widgets in content.
void CustomExpansionTile::rebuild(Content content) {
    ui::retireWidget(title_);
    for (QWidget* child : children_) ui::retireWidget(child);
    title_ = content.title;
    children_ = content.children;
    expandable_ = content.expandable;
    backgroundColor_ = content.backgroundColor;
    if (title_) headerRow_->addWidget(title_, 1);
    for (QWidget* child : children_) childColumn_->addWidget(child);
    // An invalid colour sets an empty style sheet, which also clears the background left by an
    // earlier rebuild.
    header_->setStyleSheet(backgroundColor_.isValid()
                               ? QStringLiteral("QWidget#expansionHeader { background: %1; border-radius: 7px; }").arg(backgroundColor_.name(QColor::HexArgb))
                               : QString());
    chevron_->setVisible(expandable_);
    gap_->setVisible(!expandable_);
    followExpansion(false);
}

bool CustomExpansionTile::showsChildren() const { return expandable_ && _expanded && !children_.isEmpty(); }

void CustomExpansionTile::toggle() {
    // An empty tile does not flip its state, so children that arrive later do not appear because
    // of an earlier click.
    if (!expandable_ || children_.isEmpty()) return;
    _expanded = !_expanded;
    followExpansion(true);
}

void CustomExpansionTile::followExpansion(bool animate) {
    const bool down = _expanded && !children_.isEmpty();
    const QPixmap picture = QIcon(knowledgeAsset(expandIcon_)).pixmap(chevron_->iconSize());
    // A picture that points down is turned by 270 degrees clockwise and so points right while the
    // tile is folded.
    chevron_->setIcon(down ? QIcon(picture) : QIcon(picture.transformed(QTransform().rotate(270))));
    auto* effect = static_cast<QGraphicsOpacityEffect*>(childArea_->graphicsEffect());
    const bool show = showsChildren();
    if (!animate) {
        effect->setOpacity(1);
        childArea_->setVisible(show);
        return;
    }
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(show ? 0.0 : 1.0);
    fade->setEndValue(show ? 1.0 : 0.0);
    // When opening, the area must be visible before the fade or nothing would be seen of it. When
    // closing, it stays visible until the fade has finished.
    if (show) childArea_->show();
    connect(fade, &QPropertyAnimation::finished, childArea_, [this] {
        // The state is read again and not taken from the start of the fade, since a rebuild within
        // those 200 ms may have removed the children. Opacity goes back to 1 because visibility
        // alone hides the area.
        childArea_->setVisible(showsChildren());
        static_cast<QGraphicsOpacityEffect*>(childArea_->graphicsEffect())->setOpacity(1);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace iw::knowledge_base
