#pragma once
// One image over the whole window: a frameless dialog on a black backdrop (90 % unless the
// opener asks for another opacity) that fades in, the picture centred on white with wheel zoom (0.8 to 5 times, starting at 1) and drag
// pan; a click anywhere closes it. A picture that cannot be loaded leaves an empty area.
// UI thread only.

#include <QDialog>
#include <QPixmap>
#include <QPointF>

namespace iw::ui {

class FullScreenImage : public QDialog {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 5.0;
    static constexpr double kBackdropOpacity = 0.9;

    explicit FullScreenImage(const QString& path, QWidget* parent = nullptr, double backdropOpacity = kBackdropOpacity);

    double scale() const { return scale_; }
    // Clamped to the zoom range.
    void setScale(double scale);
    bool hasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap picture_;
    double backdropOpacity_;
    double scale_ = 1.0;
    QPointF pan_;
    QPointF pressAt_;
    QPointF panAtPress_;
    bool dragged_ = false;
};

}  // namespace iw::ui
