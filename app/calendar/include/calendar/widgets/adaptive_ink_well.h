#pragma once
// AdaptiveInkWell: the mouse handling of an item of the to-do and file views, around a child
// that fills it. Under the pointer or holding the focus it is tinted 0xFFD0E7F3 with rounded
// corners; the cursor stays the plain arrow. A primary-button click runs onTap, a double click
// onDoubleTap; the secondary button runs nothing (onSecondaryTap is kept, never run, as the
// callers hand it over). UI thread only.

#include <QColor>
#include <QWidget>

#include <functional>

namespace iw::calendar {

class AdaptiveInkWell : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void(Qt::KeyboardModifiers modifiers)>;
    static inline const QColor kHighlight = QColor::fromRgba(0xFFD0E7F3);

    // Takes ownership of the child.
    AdaptiveInkWell(QWidget* child, Action onTap, Action onSecondaryTap, Action onDoubleTap, int radius,
                    QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // Under the pointer or holding the focus.
    bool highlighted() const { return hovered_ || hasFocus(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* child_;
    Action onTap_;
    Action onSecondaryTap_;
    Action onDoubleTap_;
    int radius_;
    bool hovered_ = false;
    bool afterDoubleClick_ = false;
};

}  // namespace iw::calendar
