/*
 * Builds only the rows in or near the visible part of a scrolling list and fills the rest with
 * blank gaps of equal height. A build calls begin, then rows once per run of tasks from top to
 * bottom, then setContent, with y_ carrying the height reached so far. Scrolling or resizing past
 * the built band asks for another build.
 */
#include "calendar/app/views/task_row_band.h"

#include "calendar/app/views/task_view_parts.h"
#include "calendar/app/widgets/expand_tile.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <climits>

namespace iw::calendar {
namespace {

QWidget* blank(int height) {
    auto* gap = new QWidget;
    gap->setFixedHeight(height);
    return gap;
}

}  // namespace

TaskRowBand::TaskRowBand(QScrollArea* list, std::function<void()> rebuild)
    : QObject(list->viewport()), list_(list), rebuild_(std::move(rebuild)) {
    list->viewport()->installEventFilter(this);
    connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
}

void TaskRowBand::begin() {
    const int visibleTop = list_->verticalScrollBar()->value();
    y_ = 0;
    top_ = visibleTop - kMargin;
    bottom_ = visibleTop + list_->viewport()->height() + kMargin;
}

std::vector<QWidget*> TaskRowBand::rows(const TaskList& tasks, const std::function<int(const TaskPtr&)>& heightOf,
                                        const std::function<QWidget*(const TaskPtr&)>& makeRow, bool shown) {
    std::vector<QWidget*> widgets;
    int y = y_;
    int gap = 0;
    for (const TaskPtr& task : tasks) {
        const int height = heightOf(task);
        // With top_ at 100 and rows 48 high, the rows at 0 and 48 end by 96 and become one gap of
        // 96; the row at 96 ends at 144 and is built.
        if (y + height > top_ && y < bottom_) {
            if (gap > 0) widgets.push_back(blank(gap));
            gap = 0;
            widgets.push_back(makeRow(task));
        } else {
            gap += height;
        }
        y += height;
    }
    if (gap > 0) widgets.push_back(blank(gap));
    // Rows that are not shown take no height, so what follows them starts at the same y.
    if (shown) y_ = y;
    return widgets;
}

void TaskRowBand::setContent(QWidget* content) {
    // What lies past either end of the content is built too: the band reaches the end there.
    builtTop_ = top_ <= 0 ? INT_MIN : top_;
    builtBottom_ = bottom_ >= y_ ? INT_MAX : bottom_;
    QScrollBar* bar = list_->verticalScrollBar();
    const int value = bar->value();
    // Swapping the content can move the scroll bar and so call follow. The flag holds that back
    // until the old position is restored.
    settingContent_ = true;
    setListContent(list_, content);
    bar->setValue(value);
    settingContent_ = false;
    follow();
}

void TaskRowBand::afterFolding() {
    // Waits for the tile's folding time, so the tile is not replaced midway. The timer dies with
    // this object.
    QTimer::singleShot(ExpandTile::kDurationMs, this, [this] { rebuild_(); });
}

bool TaskRowBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) follow();
    return false;
}

bool TaskRowBand::outsideBuilt() const {
    const int visibleTop = list_->verticalScrollBar()->value();
    return visibleTop < builtTop_ || visibleTop + list_->viewport()->height() > builtBottom_;
}

void TaskRowBand::follow() {
    if (settingContent_ || rebuildPending_ || !outsideBuilt()) return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, because a setContent made there calls follow, which must be
        // able to schedule again. The second check drops requests that scrolling back has made
        // needless.
        rebuildPending_ = false;
        if (outsideBuilt()) rebuild_();
    });
}

}  // namespace iw::calendar
