#pragma once
// The shutter: a dark round button (72 across, black at 66 %) around a 56-across disc in the
// theme's primary colour. It fires on the press, so the picture is taken at once, and shrinks to
// 0.88 while held; a release or a cancelled press brings it back to 1.0.

#include <QWidget>

#include <functional>

namespace iw::knowledge_base {

class TakePhotoButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 72;
    static constexpr double pressedScale = 0.88;

    explicit TakePhotoButton(std::function<void()> onTap, QWidget* parent = nullptr);
    double currentScale() const { return scale_; }
    QSize sizeHint() const override { return QSize(diameter, diameter); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setScale(double scale);

    std::function<void()> onTap_;
    double scale_ = 1.0;
};

// A grid over the preview that lets every input through: lines at one and two thirds of the
// width and the height, white at 50 %, 1 wide.
class GridLines : public QWidget {
    Q_OBJECT
public:
    explicit GridLines(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace iw::knowledge_base
