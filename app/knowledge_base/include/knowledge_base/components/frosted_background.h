#pragma once
// FrostedBackground: a panel for controls over a photo. It clips its child to a rounded
// rectangle and shows behind it what lies there, blurred with sigma 6. A widget cannot read what
// is drawn below it, so the page that draws the photo or the camera's preview hands its panels
// that picture already blurred (setBackdrop: the picture and the widget whose area it covers);
// without one the panel shows only its child. UI thread only.

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace iw::knowledge_base {

class FrostedBackground final : public QWidget {
    Q_OBJECT
public:
    static constexpr double blurStrength = 6;
    // The radii of the panels over photos: pills and chips, and round buttons.
    static constexpr double pillRadius = 7;
    static constexpr double roundRadius = 48;

    // Takes the child over; the panel is the child's size.
    FrostedBackground(double radius, QWidget* child, QWidget* parent);

    QWidget* child() const { return child_; }
    double radius() const { return radius_; }
    // The picture behind the panel blurred with blurStrength, as large as `covers`, which is
    // the panel's parent or one of its ancestors.
    void setBackdrop(const QImage& blurred, QWidget* covers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_;
    double radius_;
    QImage backdrop_;
    QPointer<QWidget> covers_;
};

}  // namespace iw::knowledge_base
