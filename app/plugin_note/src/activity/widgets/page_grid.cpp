/*
 * Lays out a page list as a grid of fixed-height rows and leaves drawing and mouse handling to
 * callbacks. List changes, resizing and a new visible band all lead to build(), which records the
 * rectangles of the cells in the band and may ask for more entries through nearEnd. Hit testing
 * reads those records, while painting computes rectangles afresh from the list.
 */
#include "plugin_note/activity/widgets/page_grid.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace iw::plugin_note {

PageGrid::PageGrid(std::shared_ptr<note::PageList> list, QWidget* parent) : QWidget(parent), list_(std::move(list)) {
    setMouseTracking(false);
    connect(list_.get(), &note::PageList::entriesInserted, this, &PageGrid::listChanged);
    connect(list_.get(), &note::PageList::entriesRemoved, this, &PageGrid::listChanged);
    listChanged();
}

// Rounds up, so no cell is wider than maxCellWidth: exactly that width gives one column, one pixel
// more gives two. The lower bound of 1 keeps the divisions elsewhere valid at zero width.
int PageGrid::columns() const { return std::max(1, (width() + maxCellWidth - 1) / maxCellWidth); }

QRect PageGrid::cellRect(int index) const {
    const int count = columns();
    const int column = index % count;
    const int row = index / count;
    // Both edges come from the full width, so rounding leaves no gaps: width 500 with 3 columns
    // gives edges 0, 166, 333 and 500.
    const int left = width() * column / count;
    const int right = width() * (column + 1) / count;
    return {left, row * rowHeight, right - left, rowHeight};
}

// Searches in the order in which cells were first built. Indexes that have left the band are still
// in buildOrder_ but have no rectangle, so they are passed over; -1 means no built cell was hit.
int PageGrid::builtCellAt(QPoint position) const {
    for (const int index : buildOrder_) {
        const std::optional<QRect> rect = builtRect(index);
        if (rect && rect->contains(position)) return index;
    }
    return -1;
}

std::optional<QRect> PageGrid::builtRect(int index) const {
    const auto found = built_.constFind(index);
    if (found == built_.constEnd()) return std::nullopt;
    return *found;
}

void PageGrid::setVisibleBand(int top, int height) {
    bandTop_ = top;
    bandHeight_ = height;
    build();
}

QSize PageGrid::sizeHint() const {
    const int rows = (list_->size() + columns() - 1) / columns();
    return {maxCellWidth, rows * rowHeight};
}

void PageGrid::listChanged() {
    // Rounded-up division: 7 entries in 3 columns need 3 rows, and an empty list needs none.
    const int rows = (list_->size() + columns() - 1) / columns();
    setFixedHeight(rows * rowHeight);
    build();
    update();
}

void PageGrid::build() {
    built_.clear();
    const int count = list_->size();
    const QRect band(0, bandTop_, width(), bandHeight_);
    bool askMore = false;
    for (int index = 0; index < count; ++index) {
        const QRect rect = cellRect(index);
        if (!rect.intersects(band)) continue;
        // A cell that returns to the band keeps its earlier place in the order; only its rectangle
        // is renewed.
        if (!buildOrder_.contains(index)) buildOrder_.append(index);
        built_.insert(index, rect);
        // More is asked for once the fourth entry from the end is in the band, for example index
        // 16 of 20.
        if (count == index + 4) askMore = true;
    }
    // Forget indexes the list no longer has.
    buildOrder_.removeIf([count](int index) { return index >= count; });
    // Called last, when built_ and buildOrder_ are complete, because a callback that inserts
    // entries at once comes back into build() through listChanged.
    if (askMore && nearEnd) nearEnd();
}

void PageGrid::paintEvent(QPaintEvent* event) {
    if (!paintCell) return;
    QPainter painter(this);
    for (int index = 0; index < list_->size(); ++index) {
        const QRect rect = cellRect(index);
        if (rect.intersects(event->rect())) paintCell(painter, index, rect);
    }
}

void PageGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int rows = (list_->size() + columns() - 1) / columns();
    // Setting the height can cause another resize event; the comparison ends that chain. build()
    // is still needed when the height stays, since the cell widths may have changed.
    if (height() != rows * rowHeight) setFixedHeight(rows * rowHeight);
    build();
}

void PageGrid::mousePressEvent(QMouseEvent* event) {
    if (mousePress) mousePress(event);
}
void PageGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (mouseRelease) mouseRelease(event);
}
void PageGrid::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMove) mouseMove(event);
}
void PageGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (mouseDoubleClick) mouseDoubleClick(event);
}

}  // namespace iw::plugin_note
