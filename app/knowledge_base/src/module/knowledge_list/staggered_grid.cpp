/*
 * Lays tiles of differing heights out in columns and keeps widgets just for those near the visible
 * part. A relayout asks the source for the heights, computes a box per index and then has showBand
 * build or discard tiles to match. The boxes cover the whole list, while tiles_ maps an index to a
 * live widget, so scrolling changes the widgets and not the layout.
 */
#include "knowledge_base/module/knowledge_list/staggered_grid.h"

#include <QResizeEvent>

#include <algorithm>

namespace iw::knowledge_base {
namespace {

// A tile may be the one whose press or drag is under way: it goes after that event.
void discard(QWidget* tile) {
    tile->hide();
    tile->deleteLater();
}

}  // namespace

// One column per full 367 pixels, held between 1 and 4: 300 gives 1, 800 gives 2, 2000 gives 4
// instead of 5.
int staggeredColumns(int width) { return std::clamp(width / 367, 1, 4); }

// Puts each box into the column that ends highest up, the leftmost on a tie. Heights 100, 50, 80
// in two columns with gap 8 leave bottoms of 108 and 58 after two boxes, so the third goes into
// the second column at 58.
std::vector<QRect> staggeredBoxes(const std::vector<int>& heights, int width, int columns, int gap, int sideMargin) {
    const int columnWidth = std::max(1, (width - 2 * sideMargin - (columns - 1) * gap) / columns);
    std::vector<int> bottoms(static_cast<std::size_t>(columns), 0);
    std::vector<QRect> boxes;
    boxes.reserve(heights.size());
    for (const int height : heights) {
        const auto shortest = std::ranges::min_element(bottoms);
        const int column = static_cast<int>(shortest - bottoms.begin());
        boxes.emplace_back(sideMargin + column * (columnWidth + gap), *shortest, columnWidth, height);
        *shortest += height + gap;
    }
    return boxes;
}

StaggeredGrid::StaggeredGrid(Source source, QWidget* parent) : QWidget(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("staggeredGrid"));
}

void StaggeredGrid::reload() {
    for (const auto& [index, tile] : tiles_) discard(tile);
    tiles_.clear();
    relayout();
}

void StaggeredGrid::relayout() {
    const int available = width();
    laidOutWidth_ = available;
    columns_ = staggeredColumns(available);
    const int gap = window()->width() > 600 ? 16 : 8;
    // Must stay the same formula as in staggeredBoxes, or the heights would be measured for
    // another width than the tiles get.
    const int columnWidth = std::max(1, (available - 2 * kSideMargin - (columns_ - 1) * gap) / columns_);
    std::vector<int> heights;
    const int count = source_.count();
    for (int index = 0; index < count; ++index) heights.push_back(source_.heightOf(index, columnWidth));
    boxes_ = staggeredBoxes(heights, available, columns_, gap, kSideMargin);
    int bottom = 0;
    // QRect::bottom() is top + height - 1, hence the added 1.
    for (const QRect& box : boxes_) bottom = std::max(bottom, box.bottom() + 1 + gap);
    setMinimumHeight(bottom);
    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (it->first >= count) {
            discard(it->second);
            it = tiles_.erase(it);
        } else {
            it->second->setGeometry(boxes_[static_cast<std::size_t>(it->first)]);
            ++it;
        }
    }
    showBand(visible_.isValid() ? visible_ : rect());
}

void StaggeredGrid::showBand(const QRect& visible) {
    visible_ = visible;
    // The band reaches one visible height above and below: a view from 1000 to 1600 keeps tiles
    // between 400 and 2200.
    const QRect band = visible.adjusted(0, -visible.height(), 0, visible.height());
    for (int index = 0; index < static_cast<int>(boxes_.size()); ++index) {
        const QRect& box = boxes_[static_cast<std::size_t>(index)];
        const auto built = tiles_.find(index);
        if (box.intersects(band)) {
            if (built != tiles_.end()) continue;
            QWidget* tile = source_.build(index, this);
            tile->setGeometry(box);
            tile->show();
            tiles_.emplace(index, tile);
        } else if (built != tiles_.end()) {
            discard(built->second);
            tiles_.erase(built);
        }
    }
}

void StaggeredGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Setting the minimum height in relayout can itself cause a resize; comparing widths keeps
    // that from starting another layout.
    if (event->size().width() != laidOutWidth_) relayout();
}

}  // namespace iw::knowledge_base
