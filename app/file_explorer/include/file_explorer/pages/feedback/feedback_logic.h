#pragma once
// The feedback page's controller, registered while "/feedback" is open: the contact and the
// text, up to four attached files and whether the log folder goes along. Submitting packs the
// attachments with "feedback.txt" into the "4" zip and the log folder into the "3" zip (each
// on a worker of its own), uploads them one after the other through the log-upload protocol
// and posts the message naming the "4" zip. Every zip's folder is removed after its upload,
// after a failed submission and on close. UI thread.

#include "http_client/cancel_token.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace iw::file_explorer {

class FeedbackLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    // Asks the user for files; an empty list when cancelled.
    using FilePicker = std::function<QCoro::Task<QStringList>(QWidget* parent)>;
    static constexpr int kMaxAttachments = 4;
    static constexpr qint64 kMaxAttachmentBytes = 200LL * 1024 * 1024;

    explicit FeedbackLogic(FilePicker picker = {});
    ~FeedbackLogic() override;

    ui::ObservableBool includeLogs{true};
    ui::ObservableValue<QString> contactController;
    ui::ObservableValue<QString> contentController;
    ui::ObservableValue<QStringList> attachments;
    QString logPath;
    QString feedbackId = QStringLiteral("feedback_user");
    http::CancelToken cancelToken;
    ui::ObservableBool uploading;

    void onReady() override;
    void onClose() override;

    // The sender's id and the contact field, from the client id, the settings and the user.
    QCoro::Task<> getUserInfo();
    // The Submit action: checks the fields, packs, uploads and posts; toasts the outcome and
    // leaves the page on success.
    QCoro::Task<> uploadLogs();
    // Picks files and adds them (_addAttachmentsFromPaths).
    QCoro::Task<> _onAddAttachmentTap(QWidget* parent);
    // The union with the current attachments, existing regular files only, at most four;
    // nothing added when their sizes add up to more than 200 MiB.
    void _addAttachmentsFromPaths(const QStringList& paths);
    void removeAttachment(const QString& path);

    static QString getLogPath();
    static QString getZipCache();
    // The operating system's version text, at most 48 characters.
    static QString deviceInfo();
    // "ja", "zh-cn", "zh-tw" or "en", from the interface locale.
    static QString language();

signals:
    // A successful submission: the page leaves.
    void finished();

private:
    QCoro::Task<> submit(QString contact, QString text);
    QCoro::Task<QString> _zipFile(QStringList files, QString text, QString folder, QString prefix);
    QCoro::Task<> _uploadFiles(QStringList zipPaths);
    QCoro::Task<> _sendInfoToEmail(QString contact, QString text, QString zipName);
    void _createFeedbackCacheFile(const QString& path, const QString& contact, const QString& text);
    void showFailure(std::exception_ptr error);

    FilePicker picker_;
    QStringList zipsMade_;  // zips whose folders are still there
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Puts the page's controller into the registry for the route's life.
void feedbackBinding();

}  // namespace iw::file_explorer
