/*
 * Hosts the camera view and, once the logic holds a photo path, replaces it with the scan page
 * over a blurred background. The path's change leads to showPhoto, which decodes the file on a
 * worker and passes the photo on to makeBackdrops. That blurs on a worker too, then serves both
 * paintEvent and the frosted panels. A resize enters again at makeBackdrops, while the two
 * floating panels stay on top throughout.
 */
#include "knowledge_base/module/take_photo/take_photo_page.h"

#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/core/utils/image_util.h"
#include "knowledge_base/module/image_scan/image_scan_page.h"
#include "knowledge_base/module/take_photo/camera_view.h"
#include "knowledge_base/module/take_photo/photo_backdrops.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {

// The camera view's initialiser reads logic_, so logic_ has to be declared before cameraView_ in
// the class.
TakePhotoPage::TakePhotoPage(ServicesFor services, ImageScanLogic::RecognizerFactory recognizers, QWidget* parent)
    : QWidget(parent),
      logic_(DependencyRegistry::instance().put(std::make_shared<TakePhotoLogic>())),
      recognizers_(std::move(recognizers)),
      cameraView_(new CameraView(logic_, services(logic_->photoFolder()), this)),
      back_(new QToolButton),
      guide_(new QLabel(iw::tr(QStringLiteral("digest_camera_shooting_guide")))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setIcon(QIcon(QStringLiteral(":/lib_base/assets/images/arrow_back.svg")));
    back_->setIconSize(QSize(20, 20));
    back_->setFixedSize(36, 36);
    back_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255, 255, 255, 200); border: none; border-radius: 7px; }"));
    connect(back_, &QToolButton::clicked, this, [this] { routing::closePage(this); });
    guide_->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 66); color: white; border-radius: 7px; padding: 0 14px;"
                                         " font-size: 13px; }"));
    guide_->setFixedHeight(36);
    guide_->adjustSize();
    backPanel_ = new FrostedBackground(FrostedBackground::pillRadius, back_, this);
    guidePanel_ = new FrostedBackground(FrostedBackground::pillRadius, guide_, this);
    connect(logic_->photoPath.notifier(), &ui::ObservableNotifier::changed, this, [this] {
        // Once the scan page exists, later paths are ignored; an empty path never turns the page.
        if (!imageScanPage_ && !logic_->photoPath.value().isEmpty()) startDetached(showPhoto(logic_->photoPath.value()));
    });
}

TakePhotoPage::~TakePhotoPage() {
    // Deleted by hand while logic_ and the registry entry still exist; the base class would delete
    // them only after the members are gone. Whichever pointer is null is simply skipped.
    delete imageScanPage_;
    delete cameraView_;
    DependencyRegistry::instance().remove<TakePhotoLogic>();
}

// The page turns once from camera to photo; the camera goes with its view.
QCoro::Task<> TakePhotoPage::showPhoto(QString path) {
    // The path may be set from code the camera view is still running, so the view is deleted
    // later, from the event loop. The null pointer keeps placeChildren and the destructor away
    // from it.
    cameraView_->deleteLater();
    cameraView_ = nullptr;
    guidePanel_->hide();
    imageScanPage_ = new ImageScanPage(path, recognizers_, this);
    // A child added to a visible parent stays hidden until shown. placeChildren then sizes it and
    // raises the panels above it.
    imageScanPage_->show();
    placeChildren();
    // The page can be closed during the decoding; self is then null and no member may be touched.
    const QPointer<TakePhotoPage> self(this);
    QFuture<QImage> decoding = QtConcurrent::run(decodedPhoto, path);
    QImage photo = co_await std::move(decoding);
    if (!self) co_return;
    photo_ = std::move(photo);
    co_await makeBackdrops();
}

// Made on a worker once per page size; the frosted panels get theirs with it.
QCoro::Task<> TakePhotoPage::makeBackdrops() {
    const QSize page = size();
    if (photo_.isNull() || page.isEmpty() || page == backdropsSize_) co_return;
    // Noted before the wait, so a second call for the same size returns at once. If the page goes
    // from 800 x 600 to 900 x 600 during the blur, the first result no longer matches and is
    // dropped, and the second call's is used.
    backdropsSize_ = page;
    const QPointer<TakePhotoPage> self(this);
    QFuture<PhotoBackdrops> blurring = QtConcurrent::run(photoBackdrops, photo_, page);
    PhotoBackdrops made = co_await std::move(blurring);
    if (!self || backdropsSize_ != page) co_return;
    backdrops_ = std::move(made);
    // The search is recursive, so panels inside the scan page are reached as well as the two made
    // here.
    for (FrostedBackground* panel : findChildren<FrostedBackground*>()) panel->setBackdrop(backdrops_.frosted, this);
    update();
}

void TakePhotoPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (backdrops_.covering.isNull()) return;
    // After a resize the old picture is stretched to the new size until the next one is ready.
    painter.drawImage(rect(), backdrops_.covering);
    painter.fillRect(rect(), backdropShade);
}

void TakePhotoPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
    startDetached(makeBackdrops());
}

void TakePhotoPage::placeChildren() {
    if (cameraView_) cameraView_->setGeometry(rect());
    if (imageScanPage_) imageScanPage_->setGeometry(rect());
    backPanel_->move(16, 16);
    guidePanel_->move((width() - guidePanel_->width()) / 2, 16);
    backPanel_->raise();
    guidePanel_->raise();
}

}  // namespace iw::knowledge_base
