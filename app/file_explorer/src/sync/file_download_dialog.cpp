#include "file_explorer/download_util.h"

#include "core/iw_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/loading_spinner.h"
#include "new_sync/sync_manager.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace iw::file_explorer {

FileDownloadDialog::FileDownloadDialog(QString cloudPath, QWidget* parent)
    : QDialog(parent), cloudPath_(std::move(cloudPath)), text_(new QLabel(this)), spinner_(new ui::LoadingSpinner(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    layout->addWidget(spinner_, 0, Qt::AlignHCenter);
    layout->addWidget(text_, 0, Qt::AlignHCenter);
    showProgress(0);
}

FileDownloadDialog::~FileDownloadDialog() {
    // Closed by success or dismissed: the download ends either way (a second call finds nothing).
    token_.cancel();
    file_sync::SyncManager::instance()->cancelFirstSync();
}

QString FileDownloadDialog::text() const { return text_->text(); }

void FileDownloadDialog::showProgress(double fraction) {
    progress_ = fraction;
    text_->setText(QString::number(std::lround(progress_ * 100)) + u'%');
}

QCoro::Task<> FileDownloadDialog::download() {
    QPointer<FileDownloadDialog> self(this);
    const FileEntity entry = FileEntity::fromUri(inkwardenFile(cloudPath_));
    try {
        QCoro::Task<FileEntity> bringing = DownloadUtil::syncFile(entry, token_, [self](qint64 received, qint64 total) {
            if (self && total > 0) self->showProgress(double(received) / double(total));
        });
        const FileEntity local = co_await std::move(bringing);
        if (!self) co_return;
        showProgress(1);
        result_ = local.uri();
        ui::closeDialog(this, true);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self) co_return;
        ALog(QStringLiteral("file download error ") + errorText(error) + u',' + errorTrace(error).join(u'\n'), ALogMode::error);
        failed_ = true;
        spinner_->hide();
        text_->setText(iw::trArgs(QStringLiteral("file_explorer_download_fail"), {downloadErrorText(error)}));
    }
}

QCoro::Task<std::optional<QUrl>> FileDownloadDialog::show(QWidget* parent, QString cloudPath) {
    auto* dialog = new FileDownloadDialog(std::move(cloudPath));
    auto result = std::make_shared<std::optional<QUrl>>();
    connect(dialog, &QDialog::finished, dialog, [dialog, result] { *result = dialog->result(); });
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(parent, dialog, ui::Dismissible::Yes);
    startDetached(dialog->download());
    co_await std::move(showing);
    co_return *result;
}

}  // namespace iw::file_explorer
