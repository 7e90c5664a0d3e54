/*
 * Shows the scanned photo with its text regions sharp and the rest blurred and darkened, under a
 * loading frame and a button that repeats the recognition. The page registers the controller,
 * decodes the photo for display on a worker and repaints when the text blocks change. The
 * painting, the clip and the blurred copy take their geometry from scale and photoRect, so they
 * stay aligned. A resize places the children again and asks for a new blurred copy.
 */
#include "knowledge_base/module/image_scan/image_scan_page.h"

#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/components/gaussian_blur.h"
#include "knowledge_base/core/utils/image_util.h"
#include "knowledge_base/module/image_scan/inverse_text_region_clip.h"
#include "knowledge_base/module/image_scan/new_entry_from_text.h"
#include "knowledge_base/module/image_scan/ocr_loading_frame.h"
#include "knowledge_base/module/image_scan/text_select_area.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/modal_bottom_sheet.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace iw::knowledge_base {
namespace {

constexpr double regionBlurSigma = 2;
constexpr int recognizeButtonHeight = 36;
constexpr int recognizeButtonBottom = 18;


// Scaling comes before the blur, so sigma counts in shown pixels and the blur looks alike for
// small and large photos. photoRect has already kept the proportions, hence the aspect ratio is
// ignored here.
QImage dullCopy(const QImage& photo, const QSize& size) {
    return gaussianBlurred(photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), regionBlurSigma);
}

}  // namespace

ImageScanPage::ImageScanPage(QString photoPath, ImageScanLogic::RecognizerFactory recognizers, QWidget* parent)
    : QWidget(parent),
      logic_(DependencyRegistry::instance().put(std::make_shared<ImageScanLogic>(std::move(photoPath), std::move(recognizers)))),
      spinner_(new ui::LoadingSpinner(this)),
      loadingFrame_(new OcrLoadingFrame(this)),
      recognizeButton_(new QPushButton(iw::tr(QStringLiteral("digest_recognition_ocr_button")))),
      recognizePanel_(new FrostedBackground(FrostedBackground::pillRadius, recognizeButton_, this)) {
    recognizeButton_->setObjectName(QStringLiteral("recognizeButton"));
    recognizeButton_->setCursor(Qt::PointingHandCursor);
    recognizeButton_->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 66); color: white; border: none;"
                                                   " border-radius: 18px; padding: 0 20px; font-size: 14px; }"));
    recognizeButton_->setFixedHeight(recognizeButtonHeight);
    connect(recognizeButton_, &QPushButton::clicked, this, [this] { logic_->recognizeAgain(); });
    // The blocks only affect the clip built in paintEvent, so a repaint is enough to show them.
    connect(logic_->textBlocks.notifier(), &ui::ObservableNotifier::changed, this, qOverload<>(&QWidget::update));
    connect(&logic_->isRecognizing, &ui::ObservableBool::valueChanged, loadingFrame_, &QWidget::setVisible);
    // The signal reports later changes only, so the present state is applied once by hand.
    loadingFrame_->setVisible(logic_->isRecognizing.value());
    // The controller may outlive the page (the open sheet holds it), so these find the page anew.
    const QPointer<ImageScanPage> self(this);
    logic_->setResultSheetOpener([self] {
        if (self) startDetached(self->openResultSheet());
    });
    logic_->setCreateEntryAction([self](const QString& text) {
        if (self) startDetached(openNewEntryFromText(self, text));
    });
    startDetached(decodePhoto());
}

ImageScanPage::~ImageScanPage() { DependencyRegistry::instance().remove<ImageScanLogic>(); }

double ImageScanPage::scale() const {
    // Without this a missing photo would mean a division by a width of zero.
    if (photo_.isNull()) return 0;
    // The smaller ratio lets the whole photo fit. A 4000 x 3000 photo in an 800 x 800 page gives
    // min(0.2, 0.267) = 0.2, and photoRect then centres 800 x 600 with its top at 100.
    return std::min(static_cast<double>(width()) / photo_.width(), static_cast<double>(height()) / photo_.height());
}

QRectF ImageScanPage::photoRect() const {
    const double s = scale();
    const QSizeF shown(photo_.width() * s, photo_.height() * s);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QCoro::Task<> ImageScanPage::openResultSheet() {
    auto sheet = ui::showModalBottomSheet(this, new TextSelectArea(logic_));
    co_await std::move(sheet);
}

QCoro::Task<> ImageScanPage::decodePhoto() {
    const QPointer<ImageScanPage> self(this);
    QFuture<QImage> decoding = QtConcurrent::run(decodedPhoto, logic_->imagePath());
    QImage photo = co_await std::move(decoding);
    if (!self) co_return;
    photo_ = std::move(photo);
    // Set for a photo that failed to decode as well, so the spinner goes away in both cases.
    // paintEvent then draws nothing.
    photoSettled_ = true;
    spinner_->hide();
    update();
    co_await makeDullCopy();
}

// The blurred copy is made on a worker once per shown size; until it is there the dull part is
// the sharp photo darkened.
QCoro::Task<> ImageScanPage::makeDullCopy() {
    const QSize size = photoRect().size().toSize();
    if (photo_.isNull() || size.isEmpty() || size == dullSize_) co_return;
    // The size is noted before the wait, so another call for the same size returns early instead
    // of starting a second blur.
    dullSize_ = size;
    const QPointer<ImageScanPage> self(this);
    QFuture<QImage> blurring = QtConcurrent::run(dullCopy, photo_, size);
    QImage dull = co_await std::move(blurring);
    // A different size here means a later resize has asked for its own copy. Going from 800 x 600
    // to 400 x 300 during the blur makes the first result useless, and it is dropped.
    if (!self || dullSize_ != size) co_return;
    dull_ = std::move(dull);
    update();
}

void ImageScanPage::paintEvent(QPaintEvent*) {
    if (photo_.isNull()) return;
    QPainter painter(this);
    const QRectF shown = photoRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shown, photo_);
    painter.translate(shown.topLeft());
    // The clip is built from the photo's own top left corner, so the painter has to be moved there
    // first. From here on drawing lands only outside the text regions.
    painter.setClipPath(inverseTextRegionClip(logic_->textBlocks.items(), scale(), shown.size()));
    const QRectF local(QPointF(0, 0), shown.size());
    // After a resize the old copy no longer matches and is left out instead of being stretched.
    // The darkening of 51 in 255, a fifth, is painted either way.
    if (dull_.size() == shown.size().toSize()) painter.drawImage(local, dull_);
    painter.fillRect(local, QColor(0, 0, 0, 51));
}

void ImageScanPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
    startDetached(makeDullCopy());
}

void ImageScanPage::placeChildren() {
    spinner_->setGeometry(QRect(QPoint(0, 0), spinner_->sizeHint()).translated(rect().center() - QPoint(18, 18)));
    loadingFrame_->setGeometry(rect());
    const QSize button(recognizeButton_->sizeHint().width(), recognizeButtonHeight);
    recognizePanel_->setGeometry(QRect(QPoint((width() - button.width()) / 2, height() - recognizeButtonBottom - button.height()), button));
    // The loading frame covers the whole page, so the button's panel is lifted above it.
    recognizePanel_->raise();
}

}  // namespace iw::knowledge_base
