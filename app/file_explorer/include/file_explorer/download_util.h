#pragma once
// Bringing a cloud-only file into the sync folder through the sync manager's first download,
// with progress and cancel. A document the PDF engine opens brings its ".mark" companion first
// (renamed in the cloud to the document's letter case when it differs only in case), so the
// companion fills the first half of the progress and the document the second. A file whose
// local copy exists downloads nothing. FileDownloadDialog shows the progress and closes with
// the local file's URI; dismissing it cancels the download. UI thread only.

#include "file_explorer/file_entity.h"

#include "http_client/cancel_token.h"
#include "new_sync/task/i_file_sync_listener.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace iw::file_explorer {

// Logs every report of a sync task and passes each operation's progress to the callback.
class FileSyncListener : public file_sync::IFileSyncListener {
public:
    using Callback = std::function<void(const file_sync::FileOperation& operation, qint64 progress, qint64 total)>;
    explicit FileSyncListener(Callback callback) : callback_(std::move(callback)) {}

    void onScanFiles(int) override {}
    void onAddTasks(int) override {}
    void onTaskCompleted() override {}
    void onSynced(const QString& path) override;
    void onSkipped(file_sync::ErrorCode code, const std::optional<QString>& path) override;
    void onOperation(const file_sync::FileOperation& operation, qint64 progress, qint64 total) override;
    void onOperationComplete(const file_sync::FileOperation& operation) override;

private:
    Callback callback_;
};

struct DownloadUtil {
    using Progress = std::function<void(qint64 received, qint64 total)>;
    // The cloud file's local copy, downloaded first when it is missing. Cancelling the token
    // cancels the first download; the call then fails with the HTTP client's cancel error. A
    // download that leaves no file fails with "file_explorer_download_file_not_exists".
    static QCoro::Task<FileEntity> syncFile(FileEntity cloudFile, http::CancelToken token, Progress onReceiveProgress = {});
};

// The text the download dialog shows for a failure ("file_explorer_download_file_not_exists"
// when the failure has none, as a cancel).
QString downloadErrorText(const std::exception_ptr& error);

class FileDownloadDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog of the cloud path ("Document\Book.pdf").
    explicit FileDownloadDialog(QString cloudPath, QWidget* parent = nullptr);
    ~FileDownloadDialog() override;

    // Shows the dialog over the parent, then starts the download (one that ends at once must find
    // the dialog open to close it), until it closes: the local file's URI, or none when it was
    // dismissed.
    static QCoro::Task<std::optional<QUrl>> show(QWidget* parent, QString cloudPath);

    // The shown text: "<n>%", or the failure.
    QString text() const;
    bool failed() const { return failed_; }
    const std::optional<QUrl>& result() const { return result_; }

private:
    QCoro::Task<> download();
    void showProgress(double fraction);

    QString cloudPath_;
    http::CancelToken token_;
    QLabel* text_;
    QWidget* spinner_;
    double progress_ = 0;
    bool failed_ = false;
    std::optional<QUrl> result_;
};

}  // namespace iw::file_explorer
