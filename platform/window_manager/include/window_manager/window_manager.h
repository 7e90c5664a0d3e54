#pragma once
// The window manager of the process (one per process, as each window is a process): it holds
// the main window once start-up has made it and answers for it. A minimum size set before the
// window exists is kept and applied when the window is attached. UI thread only.
//
// The window counts as focused while the focus is on it or on one of its dialogs (a window
// whose chain of transient parents reaches it): a dialog of its own opening or closing moves
// nothing.

#include "core/iw_error.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

namespace iw::wm {

// Asked for the window's geometry while there is no window.
class WindowManagerError : public IwError {
public:
    using IwError::IwError;
};

class WindowManager : public QObject {
    Q_OBJECT
public:
    static WindowManager& instance();

    void ensureInitialized() { initialized_ = true; }
    bool isInitialized() const { return initialized_; }

    // The main window; the manager follows its state from now on (nullptr forgets it).
    void attach(QWidget* window);
    QWidget* window() const { return window_; }

    void setMinimumSize(QSizeF size);
    QSizeF minimumSize() const { return minimumSize_; }

    // Logical pixels: the size inside the frame, the position of the frame (as resize and move
    // take them). Throw WindowManagerError without a window.
    QSizeF getSize() const;
    QPointF getPosition() const;
    void setSize(QSizeF size);
    void setPosition(QPointF position);

    bool isVisible() const;
    bool isMinimized() const;
    // Each does nothing without a window.
    void show();
    void hide();
    void minimize();
    void restore();  // out of the minimised state, shown
    void raise();
    void activate();

signals:
    void minimized();
    void restored();
    // Into and out of the maximised state.
    void maximized();
    void unmaximized();
    void shown();
    void hidden();
    // The focus came to the window (or a dialog of it) from elsewhere, or left for elsewhere.
    void focused();
    void blurred();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowManager() = default;
    QWidget& requireWindow() const;
    bool holdsFocus() const;
    void followFocus();

    QPointer<QWidget> window_;
    QSizeF minimumSize_;
    bool initialized_ = false;
    bool wasMinimized_ = false;
    bool wasMaximized_ = false;
    bool wasFocused_ = false;
};

}  // namespace iw::wm
