/*
 * Works out the size and position of the note page inside its view. computeFit() finds the
 * smallest size, at which the whole page fits; zooming goes through setPageShowSize() and panning
 * through setPageX() and setPageY(). The position is the page's top left corner in view
 * coordinates, so it is zero or negative on an axis where the page overflows the view. pageRect_
 * is a copy of position and size that updateRect() must refresh after either changes.
 */
#include "plugin_note/activity/states/note_window_state.h"

#include "lib_base/dependency_registry.h"

#include <algorithm>

namespace iw::plugin_note {

namespace {

// The fitted page keeps this much free above and below when the view's height bounds it.
constexpr double fitMargin = 48;
// Page height to width of a portrait page (width to height of a landscape one).
constexpr double aspect = 0.75;
constexpr double maxZoom = 8;

double area(QSizeF size) { return size.width() * size.height(); }

bool smallerInBoth(QSizeF a, QSizeF b) { return a.width() < b.width() && a.height() < b.height(); }

bool notLargerInEither(QSizeF a, QSizeF b) { return a.width() <= b.width() && a.height() <= b.height(); }

bool isZero(QSizeF size) { return size.width() == 0 && size.height() == 0; }

}  // namespace

std::shared_ptr<NoteWindowState> NoteWindowState::get() {
    auto& registry = DependencyRegistry::instance();
    if (registry.isRegistered<NoteWindowState>()) return registry.find<NoteWindowState>();
    return registry.put(std::make_shared<NoteWindowState>(), {.tag = {}, .permanence = Permanence::permanent});
}

// Takes the full width if the resulting height also fits, otherwise the height less the margin. A
// portrait page in a 1000 by 800 view has h = 752 and becomes 564 by 752 at (218, 24).
void NoteWindowState::computeFit() {
    const double width = windowSize_.width();
    const double height = windowSize_.height();
    const double h = height - fitMargin;
    const QSizeF byWidth(width, isHorizontal_ ? width * aspect : width / aspect);
    const QSizeF byHeight(isHorizontal_ ? h / aspect : h * aspect, h);
    pageMinSize_ = (width < byHeight.width() && byWidth.height() < h) ? byWidth : byHeight;
    pageMinX_ = (width - pageMinSize_.width()) / 2;
    pageMinY_ = (height - pageMinSize_.height()) / 2;
}

void NoteWindowState::setWindowSize(QSizeF size) {
    const QSizeF old = windowSize_;
    windowSize_ = size;
    const bool shrinking = area(size) < area(old);
    // Must be judged against the old minimum size, so it comes before computeFit().
    const bool atMinimum = notLargerInEither(pageShowSize_, pageMinSize_);
    computeFit();
    if (!isZero(pageShowSize_) && !atMinimum) {
        // Zoomed in: the page grows and shrinks with the view's area.
        setPageShowSize(pageShowSize_ * (area(size) / area(old)));
    } else {
        if (shrinking) {
            // Assigned directly, since a page being refitted needs no centre kept; resetPosition()
            // below places it.
            if (isZero(pageShowSize_) || !smallerInBoth(pageShowSize_, pageMinSize_)) pageShowSize_ = pageMinSize_;
        } else {
            setPageShowSize(pageMinSize_);
        }
        resetPosition();
    }
    updateRect();
}

void NoteWindowState::setIsHorizontal(bool horizontal) {
    isHorizontal_ = horizontal;
    // The unchanged size does not count as shrinking, so a fitted page takes the minimum size of
    // the new orientation.
    setWindowSize(windowSize_);
}

void NoteWindowState::setPageShowSize(QSizeF size) {
    if (size == pageShowSize_) return;
    if (smallerInBoth(size, pageMinSize_)) {
        pageShowSize_ = pageMinSize_;
        resetPosition();
        updateRect();
        return;
    }
    // The cap applies once both sides reach it: a minimum of 564 by 752 stops at 4512 by 6016.
    if (size.width() >= pageMinSize_.width() * maxZoom && size.height() >= pageMinSize_.height() * maxZoom)
        size = pageMinSize_ * maxZoom;
    const QSizeF old = pageShowSize_;
    const bool shrink = notLargerInEither(size, old);
    // Stored before the position changes, because setPageX() and setPageY() clamp against it.
    pageShowSize_ = size;

    // A page at least as large as the view keeps its centre where it was; a smaller one is
    // centred, except when it shrinks while at the fitted position.
    const double dx = (old.width() - size.width()) / 2;
    // In a view 1000 wide, a page growing from 1200 to 1400 at x = -100 gets dx = -100 and moves
    // to -200; its centre stays at 500.
    if (size.width() >= windowSize_.width()) setPageX(pageX_ + dx);
    else if (!shrink || pageX_ != pageMinX_) storeX((windowSize_.width() - size.width()) / 2);

    const double dy = (old.height() - size.height()) / 2;
    if (size.height() >= windowSize_.height()) setPageY(pageY_ + dy);
    else if (!shrink || pageY_ != pageMinY_) storeY((windowSize_.height() - size.height()) / 2);

    updateRect();
}

void NoteWindowState::setPageX(double x) {
    // Keeps the view covered by the page: at 1400 wide in a view of 1000, x stays between -400 and
    // 0.
    storeX(x >= 0 ? 0 : std::max(x, -(pageShowSize_.width() - windowSize_.width())));
    updateRect();
}

void NoteWindowState::setPageY(double y) {
    storeY(y >= 0 ? 0 : std::max(y, -(pageShowSize_.height() - windowSize_.height())));
    updateRect();
}

void NoteWindowState::resetNoteSize() {
    // A zero size means not yet fitted, so setWindowSize() drops any zoom and fits the page again.
    pageShowSize_ = QSizeF(0, 0);
    setWindowSize(windowSize_);
}

void NoteWindowState::resetPosition() {
    storeX((windowSize_.width() - pageShowSize_.width()) / 2);
    storeY((windowSize_.height() - pageShowSize_.height()) / 2);
}

// Emits before the caller refreshes pageRect_, so a slot must not read the rectangle at once; a
// scheduled repaint sees the new one.
void NoteWindowState::storeX(double x) {
    if (x == pageX_) return;
    pageX_ = x;
    emit pageXChanged(x);
}

void NoteWindowState::storeY(double y) {
    if (y == pageY_) return;
    pageY_ = y;
    emit pageYChanged(y);
}

void NoteWindowState::updateRect() { pageRect_ = QRectF(QPointF(pageX_, pageY_), pageShowSize_); }

}  // namespace iw::plugin_note
