/*
 * One entry of an open popup menu: it hosts the item's own widget, paints the ink for hover, press
 * and keyboard focus, and turns clicks and keys into a tap. The event handlers set the flags that
 * paintEvent reads, so each of them calls update() after a change. Arrow keys go to the route,
 * which knows the other entries and moves the focus between them.
 */
#include "lib_base/ui/popup_menu/popup_menu_item.h"

#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace iw::ui {
namespace {

// The ink of an entry: the text colour over the card at these strengths.
constexpr int hoverAlpha = 20;
constexpr int pressedAlpha = 31;

// The theme's large label: 14 px, medium weight.
QFont labelLarge() {
    QFont font = uiTheme().bodyMedium;
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

// The entry starts under the route's card, so the card must exist by then; the route's list layout
// takes it over afterwards. A disabled item gets no mouse or key input from Qt, and moveFocus
// skips it.
PopupMenuProItemState::PopupMenuProItemState(PopupMenuProItem item, PopupMenuRoute* route)
    : QWidget(route->card()), item_(std::move(item)), route_(route) {
    setObjectName(QStringLiteral("popupMenuEntry"));
    setFont(labelLarge());
    setMinimumHeight(item_.height);
    setEnabled(item_.enabled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    if (item_.child) {
        content_ = item_.child();
        row->addWidget(content_, 0, Qt::AlignLeading | Qt::AlignVCenter);
    }
}

void PopupMenuProItemState::handleTap() {
    // The callback is copied first, so it stays valid whatever closing does to this entry. Closing
    // comes before the call because it hands the focus back: a dialog opened by the callback would
    // otherwise lose the focus again.
    const std::function<void()> onTap = item_.onTap;
    route_->close();
    if (onTap) onTap();
}

void PopupMenuProItemState::paintEvent(QPaintEvent*) {
    if (!isEnabled() || !(hovered_ || pressed_ || keyboardFocus_)) return;
    QColor ink = palette().color(QPalette::WindowText);
    // A press wins over hover, and keyboard focus shares the hover strength.
    ink.setAlpha(pressed_ ? pressedAlpha : hoverAlpha);
    QPainter(this).fillRect(rect(), ink);
}

void PopupMenuProItemState::mousePressEvent(QMouseEvent* event) {
    // The base handler ignores a press and so passes it on to the parents, and the route closes
    // the menu on a press. A left press is therefore kept here.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void PopupMenuProItemState::mouseReleaseEvent(QMouseEvent* event) {
    // Only a press that began on this entry can become a tap, and the release must still fall
    // inside it.
    if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint())) handleTap();
}

void PopupMenuProItemState::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: handleTap(); return;
    // The list would scroll on these; in a menu they move between the entries.
    case Qt::Key_Down: route_->moveFocus(true); return;
    case Qt::Key_Up: route_->moveFocus(false); return;
    // The base ignores the key, so it travels up through the parents; that is how Escape reaches
    // the route and closes the menu.
    default: QWidget::keyPressEvent(event);
    }
}

void PopupMenuProItemState::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void PopupMenuProItemState::leaveEvent(QEvent* event) {
    hovered_ = false;
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void PopupMenuProItemState::focusInEvent(QFocusEvent* event) {
    // Only focus the keys moved here shows: a window's activation may focus an entry too.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void PopupMenuProItemState::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace iw::ui
