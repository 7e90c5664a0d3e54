/*
 * Shows the live camera preview with grid lines and a row of three controls over it. Each frame
 * from the session is kept in frame_, blurred at a small size for the two round controls, and
 * drawn in full by the next paint event. The session's readiness gates both: without it the view
 * is plain black and the panels get a null backdrop. Taps start coroutines on the session, and the
 * torch's look follows the flash value in the shared logic, not the tap itself.
 */
#include "knowledge_base/module/take_photo/camera_view.h"

#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/components/gaussian_blur.h"
#include "knowledge_base/module/take_photo/round_camera_control.h"
#include "knowledge_base/module/take_photo/take_photo_button.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace iw::knowledge_base {
namespace {

constexpr int controlsHeight = 140;

// The panels' picture is the preview drawn at a quarter of the view's size and blurred there by a
// quarter of their sigma: the same look, cheap enough for every frame on the UI thread.
constexpr int backdropScale = 4;

QString resource(const QString& asset) { return QStringLiteral(":/knowledge_base/") + asset; }

// The frame covering the box, keeping its proportions (a desktop camera's frames already stand
// the way the window does).
void drawCovering(QPainter& painter, const QRectF& box, const QImage& frame) {
    // A 1280 x 720 frame over a 400 x 800 box grows to about 1422 x 800; centred, it loses about
    // 511 at each side.
    const QSizeF cover = QSizeF(frame.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), frame);
}

QImage frostedPreview(const QImage& frame, QSize view) {
    // A 400 x 800 view gives a 100 x 200 picture; an empty view gives a null image, which returns
    // before a painter is opened on it.
    QImage small(view / backdropScale, QImage::Format_RGB32);
    if (small.isNull() || frame.isNull()) return {};
    small.fill(Qt::black);
    QPainter painter(&small);
    drawCovering(painter, small.rect(), frame);
    painter.end();
    return gaussianBlurred(small, FrostedBackground::blurStrength / backdropScale);
}

}  // namespace

CameraView::CameraView(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* parent)
    : QWidget(parent),
      logic_(std::move(logic)),
      session_(std::make_unique<CameraSession>(logic_, std::move(services), this)),
      grid_(new GridLines(this)),
      controls_(new QWidget(this)),
      album_(new RoundCameraControl(QStringLiteral("albumButton"), controls_)),
      shutter_(new TakePhotoButton([this] { startDetached(session_->takePhoto()); }, controls_)),
      torch_(new RoundCameraControl(QStringLiteral("torchButton"), controls_)) {
    // Holds because paintEvent fills the whole rectangle first; without that fill old pixels would
    // stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
    album_->setContent(resource(QStringLiteral("assets/images/ic_album.svg")), iw::tr(QStringLiteral("digest_camera_album")));
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* control : {static_cast<QWidget*>(album_), static_cast<QWidget*>(shutter_), static_cast<QWidget*>(torch_)}) {
        row->addWidget(control, 1, Qt::AlignCenter);
    }
    connect(album_->button(), &QToolButton::clicked, this, [this] { startDetached(session_->openGallery()); });
    connect(torch_->button(), &QToolButton::clicked, this, [this] { startDetached(session_->toggleFlash()); });
    connect(&logic_->isFlashOn, &ui::ObservableBool::valueChanged, this, &CameraView::showTorch);
    connect(session_.get(), &CameraSession::previewFrame, this, [this](const QImage& frame) {
        frame_ = frame;
        frostPanels();
        update();
    });
    // Readiness can change with no new frame, so the panels and the view are refreshed here too.
    connect(&session_->isCameraReady, &ui::ObservableBool::valueChanged, this, [this] {
        frostPanels();
        update();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, session_.get(), &CameraSession::onApplicationStateChanged);
    // The signal reports changes only, so the first icon and label are set by hand. The camera
    // starts last, when the connections above are ready for its first frame.
    showTorch();
    startDetached(session_->initCamera());
}

void CameraView::showTorch() {
    const bool on = logic_->isFlashOn.value();
    torch_->setContent(resource(torchImage(on)), iw::tr(torchLabelKey(on)));
}

// The round controls' panels show the preview behind them blurred; nothing while it is not shown.
void CameraView::frostPanels() {
    const QImage blurred = session_->isCameraReady.value() ? frostedPreview(frame_, size()) : QImage();
    for (RoundCameraControl* control : {album_, torch_}) control->panel()->setBackdrop(blurred, this);
}

void CameraView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Both tests are needed: the session can be ready before a first frame, and frame_ keeps the
    // last one after readiness ends.
    if (!session_->isCameraReady.value() || frame_.isNull()) return;
    drawCovering(painter, rect(), frame_);
}

void CameraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grid_->setGeometry(rect());
    // At a height of 800 the strip starts at 660. It is raised above the grid, and the backdrop is
    // made again because its size follows the view's.
    controls_->setGeometry(0, height() - controlsHeight, width(), controlsHeight);
    controls_->raise();
    frostPanels();
}

}  // namespace iw::knowledge_base
