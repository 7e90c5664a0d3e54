#include "file_explorer/vsk_view_page.h"

#include "cross_file/disk_job.h"

#include "lib_base/console.h"
#include "lib_base/guarded_context.h"

#include <QFileInfo>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

constexpr int kErrorMargin = 18;
constexpr int kBarHeight = 56;

QCoro::Task<> load(QPointer<VskViewPage> page, QString path, std::function<void(const std::optional<QByteArray>&)> apply) {
    QCoro::Task<std::optional<QByteArray>> reading = onDisk([path] { return readVskThumbnail(path); });
    const std::optional<QByteArray> bytes = co_await std::move(reading);
    if (page) apply(bytes);
}

}  // namespace

VskViewPage::VskViewPage(QString path, QWidget* parent)
    : QWidget(parent), title_(new QLabel(QFileInfo(path).completeBaseName(), this)), body_(new QLabel(this)) {
    setObjectName(QStringLiteral("vskViewPage"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_->setFixedHeight(kBarHeight);
    title_->setContentsMargins(16, 0, 16, 0);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    title_->setFont(bold);
    layout->addWidget(title_);
    body_->setAlignment(Qt::AlignCenter);
    layout->addWidget(body_, 1);
    startDetached(load(this, path, [this](const std::optional<QByteArray>& bytes) { showPreview(bytes); }));
}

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
    loaded_ = true;
    emit previewLoaded();
}

}  // namespace iw::file_explorer
