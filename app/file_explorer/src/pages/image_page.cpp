/*
 * Shows one image file under a title bar, with zoom by wheel and pan by drag. ImagePage starts the
 * read in its constructor and hands the decoded picture to ImageView, which paints nothing until
 * then. The view stores just a zoom factor and an offset from its centre; each paint works out the
 * picture's rectangle from them and the widget's current size.
 */
#include "file_explorer/image_page.h"

#include "page_bar.h"

#include "cross_file/disk_job.h"
#include "file_explorer/file_names.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace iw::file_explorer {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(QImage image) {
    image_ = std::move(image);
    scale_ = 1.0;
    offset_ = {};
    update();
}

QRectF ImageView::shownRect() const {
    if (image_.isNull()) return {};
    const QRectF inner = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    QSizeF base = image_.size();
    // Only a picture larger than the inset area is shrunk, so scale_ 1 means fitted or natural
    // size: 1600x600 in an 800x600 area becomes 800x300, while 200x100 stays as it is.
    if (base.width() > inner.width() || base.height() > inner.height()) base.scale(inner.size(), Qt::KeepAspectRatio);
    const QSizeF shown = base * scale_;
    return QRectF(inner.center() + offset_ - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void ImageView::zoomBy(double factor, QPointF about) {
    const double next = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    const QPointF centre = QRectF(rect()).center() + offset_;
    // The point under the pointer stays where it is.
    offset_ = about - (about - centre) * (next / scale_) - QRectF(rect()).center();
    // Set after offset_, whose formula needs the old scale. With centre 400, pointer 500 and scale
    // going from 1 to 2, offset_ becomes 500 - 200 - 400 = -100.
    scale_ = next;
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(shownRect(), image_);
}

void ImageView::wheelEvent(QWheelEvent* event) {
    // A wheel step of 120 gives a factor of about 1.2, and -120 undoes it.
    zoomBy(std::pow(1.0015, event->angleDelta().y()), event->position());
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent* event) { lastDrag_ = event->position(); }

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    offset_ += event->position() - lastDrag_;
    lastDrag_ = event->position();
    update();
}

ImagePage::ImagePage(QString path, QWidget* parent)
    : QWidget(parent),
      path_(std::move(path)),
      bar_(new PageBar(splitExtension(QFileInfo(path_).fileName()).first, this)),
      view_(new ImageView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(view_, 1);
    startDetached(load());
}

QCoro::Task<> ImagePage::load() {
    // The page may be deleted during the read, so it is watched here and checked before a member
    // is touched again.
    QPointer<ImagePage> self(this);
    const QString path = path_;
    QCoro::Task<std::pair<QImage, QString>> reading = onDisk([path] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        return std::make_pair(image, image.isNull() ? reader.errorString() : QString());
    });
    auto [image, error] = co_await std::move(reading);
    if (!self) co_return;
    loading_ = false;
    if (image.isNull()) {
        printToStdout(QStringLiteral("image load error ") + error);
        co_return;
    }
    view_->setImage(std::move(image));
}

}  // namespace iw::file_explorer
