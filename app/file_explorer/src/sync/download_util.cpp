/*
 * Downloads a cloud file to its local path, together with its ".mark" companion where there is
 * one, and turns a failed download into text for the user. DownloadUtil::syncFile drives the work:
 * it ties the cancel token to the SyncManager, fetches the companion first and then the document,
 * and merges both into one progress figure. SyncManager reports through FileSyncListener, which
 * logs the events and passes progress on.
 */
#include "file_explorer/download_util.h"

#include "file_explorer/file_errors.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_texts.h"

#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/sync_manager.h"
#include "new_sync/utils/sync_errors.h"

#include <QDir>
#include <QFileInfo>

namespace iw::file_explorer {
namespace {

// Cancelling leaves as an HttpError of kind cancel, the form downloadErrorText recognises.
void throwIfCancelled(const http::CancelToken& token) {
    if (token.isCancelled()) throw http::HttpError(http::HttpErrorKind::cancel, http::HttpRequest{}, token.reason());
}

QCoro::Task<FileEntity> toLocalFile(FileEntity entry, http::CancelToken token, DownloadUtil::Progress onProgress) {
    const QString local = entry.getLocalFile();
    ALog(QStringLiteral("toLocalFile ") + entry.toString() + QStringLiteral("   ") + local);
    throwIfCancelled(token);
    // A file already on disk is returned as it is, without a sync and without a progress call.
    if (QFileInfo(local).isFile()) co_return SFile::fromPath(local);
    QDir().mkpath(QFileInfo(local).path());
    throwIfCancelled(token);
    auto listener = std::make_shared<FileSyncListener>(
        [onProgress](const file_sync::FileOperation& operation, qint64 progress, qint64 total) {
            // Without a known size there is no ratio to report, so such calls are dropped.
            if (total <= 0) return;
            ALog(QStringLiteral("onOperationCall ") + operation.path() + u' ' + QString::number(progress) + u' ' +
                 QString::number(total));
            if (onProgress) onProgress(progress, total);
        });
    QCoro::Task<> downloading = file_sync::SyncManager::instance()->startFirstSync(entry.path(), listener);
    co_await std::move(downloading);
    // The token is checked again after the wait, so a sync that ended through cancelling is
    // reported as a cancel and not as a missing file.
    throwIfCancelled(token);
    // The end of the sync alone is not taken as success; the file must really be there.
    if (!QFileInfo(local).isFile()) throw FileException(iw::tr(QStringLiteral("file_explorer_download_file_not_exists")), local);
    co_return SFile::fromPath(local);
}

// The companion in the cloud takes the document's letter case ("Book.PDF.MARK" beside
// "Book.pdf" becomes "Book.pdf.mark") before it comes down.
QCoro::Task<> matchCompanionCase(FileEntity companion) {
    try {
        // A parent that is not a cloud entity is replaced by a cloud directory with the same path,
        // so the listing comes from the cloud.
        QCoro::Task<std::vector<FileEntity>> listing = companion.parent().isCloud()
                                                            ? companion.parent().list()
                                                            : FileEntity(EntityKind::cloudDirectory, companion.parentPath()).list();
        const std::vector<FileEntity> entries = co_await std::move(listing);
        for (const FileEntity& entry : entries) {
            // Paths are compared in lower case to find the companion whatever its spelling. The
            // first match settles it, and it is renamed only if the spelling differs.
            if (entry.path().toLower() != companion.path().toLower()) continue;
            if (entry.path() != companion.path()) {
                QCoro::Task<FileEntity> renaming = entry.rename(companion.path());
                co_await std::move(renaming);
            }
            break;
        }
    } catch (const std::exception& error) {
        // A failure here is only logged, so the download still goes on.
        ALog(QStringLiteral("Failed to handle case-sensitive file path: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace

void FileSyncListener::onSynced(const QString& path) {
    ALog(QStringLiteral("FileSyncListener onSynced: path=") + path + QStringLiteral(", status=synced"));
}

void FileSyncListener::onSkipped(file_sync::ErrorCode code, const std::optional<QString>& path) {
    ALog(QStringLiteral("FileSyncListener onSkipped: path=") + path.value_or(QString()) + QStringLiteral(", status=failed, errorCode=") +
         file_sync::errorCodeText(code));
}

void FileSyncListener::onOperationComplete(const file_sync::FileOperation& operation) {
    ALog(QStringLiteral("FileSyncListener onOperationComplete: path=") + operation.path() +
         QStringLiteral(", status=synced, operation=") + file_sync::operationTypeText(operation.operationType()));
}

void FileSyncListener::onOperation(const file_sync::FileOperation& operation, qint64 progress, qint64 total) {
    ALog(QStringLiteral("FileSyncListener onOperation: path=") + operation.path() + QStringLiteral(", status=syncing, operation=") +
         file_sync::operationTypeText(operation.operationType()) + QStringLiteral(", progress=") + QString::number(progress) +
         u'/' + QString::number(total));
    // Of the events here, this one alone reaches the callback; the others end in the log.
    if (callback_) callback_(operation, progress, total);
}

QCoro::Task<FileEntity> DownloadUtil::syncFile(FileEntity cloudFile, http::CancelToken token, Progress onReceiveProgress) {
    // cancelFirstSync acts on the shared SyncManager, so the subscription has to end with this
    // call. Left in place, a later cancel of the token would reach a sync that is not its own.
    // Both exits below therefore unsubscribe.
    const int cancelling = token.subscribe([] { file_sync::SyncManager::instance()->cancelFirstSync(); });
    try {
        int parts = 1;
        if (isMupdfSupport(cloudFile)) {
            const FileEntity companion = FileEntity::fromUri(inkwardenFile(cloudFile.path() + QStringLiteral(".mark")));
            QCoro::Task<bool> asking = companion.exists();
            if (co_await std::move(asking)) {
                parts = 2;
                QCoro::Task<> matching = matchCompanionCase(companion);
                co_await std::move(matching);
                // The companion fills the first half of the progress: 5 of 10 bytes are reported
                // as 5 of 20. An error here leaves syncFile before the document is fetched.
                QCoro::Task<FileEntity> bringing = toLocalFile(companion, token, [onReceiveProgress](qint64 received, qint64 total) {
                    if (onReceiveProgress) onReceiveProgress(received, total * 2);
                });
                co_await std::move(bringing);
            }
        }
        QCoro::Task<FileEntity> bringing =
            toLocalFile(cloudFile, token, [onReceiveProgress, parts](qint64 received, qint64 total) {
                // With a companion the document fills the second half: 50 of 100 bytes become 150
                // of 200. With one part the numbers pass unchanged, 50 of 100.
                if (onReceiveProgress) onReceiveProgress((parts - 1) * total + received, parts * total);
            });
        FileEntity local = co_await std::move(bringing);
        token.unsubscribe(cancelling);
        co_return local;
    } catch (...) {
        token.unsubscribe(cancelling);
        throw;
    }
}

// Rethrows the stored exception to select a text by its type, so error must not be null. The
// specific handlers stand before std::exception, since the first one that fits is taken.
QString downloadErrorText(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const file_sync::SyncException& sync) {
        text = sync.toString();
    } catch (const http::HttpError& http) {
        // A cancel has no text of its own.
        if (http.kind() != http::HttpErrorKind::cancel) text = iw::tr(QStringLiteral("file_explorer_sync_net_error"));
    } catch (const FileException&) {
        text = toMessageWithNoPath(error).trimmed();
    } catch (const FileSystemError&) {
        text = toMessageWithNoPath(error).trimmed();
    } catch (const std::exception& other) {
        // The cloud API's errors and texts thrown as such say what they are.
        text = QString::fromUtf8(other.what());
    } catch (const QString& thrown) {
        text = thrown;
    } catch (...) {
    }
    // Whatever left no text gets the general message, including a cancel and a thrown type that no
    // handler names.
    return text.isEmpty() ? iw::tr(QStringLiteral("file_explorer_download_file_not_exists")) : text;
}

}  // namespace iw::file_explorer
