#include "lazy_entry_view.h"

#include "file_explorer/grid_file_widget.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace iw::file_explorer {

LazyEntryView::LazyEntryView(Layout layout, int count, Builder builder, QWidget* parent)
    : QAbstractScrollArea(parent), layout_(layout), count_(count), builder_(std::move(builder)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
}

int LazyEntryView::columns() const {
    if (layout_ == Layout::list) return 1;
    const int available = viewport()->width() - 2 * kMargin;
    return qMax(1, static_cast<int>(std::ceil(double(available + kTileGap) / double(kMaxTileWidth + kTileGap))));
}

QSize LazyEntryView::itemSize() const {
    const int available = viewport()->width() - 2 * kMargin;
    if (layout_ == Layout::list) return QSize(qMax(0, available - 2 * kRowInset), kRowHeight);
    const int cols = columns();
    const int width = (available - kTileGap * (cols - 1)) / cols;
    return QSize(width, static_cast<int>(width / GridFileWidget::kAspect));
}

QRect LazyEntryView::itemRect(int index) const {
    const QSize size = itemSize();
    if (layout_ == Layout::list) return QRect(QPoint(kMargin + kRowInset, kMargin + index * (kRowHeight + kRowGap)), size);
    const int cols = columns();
    return QRect(QPoint(kMargin + (index % cols) * (size.width() + kTileGap), kMargin + (index / cols) * (size.height() + kTileGap)),
                 size);
}

int LazyEntryView::contentHeight() const {
    if (count_ == 0) return 2 * kMargin;
    return itemRect(count_ - 1).bottom() + 1 + kMargin;
}

QWidget* LazyEntryView::builtItem(int index) const {
    const auto found = built_.find(index);
    return found == built_.end() ? nullptr : found->second;
}

void LazyEntryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LazyEntryView::scrollContentsBy(int, int) { relayout(); }

void LazyEntryView::relayout() {
    const int viewHeight = viewport()->height();
    verticalScrollBar()->setPageStep(viewHeight);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - viewHeight));
    const int top = verticalScrollBar()->value();
    const QRect wanted(0, top - viewHeight, viewport()->width(), 3 * viewHeight);
    for (auto it = built_.begin(); it != built_.end();) {
        if (itemRect(it->first).intersects(wanted)) {
            ++it;
            continue;
        }
        delete it->second;
        it = built_.erase(it);
    }
    for (int index = 0; index < count_; ++index) {
        const QRect rect = itemRect(index);
        if (rect.top() > wanted.bottom()) break;
        if (!rect.intersects(wanted)) continue;
        QWidget*& item = built_[index];
        if (!item) {
            item = builder_(index);
            item->setParent(viewport());
            item->show();
        }
        item->setGeometry(rect.translated(0, -top));
    }
}

bool LazyEntryView::viewportEvent(QEvent* event) {
    // Presses on items are taken by the items; what reaches the viewport hit no item.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        onEmptyClick) {
        onEmptyClick();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace iw::file_explorer
