/*
 * Starts one upload per path as soon as the dialog is built, waits until all have ended, and only
 * then decides how to close. Failures are gathered in a shared Uploads record instead of being
 * thrown, so one failing file does not stop the others. Two stacked pages, the progress rows and
 * the refusal text, share the window. Every upload has a cancel token that cancelAll can reach,
 * and code resumed after a wait checks that the dialog still exists and is visible.
 */
#include "assistant/ui/page/direct_transfer/upload_dialog.h"

#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/transfer_provider.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/toast_util.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace iw::assistant::direct_transfer {
namespace {

// The outcome of every upload of the dialog; the first failure decides.
struct Uploads {
    int running = 0;
    std::exception_ptr firstFailure;
};

// All parameters are values, because the coroutine outlives the loop pass that starts it. No
// upload error leaves it, which lets the caller await each task in turn without a try block.
QCoro::Task<> runOne(std::shared_ptr<Uploads> uploads, QString address, QString path, QString token,
                     http::CancelToken cancel, std::function<void(qint64, qint64)> progress) {
    try {
        co_await transfer_provider::socketFileUpload(address, QFileInfo(path).fileName(), path, token, cancel, std::move(progress));
    } catch (...) {
        // First in time, not in path order: if the second file fails before the first, the second
        // file's error is the one shown.
        if (!uploads->firstFailure) uploads->firstFailure = std::current_exception();
    }
    --uploads->running;
}

}  // namespace

UploadDialog::UploadDialog(QStringList paths, DeviceEntity device, QWidget* parent)
    : QDialog(parent), paths_(std::move(paths)), device_(std::move(device)) {
    setObjectName(QStringLiteral("uploadDialog"));
    setMinimumWidth(360);
    pages_ = new QStackedLayout(this);

    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(6);
    for (const QString& path : paths_) {
        auto* name = new QLabel(QFileInfo(path).fileName());
        auto* bar = new QProgressBar;
        // Thousandths of the file, so that progress moves in finer steps than whole percent.
        bar->setRange(0, 1000);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        bars_.insert(path, bar);
        column->addWidget(name);
        column->addWidget(bar);
    }
    pages_->addWidget(rows);

    auto* refusalPage = new QWidget;
    auto* refusalColumn = new QVBoxLayout(refusalPage);
    refusalColumn->setContentsMargins(24, 20, 24, 20);
    auto* title = new QLabel(iw::tr(QStringLiteral("assistant_alert_title_hint")));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    refusalText_ = new QLabel;
    refusalText_->setObjectName(QStringLiteral("refusalText"));
    refusalText_->setWordWrap(true);
    auto* confirm = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_confirm")));
    confirm->setObjectName(QStringLiteral("refusalConfirm"));
    connect(confirm, &QPushButton::clicked, this, [this] { ui::closeDialog(this, false); });
    refusalColumn->addWidget(title);
    refusalColumn->addWidget(refusalText_);
    refusalColumn->addWidget(confirm);
    pages_->addWidget(refusalPage);

    // Must stay last: the uploads begin during this call and use the bars and pages created above.
    startDetached(_upload());
}

UploadDialog::~UploadDialog() { cancelAll(); }

// Runs both on closing and on destruction; the check leaves tokens that are already cancelled
// alone.
void UploadDialog::cancelAll() {
    for (http::CancelToken& token : cancelTokens_) {
        if (!token.isCancelled()) token.cancel();
    }
}

// QDialog's accept and reject both end here, so this one override covers them.
void UploadDialog::done(int result) {
    cancelAll();
    QDialog::done(result);
}

void UploadDialog::showRefusal(const QString& message) {
    refusal_ = message;
    refusalText_->setText(message);
    // Index 1 is the refusal page, because the constructor adds the progress rows first.
    pages_->setCurrentIndex(1);
}

QCoro::Task<> UploadDialog::_upload() {
    QPointer<UploadDialog> self(this);
    auto uploads = std::make_shared<Uploads>();
    // Address and token are copied before the first wait, after which the dialog and device_ may
    // be gone.
    const QString address = device_.address.value_or(QString());
    const QString token = device_.token.value_or(QString());
    std::vector<QCoro::Task<>> running;
    for (const QString& path : paths_) {
        http::CancelToken cancel;
        // This copy is the one cancelAll uses to reach the upload.
        cancelTokens_.push_back(cancel);
        ++uploads->running;
        running.push_back(runOne(uploads, address, path, token, cancel, [self, path](qint64 sent, qint64 total) {
            if (!self || !self->isVisible()) return;
            // 512 of 2048 bytes gives 0.25 and a bar value of 250. A total of 0 counts as
            // complete, which avoids dividing by zero.
            self->progress_[path] = total > 0 ? double(sent) / double(total) : 1.0;
            self->bars_.value(path)->setValue(static_cast<int>(self->progress_[path] * 1000));
        }));
    }
    // QCoro tasks start when created, so the files are already being sent side by side and this
    // loop only collects them: uploads of 3 s and 1 s take about 3 s together, not 4.
    for (QCoro::Task<>& task : running) co_await std::move(task);

    if (!uploads->firstFailure) {
        if (!self || !self->isVisible()) co_return;
        const QString message = iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"),
                                           {iw::tr(QStringLiteral("assistant_lan_transfer_btn_send_file"))});
        ui::closeDialog(this, true);
        ui::toast_util::showSuccess(message);
        co_return;
    }
    try {
        // Thrown again only to sort it by type. The handler for a refusal by the tablet must stand
        // before the catch-all, which would otherwise swallow it.
        std::rethrow_exception(uploads->firstFailure);
    } catch (const UploadFileException& refused) {
        if (self && self->isVisible()) showRefusal(refused.message());
    } catch (...) {
        ALog(QStringLiteral("upload failed ") + errorText(std::current_exception()), ALogMode::error);
        // Closes with an empty result, which the opener treats like false: the selection is kept.
        if (self && self->isVisible()) ui::closeDialog(this, std::nullopt);
        if (self) ui::toast_util::showError(iw::tr(QStringLiteral("assistant_lan_transfer_error_code_500")));
    }
}

}  // namespace iw::assistant::direct_transfer
