/*
 * Shows the preview picture of a .vsk file under a title bar. The constructor builds the widgets
 * and starts a detached read through onDisk; the result comes back to showPreview, which shows
 * either the picture or an error text.
 */
#include "file_explorer/vsk_view_page.h"

#include "cross_file/disk_job.h"
#include "pages/page_bar.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"

#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

constexpr int kErrorMargin = 18;

// The parameters are taken by value because the coroutine outlives the constructor call that
// starts it.
QCoro::Task<> load(QPointer<VskViewPage> page, QString path, std::function<void(const std::optional<QByteArray>&)> apply) {
    QCoro::Task<std::optional<QByteArray>> reading = onDisk([path] { return readVskThumbnail(path); });
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    // apply holds a bare pointer to the page, so it may run only while the page still exists.
    if (page) apply(bytes);
}

}  // namespace

VskViewPage::VskViewPage(QString path, QWidget* parent)
    : QWidget(parent), body_(new QLabel(this)) {
    auto* bar = new PageBar(QFileInfo(path).completeBaseName(), this);
    title_ = bar->title();
    setObjectName(QStringLiteral("vskViewPage"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    body_->setAlignment(Qt::AlignCenter);
    layout->addWidget(body_, 1);
    startDetached(load(this, path, [this](const std::optional<QByteArray>& bytes) { showPreview(bytes); }));
}

// Missing bytes and bytes that do not decode show the same text, but only the second case is
// logged.
void VskViewPage::showPreview(const std::optional<QByteArray>& bytes) {
    QPixmap picture;
    if (bytes && picture.loadFromData(*bytes)) {
        body_->setContentsMargins(0, 0, 0, 0);
        body_->setPixmap(picture);
    } else {
        if (bytes) printToStdout(QStringLiteral("load Image error: the bytes are not a picture"));
        body_->setContentsMargins(kErrorMargin, kErrorMargin, kErrorMargin, kErrorMargin);
        body_->setText(QStringLiteral("load Image error"));
    }
    // Set before the signal, so a slot that asks for the state already sees it. Both are reached
    // after a failure too.
    loaded_ = true;
    emit previewLoaded();
}

}  // namespace iw::file_explorer
