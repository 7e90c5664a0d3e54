#include "knowledge_base/module/take_photo/take_photo_page.h"

#include "knowledge_base/components/gaussian_blur.h"
#include "knowledge_base/module/image_scan/image_scan_page.h"
#include "knowledge_base/module/take_photo/camera_view.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {
namespace {

constexpr double backdropSigma = 10;

// The photo scaled to cover the size, cut to it and blurred.
QImage coverBackdrop(const QString& path, const QSize& size) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage photo = reader.read();
    if (photo.isNull() || size.isEmpty()) return {};
    const QImage covered = photo.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect centre(QPoint((covered.width() - size.width()) / 2, (covered.height() - size.height()) / 2), size);
    return gaussianBlurred(covered.copy(centre), backdropSigma);
}

}  // namespace

TakePhotoPage::TakePhotoPage(ServicesFor services, ImageScanLogic::RecognizerFactory recognizers, QWidget* parent)
    : QWidget(parent),
      logic_(DependencyRegistry::instance().put(std::make_shared<TakePhotoLogic>())),
      recognizers_(std::move(recognizers)),
      cameraView_(new CameraView(logic_, services(logic_->photoFolder()), this)),
      back_(new QToolButton(this)),
      guide_(new QLabel(iw::tr(QStringLiteral("digest_camera_shooting_guide")), this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setIcon(QIcon(QStringLiteral(":/knowledge_base/assets/images/arrow_back.svg")));
    back_->setIconSize(QSize(20, 20));
    back_->setFixedSize(36, 36);
    back_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255, 255, 255, 200); border: none; border-radius: 7px; }"));
    connect(back_, &QToolButton::clicked, this, [this] { routing::closePage(this); });
    guide_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 66); color: white; border-radius: 7px; padding: 0 14px;"
                                         " font-size: 13px; }"));
    guide_->setFixedHeight(36);
    connect(logic_->photoPath.notifier(), &ui::ObservableNotifier::changed, this, [this] {
        if (!imageScanPage_ && !logic_->photoPath.value().isEmpty()) startDetached(showPhoto(logic_->photoPath.value()));
    });
}

TakePhotoPage::~TakePhotoPage() {
    delete imageScanPage_;
    delete cameraView_;
    DependencyRegistry::instance().remove<TakePhotoLogic>();
}

// The page turns once from camera to photo; the camera goes with its view.
QCoro::Task<> TakePhotoPage::showPhoto(QString path) {
    cameraView_->deleteLater();
    cameraView_ = nullptr;
    guide_->hide();
    imageScanPage_ = new ImageScanPage(path, recognizers_, this);
    imageScanPage_->show();
    placeChildren();
    const QPointer<TakePhotoPage> self(this);
    QFuture<QImage> blurring = QtConcurrent::run(coverBackdrop, path, size());
    QImage backdrop = co_await std::move(blurring);
    if (!self) co_return;
    backdrop_ = std::move(backdrop);
    update();
}

void TakePhotoPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (backdrop_.isNull()) return;
    painter.drawImage(rect(), backdrop_);
    painter.fillRect(rect(), QColor(0, 0, 0, 77));
}

void TakePhotoPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TakePhotoPage::placeChildren() {
    if (cameraView_) cameraView_->setGeometry(rect());
    if (imageScanPage_) imageScanPage_->setGeometry(rect());
    back_->move(16, 16);
    guide_->adjustSize();
    guide_->move((width() - guide_->width()) / 2, 16);
    back_->raise();
    guide_->raise();
}

}  // namespace iw::knowledge_base
