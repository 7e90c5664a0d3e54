#pragma once
// Turning icons. TurnAnimation is the angle of one turn per second about the centre, each turn
// fast at first and slowing towards its end, then starting again from zero; it counts from its
// own start on iw::clock(), so two made at different times turn out of step. RotateWidget and
// LogoRotate show a picture turning that way for as long as they exist; the shell's sync
// button draws its own icon through a TurnAnimation. UI thread only.

#include "core/clock.h"

#include <QObject>
#include <QWidget>

#include <memory>

namespace iw::ui {

class TurnAnimation : public QObject {
    Q_OBJECT
public:
    explicit TurnAnimation(QObject* parent = nullptr);

    // Starts the turn at zero (again, when it runs); stop() holds it at zero.
    void start();
    void stop();
    bool isRunning() const;
    // Degrees clockwise, in [0, 360).
    qreal angle() const;

signals:
    // About every frame while the animation runs.
    void frame();

private:
    std::unique_ptr<Timer> frames_;
    TimePoint started_{};
    bool running_ = false;
};

class RotateWidget : public QWidget {
    Q_OBJECT
public:
    // The picture (an SVG file) at size × size.
    RotateWidget(const QString& svgFile, int size, QWidget* parent = nullptr);

    const TurnAnimation& animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TurnAnimation animation_;
    QString file_;
    int size_;
};

// The turning sync icon of the sync-state views.
class LogoRotate : public RotateWidget {
    Q_OBJECT
public:
    using RotateWidget::RotateWidget;
};

}  // namespace iw::ui
