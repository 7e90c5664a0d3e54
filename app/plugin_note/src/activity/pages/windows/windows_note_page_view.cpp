/*
 * Shows the pages of a note as a grid of thumbnails that can be opened, selected, dragged, copied
 * and pasted. The grid calls back into this class for painting and mouse events, while drops
 * arrive at the frame itself, so two coordinate systems meet here and toGrid() converts between
 * them. The shared state is insertIndex_, the place where pages would go in: menus and drag moves
 * set it, painting and hit tests read it. A drag starts in onMouseMove(), passes through
 * dragMoveEvent(), which moves the marker and scrolls near the edges, and ends in handleDrop(),
 * which gives the payload to the controller.
 */
#include "plugin_note/activity/pages/windows/windows_note_page_view.h"

#include "plugin_note/activity/widgets/page_list_menus.h"
#include "plugin_note/external/drag_ext.h"
#include "plugin_note/external/file_image_ext.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <core/clock.h>

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace iw::plugin_note {
namespace {

// The cell's columns from its left: the marker before it (when shown), the gap before the
// thumbnail, the thumbnail, the gap after it and the marker after the last cell.
struct CellParts {
    QRect before;  // the gap before the thumbnail
    QRect item;
    QRect after;
    std::optional<QRect> markerBefore;
    std::optional<QRect> markerAfter;
};

// Cuts the markers off the outer edges first, then the gaps; the thumbnail gets the rest. With a
// marker of 4 and gaps of 20, say, a cell 200 wide at x 0 with a marker before it has its gap at
// 4, the item from 24 with width 156 and the second gap at 180.
CellParts partsOf(const QRect& cell, bool markerBefore, bool markerAfter) {
    CellParts parts;
    int x = cell.left();
    // One past the last column. QRect::right() would be one less.
    int right = cell.left() + cell.width();
    if (markerBefore) {
        parts.markerBefore = QRect(x, cell.top(), WindowsNotePageView::markerWidth, PageGrid::rowHeight);
        x += WindowsNotePageView::markerWidth;
    }
    if (markerAfter) {
        right -= WindowsNotePageView::markerWidth;
        parts.markerAfter = QRect(right, cell.top(), WindowsNotePageView::markerWidth, PageGrid::rowHeight);
    }
    parts.before = QRect(x, cell.top(), WindowsNotePageView::gapWidth, cell.height());
    parts.after = QRect(right - WindowsNotePageView::gapWidth, cell.top(), WindowsNotePageView::gapWidth, cell.height());
    // A cell too narrow for its gaps gives an item of width 0, not a negative one.
    parts.item = QRect(parts.before.left() + parts.before.width(), cell.top(),
                       std::max(0, parts.after.left() - parts.before.left() - parts.before.width()), cell.height());
    return parts;
}

// The right and bottom edges do not belong to the rectangle: one at x 10 with width 5 covers 10 to
// 14. Neighbouring parts therefore never both contain a point.
bool within(const QRect& rect, QPoint point) {
    return rect.left() <= point.x() && point.x() < rect.left() + rect.width() && rect.top() <= point.y() &&
           point.y() < rect.top() + rect.height();
}

// dragMoveEvent() compares two of these values: (30, 40) gives 50 and (33, 44) gives 55, a
// difference of 5.
double distanceFromOrigin(QPointF point) { return std::hypot(point.x(), point.y()); }

}  // namespace

// The base class is initialised first, so it reads the page list before the pointer is moved into
// controller_.
WindowsNotePageView::WindowsNotePageView(std::shared_ptr<WindowsNotePageController> controller, QWidget* parent)
    : PageScreenFrame(controller->pageList(), [this] { routing::closePage(this); }, parent),
      controller_(std::move(controller)) {
    setAcceptDrops(true);
    // The hooks catch this view by plain pointer; the grid sits inside the frame and is destroyed
    // along with it.
    grid()->paintCell = [this](QPainter& painter, int index, const QRect& cell) { paintCell(painter, index, cell); };
    grid()->mousePress = [this](QMouseEvent* event) { onPress(event); };
    grid()->mouseRelease = [this](QMouseEvent* event) { onRelease(event); };
    grid()->mouseMove = [this](QMouseEvent* event) { onMouseMove(event); };
    grid()->mouseDoubleClick = [this](QMouseEvent* event) { onDoubleClick(event); };
    grid()->nearEnd = [this] { startDetached(controller_->getPartPageList()); };
    connect(controller_.get(), &WindowsNotePageController::updated, grid(), qOverload<>(&QWidget::update));
    // The flag changes the opacity of selected thumbnails, so the grid has to be painted again.
    connect(controller_->pageState().get(), &NotePageState::isDragMovingChanged, grid(), qOverload<>(&QWidget::update));
    // A right press below the cells is a press on the grid's background.
    scrollArea()->viewport()->installEventFilter(this);
}

WindowsNotePageView::~WindowsNotePageView() {
    if (menu_) menu_->close();
}

// The index says before which page the marker stands. The page count means after the last page,
// and -1 means no marker. Unchanged values return early, as drag moves call this again and again.
void WindowsNotePageView::setInsertIndex(int index) {
    if (index == insertIndex_) return;
    insertIndex_ = index;
    grid()->update();
}

// Takes the marker into account, which narrows the cell's item and shifts the picture. Painting,
// clicks and double clicks all use this rectangle, so what reacts is what is seen.
QRect WindowsNotePageView::pictureRect(int index) const {
    const int count = controller_->pageList()->size();
    const CellParts parts = partsOf(grid()->cellRect(index), insertIndex_ == index,
                                    insertIndex_ == count && index == count - 1);
    return {parts.item.left() + (parts.item.width() - pictureSize.width()) / 2, parts.item.top() + 8,
            pictureSize.width(), pictureSize.height()};
}

void WindowsNotePageView::paintCell(QPainter& painter, int index, const QRect& cell) {
    const std::shared_ptr<note::PageList>& list = controller_->pageList();
    const note::SharedPageInfo entry = list->at(index);
    const int count = list->size();
    // The marker after a cell exists only for the last one; elsewhere the same place is shown as
    // the marker before the next cell.
    const CellParts parts = partsOf(cell, insertIndex_ == index, insertIndex_ == count && index == count - 1);
    if (parts.markerBefore) painter.fillRect(*parts.markerBefore, Qt::black);
    if (parts.markerAfter) painter.fillRect(*parts.markerAfter, Qt::black);

    const QRect picture = pictureRect(index);
    const bool selected = entry->isSelected.value();
    // Painted before the white paper, so only a black frame 10 pixels wide remains visible.
    if (selected) painter.fillRect(picture.adjusted(-10, -10, 10, 10), Qt::black);
    painter.fillRect(picture, Qt::white);
    const QFileInfo file(entry->thumbnailPath);
    // While the thumbnail is missing or still empty, the cell shows blank paper with its caption.
    if (file.exists() && file.size() > 0) {
        const QImage image = note::FileImageExt(entry->thumbnailPath, entry->pngMD5).image();
        if (!image.isNull()) {
            // Keeps the opacity and the render hint away from the caption and the next cells.
            painter.save();
            painter.setOpacity(selected && controller_->pageState()->isDragMoving() ? 0.5 : 1.0);
            // Fits the image in without distortion and centres it: 300 by 200 in a picture of 120
            // by 160 becomes 120 by 80, with 40 pixels free above and below.
            const QSize shown = image.size().scaled(picture.size(), Qt::KeepAspectRatio);
            const QRect target(picture.left() + (picture.width() - shown.width()) / 2,
                               picture.top() + (picture.height() - shown.height()) / 2, shown.width(), shown.height());
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, image);
            painter.restore();
        }
    }
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Starts below the selection frame, which reaches 10 pixels under the picture.
    const QRect caption(parts.item.left(), picture.bottom() + 14, parts.item.width(), 20);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop,
                     iw::tr(QStringLiteral("txt_page_num")) + QString::number(entry->pageNum));
}

// Turns a point of the frame into an insert index. A cell stands for the place before it; the last
// one is split, so that its right half means after it. With five pages and a last cell 200 wide,
// 90 pixels into it gives 4 and 150 gives 5. The result is -1 when the point is on no built cell.
int WindowsNotePageView::_getPointIndex(QPointF position) const {
    const QPoint point = toGrid(position);
    const int last = controller_->pageList()->size() - 1;
    for (const int index : grid()->buildOrder()) {
        const std::optional<QRect> rect = grid()->builtRect(index);
        // A cell in the build order may have no rectangle, so it is passed over.
        if (!rect) continue;
        if (index == last) {
            if (within(QRect(rect->left(), rect->top(), rect->width() / 2, rect->height()), point)) return index;
            if (within(*rect, point)) return index + 1;
        } else if (within(*rect, point)) {
            return index;
        }
    }
    return -1;
}

// Only built cells are looked at, in the grid's own coordinates.
bool WindowsNotePageView::_checkRightClickOutSide(QPointF position) const {
    const QPoint point = toGrid(position);
    for (const int index : grid()->buildOrder()) {
        const std::optional<QRect> rect = grid()->builtRect(index);
        if (rect && within(*rect, point)) return false;
    }
    return true;
}

bool WindowsNotePageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The event's own position is relative to the viewport, so the global one is mapped to the
        // frame, as the check expects.
        if (press->button() == Qt::RightButton && mayPaste() &&
            _checkRightClickOutSide(mapFromGlobal(press->globalPosition()))) {
            const int count = controller_->pageList()->size();
            setInsertIndex(count);
            _showPastPopMenu(press->globalPosition().toPoint(), count);
            // Consumes the press; all others go on to the base class.
            return true;
        }
    }
    return PageScreenFrame::eventFilter(watched, event);
}

bool WindowsNotePageView::mayPaste() const { return controller_->isCanPaste() || controller_->clipboardOffersPages(); }

// Two positions are needed: point is relative to the grid, for the cell lookup, while position is
// relative to this frame, because _checkRightClickOutSide() converts it itself. A right press
// opens a menu at once; a left press is only remembered, for a click or a drag.
void WindowsNotePageView::onPress(QMouseEvent* event) {
    const QPointF position = mapFromGlobal(event->globalPosition());
    const QPoint point = event->position().toPoint();
    const int index = grid()->builtCellAt(point);
    if (event->button() == Qt::RightButton) {
        if (index < 0) {
            if (mayPaste() && _checkRightClickOutSide(position)) {
                const int count = controller_->pageList()->size();
                setInsertIndex(count);
                _showPastPopMenu(event->globalPosition().toPoint(), count);
            }
            return;
        }
        const int count = controller_->pageList()->size();
        // Uses the present marker, so the gaps are tested where they were last painted.
        const CellParts parts = partsOf(grid()->cellRect(index), insertIndex_ == index,
                                        insertIndex_ == count && index == count - 1);
        if (within(parts.before, point) || within(parts.after, point)) {
            if (!mayPaste()) return;
            // The gap before page 2 means index 2 and the gap after it index 3, the same place as
            // the gap before page 3.
            const int target = within(parts.before, point) ? index : index + 1;
            setInsertIndex(target);
            _showPastPopMenu(event->globalPosition().toPoint(), target);
            return;
        }
        // The page menu opens on selected pages only; a right press on another page does nothing.
        if (controller_->pageList()->at(index)->isSelected.value()) _showPopMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        pressPosition_ = point;
        // Is negative when the press hit no cell; the move and release handlers then do nothing
        // with it.
        pressIndex_ = index;
    }
}

void WindowsNotePageView::onRelease(QMouseEvent* event) {
    // Read before the rest, since the end of a drag must not count as a click.
    const bool wasDrag = dragging_;
    pressPosition_.reset();
    if (event->button() != Qt::LeftButton || wasDrag) return;
    const int index = grid()->builtCellAt(event->position().toPoint());
    // A click needs press and release in the same cell and the release on the picture itself, not
    // in the gaps or on the caption.
    if (index < 0 || index != pressIndex_ || !within(pictureRect(index), event->position().toPoint())) return;
    // A click waits for the double-click interval: a double click selects instead.
    const int pageNum = controller_->pageList()->at(index)->pageNum;
    // Shared by the view and the timer callback, which looks at it when it fires. Each click has a
    // flag of its own, and the number is stored instead of the index because the list may change
    // while the timer runs.
    auto cancelled = std::make_shared<bool>(false);
    pendingClick_ = cancelled;
    clock().singleShot(std::chrono::milliseconds(QApplication::doubleClickInterval()), this, [this, cancelled, pageNum] {
        if (*cancelled) return;
        routing::closePage(this, QVariant(pageNum));
    });
}

void WindowsNotePageView::onDoubleClick(QMouseEvent* event) {
    if (pendingClick_) *pendingClick_ = true;
    if (event->button() != Qt::LeftButton) return;
    const int index = grid()->builtCellAt(event->position().toPoint());
    if (index < 0 || !within(pictureRect(index), event->position().toPoint())) return;
    const note::SharedPageInfo entry = controller_->pageList()->at(index);
    // Flips the selection of this page alone; the others keep theirs.
    entry->isSelected.setValue(!entry->isSelected.value());
    grid()->update();
}

void WindowsNotePageView::onMouseMove(QMouseEvent* event) {
    if (!pressPosition_ || dragging_ || pressIndex_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
    // Small movements still count as a click. With a start distance of 10, moving 6 across and 3
    // down is not enough, while 6 and 4 starts the drag.
    if ((event->position().toPoint() - *pressPosition_).manhattanLength() < QApplication::startDragDistance()) return;
    // Set before the task starts, because more moves can arrive while it waits for the data.
    dragging_ = true;
    startDetached(startDrag(controller_->pageList()->at(pressIndex_)));
}

QCoro::Task<> WindowsNotePageView::startDrag(note::SharedPageInfo entry) {
    // The view can be deleted while the data is prepared or while the drag runs, so self is
    // checked after both. The controller is held by a copy of its own.
    QPointer<WindowsNotePageView> self(this);
    const std::shared_ptr<WindowsNotePageController> controller = controller_;
    QMimeData* item = co_await controller->getPagesProvider(nullptr, entry);
    if (!self || !item) {
        // Until setMimeData() takes it over, the data belongs to this function. Deleting null does
        // nothing.
        delete item;
        if (self) dragging_ = false;
        co_return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(item);
    // Runs its own event loop and returns when the drag is over. Only moving is offered, which
    // makes dragMoveEvent() take its move branch.
    drag->exec(Qt::MoveAction);
    if (self) dragging_ = false;
}

void WindowsNotePageView::_showPopMenu(QPoint globalPosition) {
    // The actions run later, when an entry is chosen, so they hold the view weakly and the
    // controller by a shared copy.
    QPointer<WindowsNotePageView> self(this);
    const std::shared_ptr<WindowsNotePageController> controller = controller_;
    QMenu* menu = buildPageMenu(pageListMenuEntries([self, controller] { controller->exportPages(self); },
                                                    [controller] { controller->onCopy(); },
                                                    [controller] { controller->onCut(); },
                                                    [self, controller] { startDetached(controller->onDeletePage(self)); }),
                                this);
    showMenu(menu, globalPosition);
}

void WindowsNotePageView::_showPastPopMenu(QPoint globalPosition, int index) {
    QPointer<WindowsNotePageView> self(this);
    const std::shared_ptr<WindowsNotePageController> controller = controller_;
    QMenu* menu = buildPasteMenu(
        [self, controller, index] {
            // The index is the one from when the menu was opened, whatever has happened to the
            // marker since.
            startDetached(controller->onMenuPaste(index));
            if (self) self->setInsertIndex(-1);
        },
        this);
    showMenu(menu, globalPosition);
}

void WindowsNotePageView::showMenu(QMenu* menu, QPoint globalPosition) {
    // popup() returns at once, so an earlier menu may still be open; it is closed before the new
    // one is remembered.
    if (menu_) menu_->close();
    menu_ = menu;
    menu->popup(globalPosition);
}

// Needs listHeight_ to be up to date, which dragMoveEvent() sees to just before. The position is
// relative to the frame; the top and bottom strips of height scrollZone switch scrolling on.
void WindowsNotePageView::_onMove(QPointF position) {
    scrollUp_ = position.y() < scrollZone;
    scrollDown_ = position.y() > listHeight_ - scrollZone;
    _maybeScroll();
}

void WindowsNotePageView::_maybeScroll() {
    // One step at a time: the running step calls this again when it ends. If both flags are set,
    // as in a very low window, up wins.
    if (isScrolling_) return;
    if (scrollUp_) {
        if (scrollOffset() == 0) return;
        scrollBy(-scrollStep, std::chrono::milliseconds(74));
        return;
    }
    if (scrollDown_ && scrollOffset() != maxScrollOffset()) scrollBy(scrollStep, std::chrono::milliseconds(75));
}

void WindowsNotePageView::scrollBy(int delta, std::chrono::milliseconds duration) {
    isScrolling_ = true;
    // Keeps the target in range: a delta of -50 at offset 30 leads to 0. The offset jumps there in
    // one go once the duration has passed.
    const int target = std::clamp(scrollOffset() + delta, 0, maxScrollOffset());
    clock().singleShot(duration, this, [this, target] {
        setScrollOffset(target);
        isScrolling_ = false;
        // Goes on with the next step while a flag is still set and the end of the list is not
        // reached.
        _maybeScroll();
    });
}

void WindowsNotePageView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(note::pageMoveFormat)) event->accept();
}

// The first move only records where the drag came in; the marker and the scrolling begin once the
// pointer is more than 2 away from there by the measure above. Without selected pages the move is
// refused.
void WindowsNotePageView::dragMoveEvent(QDragMoveEvent* event) {
    const QPointF position = event->position();
    if (controller_->selectedEntries().isEmpty()) {
        event->ignore();
        return;
    }
    if (dropStartPosition_) {
        const double moved = std::abs(distanceFromOrigin(*dropStartPosition_) - distanceFromOrigin(position));
        if (std::isnan(moved) || moved > 2) {
            listHeight_ = height();
            setInsertIndex(_getPointIndex(position));
            _onMove(position);
            // Copying is preferred when the source offers both. Only the move branch marks the
            // state as moving, which makes the selected thumbnails half transparent.
            if (event->possibleActions() & Qt::CopyAction) {
                event->setDropAction(Qt::CopyAction);
                event->accept();
            } else if (event->possibleActions() & Qt::MoveAction) {
                controller_->pageState()->setIsDragMoving(true);
                controller_->pageState()->clipboardAction = NotePageState::clipboardMove;
                event->setDropAction(Qt::MoveAction);
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
    }
    if (!dropStartPosition_) dropStartPosition_ = position;
    event->ignore();
}

void WindowsNotePageView::dragLeaveEvent(QDragLeaveEvent* event) {
    // A drag that comes back starts afresh with a new first position.
    dropStartPosition_.reset();
    event->accept();
}

void WindowsNotePageView::dropEvent(QDropEvent* event) {
    const QMimeData* item = event->mimeData();
    if (!item || !item->hasFormat(note::pageMoveFormat)) return;
    dropStartPosition_.reset();
    // The dropped data lives only during this event: its value is read before anything waits.
    startDetached([](QPointer<WindowsNotePageView> self, const QMimeData* item, QPointF position) -> QCoro::Task<> {
        // View, data and position are parameters, not captures, so they are kept in the
        // coroutine's own frame after the lambda object is gone.
        const std::optional<QByteArray> value = co_await note::ReadValueExt::readValue(item);
        if (!self || !value) co_return;
        co_await self->handleDrop(*value, position);
    }(this, item, event->position()));
    event->acceptProposedAction();
}

QCoro::Task<> WindowsNotePageView::handleDrop(QByteArray value, QPointF position) {
    const int index = _getPointIndex(position);
    // A drop beside the cells pastes nothing.
    if (index == -1) co_return;
    setInsertIndex(-1);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(value);
    // Meaningful only after the line above, where the conversion to QString does the decoding.
    if (decoder.hasError()) {
        ALog(QStringLiteral("page drop: the payload is no UTF-8 text"), ALogMode::error);
        co_return;
    }
    // Keeps the controller alive during the paste even if the view is closed; nothing below uses
    // the view.
    const std::shared_ptr<WindowsNotePageController> controller = controller_;
    // The task runs detached, with no caller to catch an exception, so a failed paste is logged
    // here.
    try {
        co_await controller->onWindowPaste(text, index);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("page drop error: ") + QString::fromUtf8(error.what()), ALogMode::debug);
    }
}

}  // namespace iw::plugin_note
