/*
 * Draws the current note page and turns keyboard, wheel, mouse and pinch input into controller
 * calls. Painting reads the page rectangle from NoteWindowState and the layer images from
 * CurrentPageState; changes to the page position or a changed signal from the controller schedule
 * a repaint. keys_ follows the keys held down and decides what the wheel does. Drags go to the
 * controller as they happen, and a short, nearly still press is also reported as a click on
 * release.
 */
#include "plugin_note/activity/pages/windows_note_page_show_view.h"

#include "plugin_note/activity/pages/note_page_painter.h"

#include "core/clock.h"
#include "lib_base/guarded_context.h"

#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>

#include <chrono>
#include <cmath>

namespace iw::plugin_note {

namespace {

// A press and release closer than these in time and distance make a click.
constexpr std::int64_t clickMilliseconds = 200;
// Both limits are strict: a release 3 pixels across and 4 down is exactly 5 away and is not a
// click.
constexpr double clickPixels = 5;

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
}

}  // namespace

WindowsNotePageShowView::WindowsNotePageShowView(std::shared_ptr<NotePageShowController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    setObjectName(QStringLiteral("notePageView"));
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() fills the exposed area itself, so Qt need not fill the background first.
    setAutoFillBackground(false);
    // Without tracking, Qt sends moves only while a button is down, and the link cursor would
    // never change on hover.
    setMouseTracking(true);
    // update() only schedules a paint, so several signals in one pass of the event loop end in one
    // paintEvent() that sees the final values.
    connect(controller_.get(), &NotePageShowController::changed, this, qOverload<>(&QWidget::update));
    const auto& window = NoteWindowState::get();
    connect(window.get(), &NoteWindowState::pageXChanged, this, qOverload<>(&QWidget::update));
    connect(window.get(), &NoteWindowState::pageYChanged, this, qOverload<>(&QWidget::update));
}

void WindowsNotePageShowView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0xF1, 0xF1, 0xF1));
    const auto page = CurrentPageState::get();
    paintNotePage(painter, NoteWindowState::get()->pageRect(), event->rect(), *page->layerImageList);
    page->isRepaint = false;
}

void WindowsNotePageShowView::keyPressEvent(QKeyEvent* event) {
    // Recorded before any return below, so that keys_ also knows about modifiers and repeated
    // keys.
    keys_.press(*event);
    // Tests these four modifiers by mask, because arrow keys may carry Qt's keypad flag and must
    // still count as pressed alone.
    const bool alone = (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier |
                                               Qt::MetaModifier)) == 0;
    // Ignoring auto-repeat makes a held arrow key turn one page, not a run of them.
    if (!alone || event->isAutoRepeat()) return QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Left) startDetached(controller_->turnPage(-1));
    else if (event->key() == Qt::Key_Right) startDetached(controller_->turnPage(1));
    else QWidget::keyPressEvent(event);
}

void WindowsNotePageShowView::keyReleaseEvent(QKeyEvent* event) {
    keys_.release(*event);
    QWidget::keyReleaseEvent(event);
}

void WindowsNotePageShowView::focusOutEvent(QFocusEvent* event) {
    // After focus is lost the key release goes elsewhere, so a key held at that moment would
    // otherwise stay recorded as down.
    keys_.clear();
    QWidget::focusOutEvent(event);
}

// With a key held that is not the zoom key, the wheel neither zooms nor scrolls, yet the event is
// still accepted and does not reach the parent.
void WindowsNotePageShowView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (keys_.wheelZooms()) controller_->onPageMouseScale(-delta.y());
    else if (keys_.noKeyHeld()) controller_->onPageMouseRollMove(QPointF(-delta.x(), -delta.y()));
    event->accept();
}

void WindowsNotePageShowView::mousePressEvent(QMouseEvent* event) {
    lastDrag_ = event->position();
    downPosition_ = event->position();
    downTime_ = nowMilliseconds();
    setFocus(Qt::MouseFocusReason);
}

void WindowsNotePageShowView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        setOverLink(controller_->isClickRegion(windowPosition(event->position())));
        return;
    }
    // Sends the step since the last event, not since the press: a press at x 10 followed by moves
    // to 14 and 20 sends 4 and then 6.
    controller_->onPageMove(event->position() - lastDrag_);
    lastDrag_ = event->position();
}

void WindowsNotePageShowView::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF moved = event->position() - downPosition_;
    const bool near = std::hypot(moved.x(), moved.y()) < clickPixels;
    if (near && nowMilliseconds() - downTime_ < clickMilliseconds) {
        startDetached(controller_->onPageContentClick(windowPosition(event->position())));
    }
}

void WindowsNotePageShowView::leaveEvent(QEvent* event) {
    // No more moves arrive once the pointer has left, so the link state is reset here.
    setOverLink(false);
    QWidget::leaveEvent(event);
}

// Adds the height of the bars above this view. Hover and click tests both go through here, so they
// use the same coordinates.
QPointF WindowsNotePageShowView::windowPosition(QPointF viewPosition) const {
    return viewPosition + QPointF(0, noteBarHeight + NoteWindowState::get()->statusBarHeight);
}

void WindowsNotePageShowView::setOverLink(bool over) {
    if (over == isOverLink_) return;
    isOverLink_ = over;
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool WindowsNotePageShowView::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture value is a change in scale, so 0.1 becomes the factor 1.1.
            controller_->onAndroidPageScale(1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

}  // namespace iw::plugin_note
