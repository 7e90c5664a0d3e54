#include "window_manager/window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace iw::wm {

WindowManager& WindowManager::instance() {
    static WindowManager* manager = new WindowManager();  // outlives every window of the process
    return *manager;
}

void WindowManager::attach(QWidget* window) {
    if (window_) window_->removeEventFilter(this);
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    window_ = window;
    if (!window_) return;
    window_->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &WindowManager::followFocus);
    wasMinimized_ = window_->isMinimized();
    wasMaximized_ = window_->isMaximized();
    wasFocused_ = holdsFocus();
    if (!minimumSize_.isEmpty()) window_->setMinimumSize(minimumSize_.toSize());
}

void WindowManager::setMinimumSize(QSizeF size) {
    minimumSize_ = size;
    if (window_) window_->setMinimumSize(size.toSize());
}

QWidget& WindowManager::requireWindow() const {
    if (!window_) throw WindowManagerError(QStringLiteral("the window manager has no window"));
    return *window_;
}

// The size without the frame and the frame's position, as resize() and move() take them.
QSizeF WindowManager::getSize() const { return requireWindow().size(); }

QPointF WindowManager::getPosition() const { return requireWindow().pos(); }

void WindowManager::setSize(QSizeF size) { requireWindow().resize(size.toSize()); }

void WindowManager::setPosition(QPointF position) { requireWindow().move(position.toPoint()); }

bool WindowManager::isVisible() const { return window_ && window_->isVisible(); }

bool WindowManager::isMinimized() const { return window_ && window_->isMinimized(); }

void WindowManager::show() {
    if (window_) window_->show();
}

void WindowManager::hide() {
    if (window_) window_->hide();
}

void WindowManager::minimize() {
    if (window_) window_->showMinimized();
}

void WindowManager::restore() {
    if (!window_) return;
    if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
}

void WindowManager::raise() {
    if (window_) window_->raise();
}

void WindowManager::activate() {
    if (window_) window_->activateWindow();
}

bool WindowManager::holdsFocus() const {
    const QWindow* own = window_ ? window_->windowHandle() : nullptr;
    if (!own) return false;
    for (const QWindow* focus = QGuiApplication::focusWindow(); focus; focus = focus->transientParent()) {
        if (focus == own) return true;
    }
    return false;
}

void WindowManager::followFocus() {
    const bool focusedNow = holdsFocus();
    if (focusedNow == wasFocused_) return;
    wasFocused_ = focusedNow;
    if (focusedNow) emit focused();
    else emit blurred();
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        const bool minimizedNow = window_->isMinimized();
        if (minimizedNow != wasMinimized_) {
            wasMinimized_ = minimizedNow;
            if (minimizedNow) emit minimized();
            else emit restored();
        }
        const bool maximizedNow = window_->isMaximized();
        if (maximizedNow != wasMaximized_) {
            wasMaximized_ = maximizedNow;
            if (maximizedNow) emit maximized();
            else emit unmaximized();
        }
        break;
    }
    case QEvent::Show: emit shown(); break;
    case QEvent::Hide: emit hidden(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace iw::wm
