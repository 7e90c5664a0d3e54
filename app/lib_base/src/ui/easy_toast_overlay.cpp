/*
 * Shows the toasts listed by EasyFloat as child widgets stacked down from the top of the window.
 * Changes arrive through scheduleRebuild, which queues a rebuild that matches the list against
 * widgets_ by key, drops what is no longer listed and creates what is new. The overlay covers its
 * whole parent but is masked to the areas of the toasts, so the pointer reaches the window
 * everywhere else. Events of the toast widgets travel back to EasyFloat: a show starts the
 * countdown, and enter or leave may pause or resume it.
 */
#include "lib_base/ui/easy_toast_overlay.h"

#include "layer_placement.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QRegion>

#include <algorithm>

namespace iw::ui {

EasyToastOverlay::EasyToastOverlay(QWidget* window) : QWidget(window) {
    auto* placement = new LayerPlacement(this, Stacking::AboveSiblings);
    connect(placement, &LayerPlacement::resized, this, &EasyToastOverlay::placeToasts);
    hide();
    EasyFloat::instance().setEntry(this);
}

EasyToastOverlay::~EasyToastOverlay() { EasyFloat::instance().clearEntry(this); }

QList<QWidget*> EasyToastOverlay::toastWidgets() const {
    QList<QWidget*> shown;
    for (const ToastContainer& toast : EasyFloat::instance().toasts()) {
        const auto widget = widgets_.find(toast.key);
        if (widget != widgets_.end() && widget->second) shown << widget->second.data();
    }
    return shown;
}

// Several changes before the event loop runs again share one rebuild. Queuing also keeps the
// widgets from being replaced inside the event or timeout that caused the change.
void EasyToastOverlay::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, &EasyToastOverlay::rebuild, Qt::QueuedConnection);
}

void EasyToastOverlay::rebuild() {
    // Cleared before the work, so that a change made while toasts are being built queues another
    // rebuild.
    rebuildPending_ = false;
    const std::vector<ToastContainer>& toasts = EasyFloat::instance().toasts();
    for (auto entry = widgets_.begin(); entry != widgets_.end();) {
        const bool listed = std::any_of(toasts.begin(), toasts.end(), [&](const ToastContainer& t) { return t.key == entry->first; });
        // An entry whose widget was destroyed elsewhere is erased too; if its toast is still
        // listed, the loop below builds it anew.
        if (listed && entry->second) {
            ++entry;
            continue;
        }
        if (entry->second) {
            entry->second->hide();
            entry->second->deleteLater();
        }
        entry = widgets_.erase(entry);
    }
    std::vector<QWidget*> added;
    for (const ToastContainer& toast : toasts) {
        if (widgets_.count(toast.key)) continue;
        QWidget* widget = toast.content().release();
        widget->setParent(this);
        widget->setProperty("iwToastKey", QVariant::fromValue(toast.key));
        widget->installEventFilter(this);
        widgets_[toast.key] = widget;
        added.push_back(widget);
    }
    placeToasts();
    setVisible(!widgets_.empty());
    raise();
    // Shown last: a show event may start a countdown, and every toast is placed by then.
    for (QWidget* widget : added) widget->show();
}

// Places the toasts in list order, each centred and no wider than the overlay: a 300 wide toast in
// an 800 wide overlay starts at x = 250. The height is asked for at the final width, so wrapped
// text fits.
void EasyToastOverlay::placeToasts() {
    QRegion pointerArea;
    int top = 0;
    for (QWidget* widget : toastWidgets()) {
        const int width = std::min(widget->sizeHint().width(), this->width());
        const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
        widget->setGeometry((this->width() - width) / 2, top, width, height);
        top += height + kSpacingAfterToast;
        // The shadow of an effect draws outside the widget; the mask must not clip it.
        const QRectF drawn = widget->graphicsEffect() ? widget->graphicsEffect()->boundingRectFor(QRectF(widget->rect()))
                                                      : QRectF(widget->rect());
        pointerArea += drawn.toAlignedRect().translated(widget->pos());
    }
    // With no toasts the old mask stays, which does not show because rebuild hides the empty
    // overlay.
    if (!pointerArea.isEmpty()) setMask(pointerArea);
}

ToastKey EasyToastOverlay::keyOf(QObject* widget) const { return widget->property("iwToastKey").value<ToastKey>(); }

bool EasyToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        EasyFloat::instance().toastMounted(keyOf(watched));
        break;
    case QEvent::Enter:
    case QEvent::Leave: {
        const ToastKey key = keyOf(watched);
        const auto& toasts = EasyFloat::instance().toasts();
        const auto toast = std::find_if(toasts.begin(), toasts.end(), [key](const ToastContainer& t) { return t.key == key; });
        if (toast != toasts.end() && toast->hoverPause == HoverPause::On)
            EasyFloat::instance().setHovered(key, event->type() == QEvent::Enter);
        break;
    }
    default:
        break;
    }
    return false;
}

}  // namespace iw::ui
