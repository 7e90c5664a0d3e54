#include "knowledge_base/module/take_photo/camera_view.h"

#include "knowledge_base/module/take_photo/take_photo_button.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QToolButton>

namespace iw::knowledge_base {
namespace {

constexpr int controlsHeight = 140;

QToolButton* roundButton(const QString& icon, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; font-size: 12px;"
                                         " qproperty-iconSize: 24px; padding-top: 12px; }"
                                         "QToolButton::menu-indicator { image: none; }"));
    return button;
}

QString resource(const QString& asset) { return QStringLiteral(":/knowledge_base/") + asset; }

}  // namespace

CameraView::CameraView(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* parent)
    : QWidget(parent),
      logic_(std::move(logic)),
      session_(std::make_unique<CameraSession>(logic_, std::move(services), this)),
      grid_(new GridLines(this)),
      controls_(new QWidget(this)),
      album_(roundButton(resource(QStringLiteral("assets/images/ic_album.svg")), controls_)),
      shutter_(new TakePhotoButton([this] { startDetached(session_->takePhoto()); }, controls_)),
      torch_(roundButton(QString(), controls_)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    album_->setObjectName(QStringLiteral("albumButton"));
    album_->setText(iw::tr(QStringLiteral("digest_camera_album")));
    torch_->setObjectName(QStringLiteral("torchButton"));
    auto* row = new QHBoxLayout(controls_);
    for (QWidget* control : {static_cast<QWidget*>(album_), static_cast<QWidget*>(shutter_), static_cast<QWidget*>(torch_)}) {
        row->addWidget(control, 1, Qt::AlignCenter);
    }
    connect(album_, &QToolButton::clicked, this, [this] { startDetached(session_->openGallery()); });
    connect(torch_, &QToolButton::clicked, this, [this] { startDetached(session_->toggleFlash()); });
    connect(&logic_->isFlashOn, &ui::ObservableBool::valueChanged, this, &CameraView::showTorch);
    connect(session_.get(), &CameraSession::previewFrame, this, [this](const QImage& frame) {
        frame_ = frame;
        update();
    });
    connect(&session_->isCameraReady, &ui::ObservableBool::valueChanged, this, qOverload<>(&QWidget::update));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, session_.get(), &CameraSession::onApplicationStateChanged);
    showTorch();
    startDetached(session_->initCamera());
}

void CameraView::showTorch() {
    const bool on = logic_->isFlashOn.value();
    torch_->setIcon(QIcon(resource(torchImage(on))));
    torch_->setText(iw::tr(torchLabelKey(on)));
}

// The preview covers the view, keeping the frames' proportions (a desktop camera's frames
// already stand the way the window does).
void CameraView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!session_->isCameraReady.value() || frame_.isNull()) return;
    const QSizeF cover = QSizeF(frame_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), frame_);
}

void CameraView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grid_->setGeometry(rect());
    controls_->setGeometry(0, height() - controlsHeight, width(), controlsHeight);
    controls_->raise();
}

}  // namespace iw::knowledge_base
