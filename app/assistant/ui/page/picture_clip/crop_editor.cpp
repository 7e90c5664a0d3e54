/*
 * Shows a picture under a square crop frame and turns mouse input into changes of that square. The
 * square is kept in the pixels of shown_, and viewTransform() is the single mapping from there to
 * the widget. Painting and hit tests use it forwards, dragging uses its inverse, so turning,
 * mirroring and zooming leave the square's own numbers alone. Drags end in setCropRect(), which
 * clamps to the picture, and state() hands out the square together with the file's bytes and the
 * orientation.
 */
#include "assistant/ui/page/picture_clip/crop_editor.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace iw::assistant {
namespace {

constexpr double kLineWidth = 0.6;
constexpr double kHandleLength = 30;
constexpr double kHandleThickness = 5;
// Being in widget pixels, the smallest square depends on the scale: at half size, 20 here are 40
// picture pixels.
constexpr double kMinSide = 20;  // in widget pixels

// The largest square that fits: 300 × 200 gives a side of 200 at (50, 0).
QRectF centredSquare(const QSize& size) {
    const double side = std::min(size.width(), size.height());
    return QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
}

}  // namespace

CropEditor::CropEditor(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cropEditor"));
    // Delivers moves without a pressed button, which the cursor change in mouseMoveEvent() relies
    // on.
    setMouseTracking(true);
    setMinimumSize(200, 200);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
}

// The members change only after the picture has decoded, so a failed call leaves them as they
// were.
bool CropEditor::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) return false;
    const qint64 decoded = static_cast<qint64>(image.width()) * image.height() * 4;
    if (decoded > kMaxShownBytes) {
        // The square root spreads the excess over both sides, and rounding up lands below the
        // limit. 2000 × 1000 takes 8,000,000 bytes, 7.6 times the limit. The root is 2.8, the
        // divisor 3, and the shown picture 666 × 333, about 887,000 bytes.
        const int divisor = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(decoded) / kMaxShownBytes)));
        image = image.scaled(image.width() / divisor, image.height() / divisor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    raw_ = std::move(bytes);
    shown_ = std::move(image);
    // Has to follow the assignment of shown_, whose size sets the first square.
    reset();
    return true;
}

std::optional<CropEditorState> CropEditor::state() const {
    if (!isLoaded()) return std::nullopt;
    // The view's mirror after its turns equals a mirror of the other axis before them.
    const bool sideways = turns_ % 2 != 0;
    // shownSize goes along because cropRect is measured in the shown picture, which may be smaller
    // than the one in rawData.
    return CropEditorState{.rawData = raw_,
                           .shownSize = shown_.size(),
                           .cropRect = crop_,
                           .flipHorizontal = flipHorizontal_ && !sideways,
                           .flipVertical = flipHorizontal_ && sideways,
                           .quarterTurns = turns_};
}

void CropEditor::setCropRect(const QRectF& rect) {
    crop_ = clamped(rect);
    update();
}

void CropEditor::rotateLeft() {
    // Three turns right equal one turn left and keep the value within 0 to 3: 0 becomes 3, where
    // subtracting would give -1.
    turns_ = (turns_ + 3) % 4;
    update();
}

void CropEditor::rotateRight() {
    turns_ = (turns_ + 1) % 4;
    update();
}

void CropEditor::flip() {
    flipHorizontal_ = !flipHorizontal_;
    update();
}

void CropEditor::reset() {
    crop_ = centredSquare(shown_.size());
    turns_ = 0;
    flipHorizontal_ = false;
    zoom_ = 1.0;
    update();
}

// QTransform applies the last call first: a point is moved so that the picture's centre is the
// origin, then turned, then scaled and mirrored, then moved to the widget's centre. Another order
// would turn or mirror about a corner.
QTransform CropEditor::viewTransform() const {
    const bool sideways = turns_ % 2 != 0;
    // An odd number of turns swaps the sides to be fitted. With 600 × 300 free, a 600 × 300
    // picture fits at 1.0 upright but at 0.5 once turned.
    const double width = sideways ? shown_.height() : shown_.width();
    const double height = sideways ? shown_.width() : shown_.height();
    const double fit = std::min((this->width() - 2.0 * kPadding) / width, (this->height() - 2.0 * kPadding) / height);
    // The lower bound keeps the scale positive when the widget is smaller than its padding.
    const double scale = std::max(fit, 1e-6) * zoom_;
    QTransform transform;
    transform.translate(this->width() / 2.0, this->height() / 2.0);
    // The view mirrors what it shows, after the turns.
    transform.scale(flipHorizontal_ ? -scale : scale, scale);
    transform.rotate(90.0 * turns_);
    transform.translate(-shown_.width() / 2.0, -shown_.height() / 2.0);
    return transform;
}

// With quarter turns alone, the bounding rectangle from mapRect() is exactly the mapped square.
QRectF CropEditor::shownCropRect() const { return viewTransform().mapRect(crop_); }

// Makes any rectangle a square inside the picture; expects a loaded picture. The side comes first,
// since the range for the position depends on it. In a 400 × 300 picture, 120 × 100 at (350, -10)
// becomes a side of 100 at (300, 0).
QRectF CropEditor::clamped(QRectF rect) const {
    const double side =
        std::clamp(std::min(rect.width(), rect.height()), 1.0, static_cast<double>(std::min(shown_.width(), shown_.height())));
    rect.setSize(QSizeF(side, side));
    rect.moveLeft(std::clamp(rect.left(), 0.0, shown_.width() - side));
    rect.moveTop(std::clamp(rect.top(), 0.0, shown_.height() - side));
    return rect;
}

void CropEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!isLoaded()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.save();
    painter.setTransform(viewTransform());
    painter.drawImage(QPointF(0, 0), shown_);
    // Back to widget coordinates, so the frame and handles keep their thickness at every zoom.
    painter.restore();
    const QRectF square = shownCropRect();
    // Under the path's default odd-even fill, the area covered by both rectangles stays empty, so
    // the shade falls only around the square.
    QPainterPath outside;
    outside.addRect(rect());
    outside.addRect(square);
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setPen(QPen(Qt::white, kLineWidth));
    painter.drawRect(square);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const QPointF corner : {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()}) {
        // The offsets make both arms run inwards. For a bottom right corner at (300, 300), the
        // flat arm covers x 270 to 300 and y 295 to 300.
        const double dx = corner.x() < square.center().x() ? 0 : -kHandleLength;
        const double dy = corner.y() < square.center().y() ? 0 : -kHandleLength;
        const double tx = corner.x() < square.center().x() ? 0 : -kHandleThickness;
        const double ty = corner.y() < square.center().y() ? 0 : -kHandleThickness;
        painter.drawRect(QRectF(corner.x() + dx, corner.y() + ty, kHandleLength, kHandleThickness));
        painter.drawRect(QRectF(corner.x() + tx, corner.y() + dy, kHandleThickness, kHandleLength));
    }
}

void CropEditor::mousePressEvent(QMouseEvent* event) {
    if (!isLoaded() || event->button() != Qt::LeftButton) return;
    const QPointF point = event->position();
    const QRectF square = shownCropRect();
    const QPointF corners[] = {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()};
    // Same order as corners: entry i is the corner that stays fixed while corner i is dragged.
    const QPointF opposite[] = {square.bottomRight(), square.bottomLeft(), square.topRight(), square.topLeft()};
    // Corners are tested before the inside, because their hit areas reach into the square and a
    // press there would otherwise start a move.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(point.x() - corners[i].x()) <= kHitSize && std::abs(point.y() - corners[i].y()) <= kHitSize) {
            drag_ = Drag::corner;
            anchor_ = opposite[i];
            return;
        }
    }
    if (square.contains(point)) {
        drag_ = Drag::move;
        lastPoint_ = point;
    }
}

void CropEditor::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const QTransform back = viewTransform().inverted();
    if (drag_ == Drag::move) {
        // Subtracting two mapped points cancels the shift and leaves the turn, mirror and scale,
        // so the square follows the mouse in any view.
        const QPointF delta = back.map(point) - back.map(lastPoint_);
        lastPoint_ = point;
        setCropRect(crop_.translated(delta));
    } else if (drag_ == Drag::corner) {
        // The longer distance sets the side. From an anchor at (100, 100), a pointer at (180, 150)
        // gives 80 and a corner at (180, 180).
        const double side = std::max({std::abs(point.x() - anchor_.x()), std::abs(point.y() - anchor_.y()), kMinSide});
        const QPointF corner(anchor_.x() + (point.x() < anchor_.x() ? -side : side),
                             anchor_.y() + (point.y() < anchor_.y() ? -side : side));
        const QRectF wanted = back.mapRect(QRectF(anchor_, corner).normalized());
        // Grows no further than the picture allows from the fixed corner.
        const QPointF fixed = back.map(anchor_);
        QRectF rect = wanted;
        // The room from the fixed corner in the direction of growth. In a 400 × 300 picture,
        // growing right and down from (250, 100) leaves min(150, 200) = 150. Without this limit,
        // clamped() would shift the square and move the corner that should stay.
        const double limit = std::min({fixed.x() <= wanted.center().x() ? shown_.width() - fixed.x() : fixed.x(),
                                       fixed.y() <= wanted.center().y() ? shown_.height() - fixed.y() : fixed.y()});
        const double sideInPicture = std::min(wanted.width(), limit);
        rect.setSize(QSizeF(sideInPicture, sideInPicture));
        // setSize() keeps the top left corner, so the shortened square is put back onto the fixed
        // one.
        if (fixed.x() > wanted.center().x())
            rect.moveRight(fixed.x());
        else
            rect.moveLeft(fixed.x());
        if (fixed.y() > wanted.center().y())
            rect.moveBottom(fixed.y());
        else
            rect.moveTop(fixed.y());
        setCropRect(rect);
    } else {
        const QRectF square = shownCropRect();
        setCursor(square.contains(point) ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
}

void CropEditor::mouseReleaseEvent(QMouseEvent*) { drag_ = Drag::none; }

void CropEditor::wheelEvent(QWheelEvent* event) {
    if (!isLoaded()) return;
    // A usual wheel notch reports 120, so two notches zoom by 1.1 × 1.1 = 1.21. The lower bound of
    // 1.0 is the fitted size.
    const double steps = event->angleDelta().y() / 120.0;
    zoom_ = std::clamp(zoom_ * std::pow(1.1, steps), 1.0, kMaxZoom);
    update();
}

}  // namespace iw::assistant
