/*
 * Draws one knowledge base as an icon, a name and a count, and accepts entries dropped on it. The
 * highlight during a drag is not kept in the row but in the logic's dropIndex, shared by the rows,
 * so at most one position is lit at a time. Drag events write that index and paintEvent compares
 * it with the row's own position. A drop starts a detached move and clears the index.
 */
#include "knowledge_base/module/knowledge_base_list/knowledge_base_row.h"

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/constants/drag_format.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"

#include "lib_base/guarded_context.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace iw::knowledge_base {
namespace {

constexpr int kRadius = 7;

// Moves the dropped entries; a failure shows the save-failed toast (the moved ones stay).
QCoro::Task<> moveDropped(QPointer<KnowledgeBaseListLogic> logic, QByteArray payload, QString target) {
    logd(QStringLiteral("drop ids %1").arg(QString::fromLatin1(payload)));
    // The list logic may be gone by the time the drop is handled; then nothing is moved and no
    // toast is shown.
    if (!logic) co_return;
    try {
        QCoro::Task<> moving = logic->moveSelect(droppedKnowledgeIds(payload), target);
        co_await std::move(moving);
    } catch (...) {
        ui::toast_util::showError(KnowledegStrings::saveFailed(errorHelp(std::current_exception())));
    }
}

}  // namespace

// The icon is chosen here once, from the given path or, when that is empty, from the base itself.
// A later setItem changes the name and the count but not the icon.
KnowledgeBaseRow::KnowledgeBaseRow(const KnowledgeBaseWithCount& item, const QString& icon, std::optional<DropTarget> drop, QWidget* parent)
    : QWidget(parent), item_(item), drop_(std::move(drop)), layout_(new QHBoxLayout(this)), name_(new QLabel(this)), count_(new QLabel(this)) {
    setObjectName(QStringLiteral("knowledgeBaseRow"));
    // A 42 high box plus the margin of 3 above and below, which paintEvent leaves unpainted.
    setMinimumHeight(42 + 6);
    setCursor(Qt::PointingHandCursor);
    setAcceptDrops(drop_.has_value());
    layout_->setContentsMargins(3 + 18, 3, 3 + 18, 3);
    layout_->setSpacing(12);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(QIcon(knowledgeAsset(icon.isEmpty() ? baseIcon(item.knowledgeBase) : icon)).pixmap(20, 20));
    layout_->addWidget(iconLabel);
    name_->setFont(ui::bodyFontAt(14));
    // Ignoring the text's own width keeps a long name from widening the row; the label takes what
    // the icon and the count leave over.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout_->addWidget(name_, 1);
    count_->setStyleSheet(QStringLiteral("color: #868686;"));
    layout_->addWidget(count_);
    setItem(item);
}

void KnowledgeBaseRow::setItem(const KnowledgeBaseWithCount& item) {
    item_ = item;
    const QString name = KnowledgeBaseExtension::trName(item_.knowledgeBase);
    // The text is cut to the label's present width, taken as at least 80 so that a very narrow
    // label does not reduce the name to an ellipsis. The tooltip keeps the full name.
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, std::max(name_->width(), 80)));
    name_->setToolTip(name);
    count_->setText(NumFormetExtensions::maxLimit(item_.count));
}

void KnowledgeBaseRow::setSelected(bool selected) {
    selected_ = selected;
    update();
}

bool KnowledgeBaseRow::isHighlighted() const {
    // An empty dropIndex equals no position, so without a drag no row is highlighted.
    return drop_ && drop_->logic->dropIndex.value() == drop_->position;
}

// Puts the field in place of the name, or brings the name back when given null. The field is only
// hidden and never deleted here, because the page uses it again for other rows.
void KnowledgeBaseRow::showField(QWidget* field) {
    if (field_) {
        layout_->removeWidget(field_);
        field_->hide();
    }
    field_ = field;
    name_->setVisible(!field_);
    if (field_) {
        // Index 1 is the slot after the icon, with the same stretch as the name it stands in for.
        layout_->insertWidget(1, field_, 1);
        field_->show();
    }
}

void KnowledgeBaseRow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (isHighlighted()) {
        // Alpha 51 of 255 gives a blue at 20 percent.
        painter.setBrush(QColor(0, 0, 255, 51));
        painter.drawRoundedRect(box, kRadius, kRadius);
    }
    if (selected_) {
        painter.setBrush(ui::uiTheme().background);
        painter.drawRoundedRect(box, kRadius, kRadius);
    }
}

void KnowledgeBaseRow::mousePressEvent(QMouseEvent* event) {
    // The base handler is not called, so the press stays accepted and the matching release is
    // delivered to this row.
    if (event->button() == Qt::RightButton && onContextMenu) onContextMenu(event->globalPosition().toPoint());
}

void KnowledgeBaseRow::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts on release and only inside the row, so sliding off cancels it. While the
    // rename field is shown, clicks do not select.
    if (event->button() == Qt::LeftButton && !field_ && rect().contains(event->position().toPoint()) && onClick) onClick();
}

bool KnowledgeBaseRow::takes(const QDropEvent& event) const {
    // Only mime data made in this process carries the marker: a drag from elsewhere never does.
    const QMimeData* data = event.mimeData();
    if (!drop_ || !data->property(kKnowledgeMoveMarker).toBool() || !data->hasFormat(dragKnowledgeFormat)) return false;
    // The source must allow a move, as both handlers below set that action.
    if (!(event.possibleActions() & Qt::MoveAction)) return false;
    // Refuses the drop when nothing is selected or when this row is the selected base.
    const std::optional<std::int64_t> selected = drop_->selectedId();
    return selected && *selected != item_.knowledgeBase.id;
}

// Qt sends move events only after an accepted enter, so the enter has to pass the same check.
void KnowledgeBaseRow::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void KnowledgeBaseRow::dragMoveEvent(QDragMoveEvent* event) {
    if (!takes(*event)) {
        event->ignore();
        return;
    }
    // Set explicitly, since the action proposed by the drag may be a copy.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Move events keep coming while the pointer is over the row; the index is written once per
    // change, which saves repainting all rows each time.
    if (drop_->logic->dropIndex.value() != drop_->position) drop_->logic->dropIndex.setValue(drop_->position);
}

void KnowledgeBaseRow::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    if (drop_) drop_->logic->dropIndex.setValue(std::nullopt);
}

void KnowledgeBaseRow::dropEvent(QDropEvent* event) {
    if (!takes(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The payload is copied out now, because the event's mime data is not guaranteed to last until
    // the detached coroutine ends.
    startDetached(moveDropped(drop_->logic, event->mimeData()->data(dragKnowledgeFormat), item_.knowledgeBase.uniqueAttribute));
    // A drop is not followed by a leave event, so the highlight has to be cleared here too.
    drop_->logic->dropIndex.setValue(std::nullopt);
}

}  // namespace iw::knowledge_base
