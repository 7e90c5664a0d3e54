#pragma once
// The avatar's crop editor: the picture fitted inside the area (20 px padding on every side)
// on a white ground, a fixed square over it with corner handles (30 × 5, hit size 20, line
// 0.6) that a drag moves or resizes, the wheel zooming up to 8×, quarter turns, mirror and
// reset (the largest centred square, no turn, no mirror, no zoom). The picture is read with
// its EXIF orientation applied; one larger than 1 MiB decoded is shown downscaled (by a whole
// divisor), while the file's bytes are kept for the render at full resolution. The square
// lives in the shown picture's pixels; turns and mirror are the view's. UI thread only.

#include "assistant/common/crop_editor_helper.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace iw::assistant {

class CropEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kMaxShownBytes = 1048576;
    static constexpr int kPadding = 20;
    static constexpr int kHitSize = 20;
    static constexpr double kMaxZoom = 8.0;

    explicit CropEditor(QWidget* parent = nullptr);

    // False (and nothing shown) when the file is missing or is not a picture.
    bool load(const QString& path);
    bool isLoaded() const { return !shown_.isNull(); }
    const QImage& shownImage() const { return shown_; }

    // None without a picture.
    std::optional<CropEditorState> state() const;
    void setCropRect(const QRectF& rect);
    QRectF cropRect() const { return crop_; }

    void rotateLeft();
    void rotateRight();
    void flip();
    void reset();
    double zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Drag { none, move, corner };

    // Picture pixels to the widget.
    QTransform viewTransform() const;
    QRectF shownCropRect() const;
    QRectF clamped(QRectF rect) const;

    QByteArray raw_;
    QImage shown_;
    QRectF crop_;
    bool flipHorizontal_ = false;
    int turns_ = 0;
    double zoom_ = 1.0;
    Drag drag_ = Drag::none;
    QPointF anchor_;     // the fixed corner while resizing, in widget pixels
    QPointF lastPoint_;  // the previous drag point, in widget pixels
};

}  // namespace iw::assistant
