/*
 * Carries a feedback submission from the form's values to the server. uploadLogs checks the
 * contact and the text, then submit packs the text with the attachments into one zip and, if
 * wanted, the log folder into a second, uploads them in turn and last posts a message naming the
 * first. Any step may throw; uploadLogs turns the exception into one log line and one toast.
 * zipsMade_ lists the zips still on disk, so that a failure or onClose can delete them. onClose
 * clears the shared flag alive_, which getUserInfo, uploadLogs and _onAddAttachmentTap copy before
 * a wait and test after it.
 */
#include "file_explorer/pages/feedback/feedback_logic.h"

#include "assistant/common/file_utils.h"
#include "assistant/common/string_utils.h"
#include "assistant/model/net/net_exception.h"
#include "assistant/model/net/rest_client.h"
#include "assistant/service/service_helper.h"
#include "core/app_paths.h"
#include "core/copy_of.h"
#include "core/iw_error.h"
#include "file_explorer/pages/feedback/feedback_util.h"
#include "file_explorer/pages/feedback/zip_task.h"
#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/net_error_helper.h"
#include "lib_base/server_addresses.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_overlay.h"
#include "lib_base/ui/simple_easy_float.h"
#include "lib_base/ui/toast_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <qcoro/qcorofuture.h>

#include <filesystem>
#include <fstream>

namespace iw::file_explorer {
namespace {

using assistant::NetClient;
using assistant::NetException;

// The dialog blocks in its own event loop, so this task finishes without suspending; a cancelled
// dialog gives an empty list.
QCoro::Task<QStringList> systemPicker(QWidget* parent) { co_return QFileDialog::getOpenFileNames(parent); }

std::shared_ptr<SettingsService> settings() { return DependencyRegistry::instance().find<SettingsService>(); }

// A detail of "disk full" is appended after a comma; without a detail the general text stands
// alone.
QString failedText(const QString& detail = {}) {
    const QString failed = iw::tr(QStringLiteral("assistant_feedback_upload_failed"));
    return detail.isEmpty() ? failed : failed + QLatin1Char(',') + detail;
}

// Makes the folder with its parents; a file-system error throws.
QString madeFolder(const QString& path) {
    // Folders that exist already are no error here, so each submission can call this again.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString());
    return path;
}

}  // namespace

// An empty picker falls back to the system dialog; the condition is evaluated before the move, so
// it still sees the argument intact.
FeedbackLogic::FeedbackLogic(FilePicker picker) : picker_(picker ? std::move(picker) : FilePicker(systemPicker)) {}

FeedbackLogic::~FeedbackLogic() = default;

void FeedbackLogic::onReady() { startDetached(getUserInfo()); }

// The flag falls before the cancel, so a coroutine woken by it already finds the page closed.
void FeedbackLogic::onClose() {
    *alive_ = false;
    // The member holds the token of the latest request, since _uploadFiles and _sendInfoToEmail
    // put a new one here before they send.
    cancelToken.cancel();
    for (const QString& zip : std::as_const(zipsMade_)) feedback::removeZipCache(zip);
    zipsMade_.clear();
    // This folder holds the feedback.txt of submit. The zips lie in temporary folders of their
    // own, which is why the loop above deletes them one by one.
    QDir(getZipCache()).removeRecursively();
    assistant::clearPickerFile();
}

// Fills the contact from the first source that has one: the saved address, the stored user record,
// then the server's answer. feedbackId comes from the client id and is replaced by the user id
// when someone is logged in.
QCoro::Task<> FeedbackLogic::getUserInfo() {
    DependencyRegistry& registry = DependencyRegistry::instance();
    // A shell without its stores (a page opened on its own) keeps the defaults.
    if (!registry.isRegistered<LinkDeviceStorage>() || !registry.isRegistered<SettingsService>()) co_return;
    const QString clientId = registry.find<LinkDeviceStorage>()->_getClientId();
    // A 36-character id grouped 8-4-4-4-12 loses its first two groups with their hyphens, 14
    // characters, and then the two hyphens left, which makes 20. An id of 20 characters or fewer
    // leaves feedbackId unchanged.
    if (clientId.size() > 20) feedbackId = clientId.mid(14).remove(QLatin1Char('-'));
    const QString saved = settings()->feedbackContact().value_or(QString());
    if (!saved.isEmpty()) contactController.setValue(saved);
    if (!assistant::service_helper::isLogin()) co_return;
    const std::optional<assistant::UserInfoEntity> user = assistant::service_helper::userInfo();
    if (saved.isEmpty()) contactController.setValue(user ? user->email.value_or(QString()) : QString());
    if (user && user->userId) feedbackId = QString::number(*user->userId);
    // The query below serves only to fill in the contact, so a saved address makes it needless.
    if (!saved.isEmpty()) co_return;
    const std::shared_ptr<bool> alive = alive_;
    try {
        auto querying = NetClient::_getInstance().client.queryUser();
        const assistant::BaseHttpResponse<assistant::UserInfoEntity> answer = co_await std::move(querying);
        if (*alive && answer.success == true)
            contactController.setValue(answer.data ? answer.data->email.value_or(QString()) : QString());
    } catch (...) {
        // The record's address stays; the user may type another one.
    }
}

// Both input checks come before any state changes, so a refused form leaves nothing to undo. The
// object must outlive this task, because members are written after the wait; the page ensures that
// with runKept.
QCoro::Task<> FeedbackLogic::uploadLogs() {
    const QString contact = contactController.value().trimmed();
    if (!assistant::isEmail(contact)) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_error_0106")));
        co_return;
    }
    const QString text = contentController.value().trimmed();
    if (text.isEmpty()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_feedback_feedback_hint")));
        co_return;
    }
    const QString status = iw::tr(QStringLiteral("assistant_feedback_uploading"));
    // A second submit during a running one only brings the overlay back; the first goes on
    // undisturbed.
    if (uploading.value()) {
        ui::LoadingIndicator::instance().show(status);
        co_return;
    }
    // Saved before the upload, so the address is kept for getUserInfo even when the submission
    // fails.
    settings()->setFeedbackContact(contact);
    ui::LoadingIndicator::instance().show(status);
    uploading.setValue(true);
    const std::shared_ptr<bool> alive = alive_;
    // The exception is kept rather than handled in the catch, so that the overlay and the
    // uploading flag are reset first on success and failure alike.
    std::exception_ptr failure;
    try {
        auto submitting = submit(contact, text);
        co_await std::move(submitting);
    } catch (...) {
        failure = std::current_exception();
    }
    ui::LoadingIndicator::instance().dismiss();
    uploading.setValue(false);
    if (failure) {
        // The zips not uploaded yet go too: nothing of a submission outlives it.
        for (const QString& zip : std::as_const(zipsMade_)) feedback::removeZipCache(zip);
        zipsMade_.clear();
        ALog(QStringLiteral("feedback error: ") + errorText(failure) + QLatin1Char(' ') + errorTrace(failure).join(QLatin1Char('\n')));
        // After onClose a failure is only logged, without a toast.
        if (*alive) showFailure(failure);
        co_return;
    }
    // A closed page gets neither the toast nor the signal that would close it again.
    if (!*alive) co_return;
    ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_feedback_upload_success")));
    emit finished();
}

// The order matters: the message goes out last, so the zip it names has been uploaded by then. The
// parameters are taken by value because they must survive the waits.
QCoro::Task<> FeedbackLogic::submit(QString contact, QString text) {
    logPath = madeFolder(getLogPath());
    const QString textPath = madeFolder(getZipCache()) + QStringLiteral("/feedback.txt");
    _createFeedbackCacheFile(textPath, contact, text);
    // The prefix becomes the start of the zip's file name: "4" for the text and attachments, "3"
    // for the logs below.
    auto packing = _zipFile(attachments.value(), textPath, QString(), QStringLiteral("4"));
    const QString feedbackZip = co_await std::move(packing);
    QStringList zips{feedbackZip};
    if (includeLogs.value()) {
        // The logs need a zip of their own, because packing a folder ignores files and text.
        auto packingLogs = _zipFile({}, QString(), logPath, QStringLiteral("3"));
        zips << co_await std::move(packingLogs);
    }
    auto uploadingZips = _uploadFiles(zips);
    co_await std::move(uploadingZips);
    // _uploadFiles has deleted the zip by now; only its name is taken from the path here.
    auto sending = _sendInfoToEmail(contact, text, QFileInfo(feedbackZip).fileName());
    co_await std::move(sending);
}

// The packing runs on a worker thread while this coroutine waits; a missing result becomes an
// exception that names the prefix.
QCoro::Task<QString> FeedbackLogic::_zipFile(QStringList files, QString text, QString folder, QString prefix) {
    QFuture<std::optional<QString>> packing = feedback::zipIsolateEntry({files, text, folder, prefix, feedbackId});
    const std::optional<QString> zip = co_await std::move(packing);
    if (!zip) throw IwError(QStringLiteral("feedback zip ") + prefix + QStringLiteral(" was not made"));
    // Noted as soon as it exists, so that a later step that throws still gets it deleted.
    zipsMade_ << *zip;
    co_return copyOf(*zip);
}

// Sends the zips one at a time and deletes each after its upload. An exception stops the loop and
// leaves the failed zip and those after it in zipsMade_ for the caller to remove.
QCoro::Task<> FeedbackLogic::_uploadFiles(QStringList zipPaths) {
    const QString firmwareVersion = QStringLiteral("windows") + deviceInfo() + QCoreApplication::applicationVersion();
    for (const QString& zip : zipPaths) {
        // Stored in the member as well as passed on, so that onClose can reach the transfer in
        // progress.
        cancelToken = http::CancelToken();
        auto sending = feedback_util::uploadFileWithNormal(QFileInfo(zip).fileName(), zip, firmwareVersion, feedbackId, cancelToken);
        co_await std::move(sending);
        feedback::removeZipCache(zip);
        zipsMade_.removeAll(zip);
    }
}

QCoro::Task<> FeedbackLogic::_sendInfoToEmail(QString contact, QString text, QString zipName) {
    assistant::SendFeedbackInfoRequest request;
    request.email = contact;
    request.equipmentNo = QStringLiteral("w") + feedbackId;
    request.language = language();
    request.logId = zipName;
    request.message = text;
    request.source = QStringLiteral("2");
    request.type = QStringLiteral("2");
    cancelToken = http::CancelToken();
    auto posting = NetClient::_getInstance().client.contactEmail(F::publicBaseUrl(), request, cancelToken);
    const assistant::BaseHttpResponse<> answer = co_await std::move(posting);
    // Anything but an explicit true counts as failure; showFailure later shows the message carried
    // here.
    if (answer.success != true) throw NetException(answer.errorCode, answer.errorMsg);
}

// Writes two labelled parts, "email:" and "comment:", as UTF-8 and replaces the text of an earlier
// submission.
void FeedbackLogic::_createFeedbackCacheFile(const QString& path, const QString& contact, const QString& text) {
    std::ofstream file(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    file << (QStringLiteral("email:") + contact + QStringLiteral("\ncomment:") + text + QLatin1Char('\n')).toStdString();
    file.close();
    // A failed open, write or final flush all leave the stream in a failed state, so this one
    // check after the close covers them.
    if (!file) throw IwError(QStringLiteral("Failed to write ") + path);
}

// Rethrows the stored exception just to sort it by type, and shows at most one toast.
void FeedbackLogic::showFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const http::HttpError& failure) {
        // A cancelled request was ended on purpose and shows nothing.
        if (failure.kind() != http::HttpErrorKind::cancel) ui::toast_util::showError(NetErrorHelper::getNetErrorMessage(failure));
    } catch (const std::filesystem::filesystem_error& failure) {
        ui::toast_util::showError(failedText(failure.code() == std::errc::no_such_file_or_directory
                                                 ? iw::tr(QStringLiteral("file_explorer_file_error_path_not_exist"))
                                                 : QString::fromLocal8Bit(failure.what())));
    } catch (const NetException& failure) {
        ui::toast_util::showError(failedText(failure.getMessage()));
    } catch (...) {
        // Other errors show the general text alone; their details are in the line uploadLogs
        // wrote.
        ui::toast_util::showError(failedText());
    }
}

QCoro::Task<> FeedbackLogic::_onAddAttachmentTap(QWidget* parent) {
    const std::shared_ptr<bool> alive = alive_;
    auto picking = picker_(parent);
    const QStringList picked = co_await std::move(picking);
    if (*alive && !picked.isEmpty()) _addAttachmentsFromPaths(picked);
    // Reached after an empty pick and on a closed page too, so the float does not stay up.
    auto dismissing = ui::SimpleEasyFloat::instance().dismissFloatWidget();
    co_await std::move(dismissing);
}

// Joins the new paths to the present ones, dropping repeats and whatever is not an existing file.
// Present ones come first, so the cut to kMaxAttachments drops the latest picks.
void FeedbackLogic::_addAttachmentsFromPaths(const QStringList& paths) {
    QStringList kept;
    qint64 total = 0;
    for (const QString& path : attachments.value() + paths) {
        const QFileInfo info(path);
        if (kept.contains(path) || !info.isFile()) continue;
        kept << path;
        total += info.size();
    }
    // The total includes files past kMaxAttachments, and exceeding it refuses the whole pick:
    // attachments stays as it was.
    if (total > kMaxAttachmentBytes) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("assistant_feedback_upload_files_limit")));
        return;
    }
    attachments.setValue(kept.mid(0, kMaxAttachments));
}

void FeedbackLogic::removeAttachment(const QString& path) {
    QStringList left = attachments.value();
    left.removeAll(path);
    attachments.setValue(left);
}

QString FeedbackLogic::getLogPath() { return logDir(); }

QString FeedbackLogic::getZipCache() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/zip_temp");
}

QString FeedbackLogic::deviceInfo() { return QSysInfo::prettyProductName().left(48); }

// Chinese splits by territory or script: zh_CN and simplified zh_SG give "zh-cn", zh_TW and
// traditional zh_HK give "zh-tw". Languages other than Japanese and Chinese fall back to "en".
QString FeedbackLogic::language() {
    const QLocale locale = interfaceLocale();
    if (locale.language() == QLocale::Japanese) return QStringLiteral("ja");
    if (locale.language() == QLocale::Chinese)
        return locale.territory() == QLocale::China || locale.script() == QLocale::SimplifiedHanScript ? QStringLiteral("zh-cn")
                                                                                                      : QStringLiteral("zh-tw");
    return QStringLiteral("en");
}

// FeedbackPage looks the controller up in its constructor, so this binding has to come before the
// page is made.
void feedbackBinding() {
    DependencyRegistry::instance().lazyPut<FeedbackLogic>([] { return std::make_shared<FeedbackLogic>(); });
}

}  // namespace iw::file_explorer
