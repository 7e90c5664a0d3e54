/*
 * Shows caller-built rows in a scrolling column and lets the user select, open and delete them by
 * index. tiles_ and flags_ run in parallel, one element per row, and setItems() renews both
 * together. Mouse events reach press() through an event filter on the tiles and their children,
 * and paintSelection() then turns the flags into borders.
 */
#include "file_explorer/selectable_widget.h"

#include <QFrame>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::file_explorer {

SelectableWidget::SelectableWidget(DeleteCallback onDelete, OpenCallback onOpen, QWidget* parent)
    : QWidget(parent), onDelete_(std::move(onDelete)), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("selectableList"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    rows_ = new QVBoxLayout(body);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The stretch keeps short lists at the top. It must remain the last layout item, because
    // setItems() clears everything before it and inserts ahead of it.
    rows_->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
}

void SelectableWidget::setItems(int count, ItemBuilder builder) {
    // Deferred deletion matters if a callback calls setItems(): onOpen_ runs while an event of one
    // of these tiles is still being handled.
    for (QWidget* tile : tiles_) tile->deleteLater();
    tiles_.clear();
    // Everything but the closing stretch goes (tiles and their dividers).
    while (rows_->count() > 1) {
        QLayoutItem* item = rows_->takeAt(0);
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    flags_.assign(count, false);
    anchor_ = -1;
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
            rows_->insertWidget(rows_->count() - 1, divider);
        }
        auto* tile = new QFrame;
        tile->setObjectName(QStringLiteral("selectableTile"));
        auto* layout = new QVBoxLayout(tile);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->addWidget(builder(index));
        tile->installEventFilter(this);
        // A mouse event goes to the innermost widget, so the children need the filter too. Widgets
        // added to a tile later are not covered.
        for (QWidget* inner : tile->findChildren<QWidget*>()) inner->installEventFilter(this);
        rows_->insertWidget(rows_->count() - 1, tile);
        tiles_.push_back(tile);
    }
    paintSelection();
}

// Ignores an index out of range. With the anchor at 1, Shift on 3 selects 1 to 3 and moves the
// anchor to 3; with no anchor it clears the selection and just sets one.
void SelectableWidget::press(int index, Qt::KeyboardModifiers modifiers) {
    if (index < 0 || index >= count()) return;
    if (modifiers & Qt::ControlModifier) {
        flags_[index] = !flags_[index];
    } else if (modifiers & Qt::ShiftModifier) {
        const int low = std::min(anchor_, index), high = std::max(anchor_, index);
        for (int j = 0; j < count(); ++j) flags_[j] = anchor_ >= 0 && j >= low && j <= high;
    } else {
        const bool on = !flags_[index];
        std::fill(flags_.begin(), flags_.end(), false);
        flags_[index] = on;
    }
    anchor_ = index;
    paintSelection();
}

// Select-all works as a toggle: if all rows are already selected it clears them. Delete passes on
// the indices even when there are none, and other intents are ignored.
void SelectableWidget::handle(FileIntent intent) {
    if (intent == FileIntent::SelectAllItemIntent) {
        const bool all = std::all_of(flags_.begin(), flags_.end(), [](bool flag) { return flag; });
        std::fill(flags_.begin(), flags_.end(), !all);
        paintSelection();
    } else if (intent == FileIntent::FileDeleteItemIntent) {
        if (onDelete_) onDelete_(selectedIndices());
    }
}

std::vector<int> SelectableWidget::selectedIndices() const {
    std::vector<int> selected;
    for (int index = 0; index < count(); ++index)
        if (flags_[index]) selected.push_back(index);
    return selected;
}

// Finds the row containing the widget and consumes the event, so the row's content does not
// receive it. A double-click follows an ordinary press, which has already changed the selection.
bool SelectableWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    for (int index = 0; index < count(); ++index) {
        if (widget != tiles_[index] && !tiles_[index]->isAncestorOf(widget)) continue;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (onOpen_) onOpen_(index);
        } else {
            press(index, mouse->modifiers());
        }
        return true;
    }
    return false;
}

// The unselected border is transparent but equally wide, so content does not shift when the
// selection changes.
void SelectableWidget::paintSelection() {
    for (int index = 0; index < count(); ++index)
        tiles_[index]->setStyleSheet(flags_[index] ? QStringLiteral("#selectableTile{border:2px solid black;}")
                                                   : QStringLiteral("#selectableTile{border:2px solid transparent;}"));
}

}  // namespace iw::file_explorer
