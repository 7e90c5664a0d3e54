/*
 * Shows a page that says the file cannot be displayed, with a button in its bar that passes the
 * file to file_opener. The page does not read the file itself.
 */
#include "file_explorer/file_reader_page.h"

#include "pages/page_bar.h"

#include "file_opener/file_opener.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"

#include <QIcon>
#include <QVBoxLayout>

#include <exception>

namespace iw::file_explorer {
namespace {

constexpr int kShareIconSize = 20;

// Takes the path by value, so the opening can finish after the page is gone.
QCoro::Task<> share(QString path) {
    // Stays false after an exception and after any result but done, so both end in the same toast.
    bool shown = false;
    try {
        QCoro::Task<file_opener::OpenResult> opening = file_opener::fileOpener().open(path);
        const file_opener::OpenResult result = co_await std::move(opening);
        shown = result.type == file_opener::ResultType::done;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("FileReaderPage share error ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    if (!shown) ui::toast_util::showToast(iw::tr(QStringLiteral("file_explorer_hint_unsupport")));
}

}  // namespace

FileReaderPage::FileReaderPage(QString path, QWidget* parent)
    : QWidget(parent), path_(std::move(path)), share_(new QPushButton(this)), body_(new QLabel(this)) {
    setObjectName(QStringLiteral("fileReaderPage"));
    // Without this the widget would not paint the white window colour set below.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new PageBar(QString(), this);
    share_->setObjectName(QStringLiteral("shareAction"));
    share_->setIcon(QIcon(QStringLiteral(":/file_explorer/assets/images/ic_upload.svg")));
    share_->setIconSize(QSize(kShareIconSize, kShareIconSize));
    share_->setFlat(true);
    bar->addAction(share_);
    layout->addWidget(bar);
    body_->setAlignment(Qt::AlignCenter);
    body_->setText(iw::tr(QStringLiteral("file_explorer_hint_unsupport")));
    // The stretch gives the text all the height under the bar, so it is centred there.
    layout->addWidget(body_, 1);
    connect(share_, &QPushButton::clicked, this, [this] { startDetached(share(path_)); });
}

}  // namespace iw::file_explorer
