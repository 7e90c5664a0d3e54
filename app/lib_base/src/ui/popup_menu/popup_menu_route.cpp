/*
 * Shows a popup menu as a child widget that covers its whole window, so that presses beside the
 * card and keys land here. open() and close() drive one animation, and each of its steps goes
 * through showValue(), which sizes the card, places the list and sets the opacities; a resize of
 * the overlay repeats it with the last value. showMenu() creates the route, opens it and waits
 * until it is closed or destroyed. After closing, the route deletes itself.
 */
#include "lib_base/ui/popup_menu/popup_menu_route.h"

#include "lib_base/ui/popup_menu/popup_menu_animation.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

#include <cmath>

namespace iw::ui {
namespace {

constexpr int cardRadius = 4;
constexpr int defaultElevation = 3;
constexpr int listPadding = 8;

// Fills a rounded rectangle by hand, which leaves the corners outside it transparent.
class Card : public QWidget {
public:
    Card(QColor color, QWidget* parent) : QWidget(parent), color_(color) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    }

private:
    QColor color_;
};

// Settles once: when the route closes, or when it is destroyed first (its overlay went away).
class RouteOutcome : public QObject {
    Q_OBJECT
public:
    // One route can send both signals, closed() first and destroyed() later; showMenu waits for
    // just the first of them.
    explicit RouteOutcome(PopupMenuRoute* route) {
        connect(route, &PopupMenuRoute::closed, this, &RouteOutcome::settled);
        connect(route, &QObject::destroyed, this, &RouteOutcome::settled);
    }

signals:
    void settled();
};

// At full opacity the effect is removed rather than set to 1, because a widget with an effect is
// drawn through an extra pixmap. Qt deletes the removed effect, so the current one is looked up on
// each call and never stored.
void setOpacity(QWidget* widget, double opacity) {
    if (opacity >= 1) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

bool effectsOn() { return QApplication::isEffectEnabled(Qt::UI_General); }

}  // namespace

PopupMenuRoute::PopupMenuRoute(QWidget* overlay, QList<PopupMenuProItem> items, PopupMenuRouteOptions options)
    : QWidget(overlay),
      overlay_(overlay),
      options_(options),
      card_(new Card(options.color, this)),
      scroll_(new QScrollArea(card_)) {
    setObjectName(QStringLiteral("popupMenuRoute"));
    setAccessibleName(tr("Popup menu"));
    setFocusPolicy(Qt::StrongFocus);
    card_->setObjectName(QStringLiteral("popupMenu"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, listPadding, 0, listPadding);
    column->setSpacing(0);
    // The order in entries_ is the menu's order; moveFocus and the staggered fade both go by it.
    for (PopupMenuProItem& item : items) {
        auto* entry = new PopupMenuProItemState(std::move(item), this);
        column->addWidget(entry);
        entries_.append(entry);
    }
    scroll_->setWidget(list);
    // The card paints the background; setWidget would have the list fill its own.
    list->setAutoFillBackground(false);
    // No layout holds the route, so it has to watch the overlay for resizes to keep covering it.
    overlay->installEventFilter(this);
    // An explicit hide keeps the route from appearing together with its parent before open().
    hide();
}

void PopupMenuRoute::open() {
    if (!overlay_) return;
    open_ = true;
    // Read before setFocus() below takes the focus, so that close() can give it back.
    focusBefore_ = overlay_->focusWidget();
    setGeometry(overlay_->rect());
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
    // With desktop effects off no animation is created, and close() then hides the menu at once as
    // well.
    if (!effectsOn()) {
        showValue(1);
        return;
    }
    motion_ = new QVariantAnimation(this);
    motion_->setDuration(static_cast<int>(popupMenuDuration.count()));
    motion_->setStartValue(0.0);
    motion_->setEndValue(1.0);
    // open_ is read at each step, so this one connection serves both directions: once close() has
    // cleared the flag, the same animation follows the closing curve.
    connect(motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& timeline) {
        showValue(popupMenuValue(timeline.toDouble(), open_ ? PopupMenuMotion::opening : PopupMenuMotion::closing));
    });
    showValue(0);
    motion_->start();
}

// Works once; a second call finds open_ false and returns. Mouse input and focus go back to the
// page and closed() is sent before the fade begins, so whoever waits for the menu does not wait
// for the animation.
void PopupMenuRoute::close() {
    if (!open_) return;
    open_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (focusBefore_) focusBefore_->setFocus(Qt::PopupFocusReason);
    emit closed();
    if (!motion_ || !isVisible()) {
        hide();
        // close() runs inside event handlers of the route and its entries, so the deletion has to
        // wait for the event loop.
        deleteLater();
        return;
    }
    // The closing runs the timeline back from where the opening stands.
    const double from = motion_->state() == QAbstractAnimation::Running ? motion_->currentValue().toDouble() : 1.0;
    motion_->stop();
    motion_->setStartValue(from);
    motion_->setEndValue(0.0);
    // The time shrinks with the way left: closing at 0.5 of the opening takes half of
    // popupMenuDuration.
    motion_->setDuration(static_cast<int>(std::lround(popupMenuDuration.count() * from)));
    // Connected only now, since the end of the opening also sends finished() and must not delete
    // the route.
    connect(motion_, &QAbstractAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    motion_->start();
}

bool PopupMenuRoute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == overlay_ && event->type() == QEvent::Resize && isVisible()) {
        setGeometry(overlay_->rect());
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the part of each screen that the overlay covers, in the overlay's coordinates. A 1000 wide
// window at x 1500 across two 1920 wide screens yields 0 to 420 and 420 to 1000. With fewer than
// two parts the list is empty, and popupMenuPlacement then takes the whole overlay as the screen.
QList<QRect> PopupMenuRoute::overlayScreens() const {
    const QRect global(overlay_->mapToGlobal(QPoint(0, 0)), overlay_->size());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect part = screen->geometry().intersected(global);
        if (!part.isEmpty()) screens.append(part.translated(-global.topLeft()));
    }
    if (screens.size() < 2) screens.clear();
    return screens;
}

void PopupMenuRoute::relayout() { showValue(value_); }

// Lays the menu out for one moment of the animation. The placement is worked out for the whole
// menu, once more with room for the scroll bar if it scrolls, and then for the part grown so far.
// Since that part is lined up with the anchor afresh, a right aligned card keeps its right edge
// while it grows.
void PopupMenuRoute::showValue(double value) {
    if (!overlay_) return;
    value_ = value;
    const PopupMenuFrame frame = popupMenuFrame(value, static_cast<int>(entries_.size()));
    PopupMenuLayoutInput input{.overlay = overlay_->size(),
                               .anchor = options_.position,
                               .menu = scroll_->widget()->sizeHint(),
                               .insets = {},
                               .direction = layoutDirection(),
                               .screens = overlayScreens()};
    PopupMenuPlacement whole = popupMenuPlacement(input);
    scrolls_ = whole.scrolls;
    if (scrolls_) {
        // A scrolling list keeps its entries whole beside the scroll bar.
        input.menu.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
        whole = popupMenuPlacement(input);
    }
    scroll_->setVerticalScrollBarPolicy(scrolls_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The card grows from its top end corner; the list inside keeps its whole size.
    input.menu = QSize(static_cast<int>(std::lround(whole.geometry.width() * frame.widthFactor)),
                       static_cast<int>(std::lround(whole.geometry.height() * frame.heightFactor)));
    const QRect shown = popupMenuPlacement(input).geometry;
    card_->setGeometry(shown);
    // In a left to right layout the list's right edge stays on the card's: a 200 wide menu grown
    // to 100 puts the list at x = -100 and shows its right half.
    const int listX = layoutDirection() == Qt::RightToLeft ? 0 : shown.width() - whole.geometry.width();
    scroll_->setGeometry(QRect(QPoint(listX, 0), whole.geometry.size()));
    setOpacity(card_, frame.opacity);
    for (qsizetype i = 0; i < entries_.size(); ++i) setOpacity(entries_[i], frame.entryOpacity[i]);
    // The route itself paints the shadow around the card, so it must repaint whenever the card
    // moves or fades.
    update();
}

void PopupMenuRoute::paintEvent(QPaintEvent*) {
    // The card's shadow: a few soft rings below it, deeper with the elevation.
    const int elevation = options_.elevation.value_or(defaultElevation);
    // The card's opacity effect does not reach the shadow, so the same opacity is applied here by
    // hand.
    const double opacity = popupMenuFrame(value_, static_cast<int>(entries_.size())).opacity;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The rings overlap, so the shade adds up towards the card. At full opacity an elevation of 3
    // gives alphas of 36/4 = 9, 12 and 18 from the outside in; an elevation of 0 draws none.
    for (int ring = elevation; ring >= 1; --ring) {
        const QRectF area = QRectF(card_->geometry()).adjusted(-ring, -ring + 1, ring, ring + 1);
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(opacity * 36.0 / (ring + 1)))));
        painter.drawRoundedRect(area, cardRadius + ring, cardRadius + ring);
    }
}

// A press with whichever button closes the menu and stops here, so it does not also act on the
// page below.
void PopupMenuRoute::mousePressEvent(QMouseEvent*) { close(); }

void PopupMenuRoute::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Down: moveFocus(true); return;
    case Qt::Key_Up: moveFocus(false); return;
    // Accepting the other keys keeps them from travelling on to the window's own key handler.
    default: event->accept();
    }
}

// Returning true tells Qt that the move is done, so Tab goes round the entries and does not leave
// the menu.
bool PopupMenuRoute::focusNextPrevChild(bool next) {
    moveFocus(next);
    return true;
}

// Goes round the enabled entries. With 3 of them, forward from index 2 gives (2 + 1) % 3 = 0 and
// back from 0 gives (0 + 2) % 3 = 2; adding count - 1 instead of subtracting 1 keeps the remainder
// from going negative. If no entry has the focus, as right after open(), forward starts at the
// first and back at the last.
void PopupMenuRoute::moveFocus(bool next) {
    QList<PopupMenuProItemState*> choosable;
    for (PopupMenuProItemState* entry : entries_)
        if (entry->isEnabled()) choosable.append(entry);
    if (choosable.isEmpty()) return;
    const qsizetype at = choosable.indexOf(focusWidget());
    const qsizetype count = choosable.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    // The Tab reasons are what makes the entry's focusInEvent show the focus.
    choosable[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The route belongs to the window, while outcome lives in the coroutine's frame. The window may
// therefore take the route down during the wait, and the caller still gets to continue. context is
// used only before the wait.
QCoro::Task<> showMenu(QWidget* context, QList<PopupMenuProItem> items, PopupMenuRouteOptions options) {
    auto* route = new PopupMenuRoute(context->window(), std::move(items), options);
    RouteOutcome outcome(route);
    route->open();
    co_await qCoro(&outcome, &RouteOutcome::settled);
}

}  // namespace iw::ui

#include "popup_menu_route.moc"
