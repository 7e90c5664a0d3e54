#pragma once
// The glowing frame over the text-selection page while a run is on: a sweep of seven colours
// around the page's edge, turning once every 2 seconds on the application clock while shown.
// The blur of its two strokes (sigma 16 and 4) is drawn as layered strokes of falling opacity,
// which a frame a second's redraw can afford.

#include <QConicalGradient>
#include <QWidget>

#include <memory>

namespace iw {
class Timer;
}

namespace iw::knowledge_base {

// Paints the frame at one point of its turn (0 to 1).
class RainbowBorderPainter {
public:
    static constexpr double outerStrokeWidth = 16;
    static constexpr double innerStrokeWidth = 10;

    explicit RainbowBorderPainter(double progress) : progress_(progress) {}
    double progress() const { return progress_; }
    bool shouldRepaint(const RainbowBorderPainter& previous) const { return previous.progress_ != progress_; }
    // The sweep over the rectangle, from angle π, turned by progress × 2π.
    QConicalGradient gradient(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect) const;

private:
    double progress_;
};

class OcrLoadingFrame : public QWidget {
    Q_OBJECT
public:
    explicit OcrLoadingFrame(QWidget* parent = nullptr);
    ~OcrLoadingFrame() override;
    double progress() const { return painter_.progress(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Timer> timer_;
    qint64 startedMs_ = 0;
    RainbowBorderPainter painter_{0};
};

}  // namespace iw::knowledge_base
