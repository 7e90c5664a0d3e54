/*
 * Brings an entry's handwriting file into line with the server. Without a server record the local
 * file is uploaded; with one, the file is downloaded when the server's digest differs from the
 * last synced one, or when the expected local file is missing. Both download routes check that the
 * file exists and that its MD5 matches before adoptServerFile writes the server's values to the
 * local row. The upload route likewise updates the row only after the upload has returned.
 */
#include "knowledge_base/sync/entity/file_sync.h"

#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/sync/core/file_util.h"
#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/server_values.h"

#include "http_client/http_error.h"
#include "lib_base/translation.h"
#include "sync_base/utils/sync_errors.h"

#include <QFile>
#include <QFileInfo>

namespace iw::knowledge_base {
namespace {

using sync_base::ErrorCode;
using sync_base::SyncException;
using sync_base::SyncHttpException;

void logSync(const QString& text) { logd(QStringLiteral("KnowledgeSync: ") + text); }

QString errorText(const std::exception_ptr& error) {
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again here and caught by
        // type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A download's error as the file step passes it on: an answer 404 as the sync's own 404, other
// HTTP errors unchanged, anything else logged with the step's heading first.
std::exception_ptr classified(std::exception_ptr error, const QString& heading) {
    try {
        std::rethrow_exception(error);
    } catch (const http::HttpError& failure) {
        // An HTTP error without a response has no status to test and passes on unchanged.
        if (failure.response() && failure.response()->statusCode == 404)
            return std::make_exception_ptr(SyncHttpException(404, std::nullopt, iw::tr(QStringLiteral("file_explorer_sync_failed_suffix"))));
        return error;
    } catch (...) {
        logSync(heading + errorText(error));
        return error;
    }
}

bool fileExists(const std::optional<QString>& path) { return path && QFileInfo(*path).isFile(); }

}  // namespace

FileSync::FileSync(std::shared_ptr<LocalRepository> localRepository, std::shared_ptr<NetRepository> netRepository)
    : localRepository_(std::move(localRepository)), netRepository_(std::move(netRepository)) {}

// The result is true when the upload route ran to its end, even if it had nothing to upload, and
// false when a server record exists, whether or not a download took place.
QCoro::Task<bool> FileSync::handleFileSync(db::KnowledgeData local, std::optional<SummaryEntity> server, bool needDelete) {
    if (!server) {
        QCoro::Task<bool> uploading = _uploadFileToServer(std::move(local));
        co_return co_await std::move(uploading);
    }
    // A missing digest counts as empty: null on both sides means unchanged, null against a real
    // digest means changed.
    const bool serverChanged = local.lastSyncHandwriteMD5.value_or(QString()) != server->handwriteMD5.value_or(QString());
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(local);
    const std::optional<QString> path = co_await std::move(locating);
    // Here the changed digest alone decides about a download. The other branch needs a known path,
    // no file there and needDelete false, and it fetches even when the digest is unchanged.
    if (!path || fileExists(path) || needDelete) {
        if (serverChanged) {
            QCoro::Task<> downloading = _downloadFileFromServer(std::move(local), std::move(*server));
            co_await std::move(downloading);
        }
    } else {
        logSync(QStringLiteral("文件下载 ") + *path);
        QCoro::Task<> fetching = _handleMissingFile(std::move(local), std::move(*server));
        co_await std::move(fetching);
    }
    co_return false;
}

QCoro::Task<bool> FileSync::_uploadFileToServer(db::KnowledgeData local) {
    // An entry that names no handwriting file has nothing to upload, which counts as success.
    if (!local.commentHandwriteName || local.commentHandwriteName->isEmpty()) co_return true;
    QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(local);
    const std::optional<QString> path = co_await std::move(locating);
    if (!path) co_return true;  // a name that is no plain file name: the step is skipped, logged
    try {
        if (!QFileInfo(*path).isFile()) {
            logSync(QStringLiteral("本地文件不存在: ") + *path);
            throw SyncException(ErrorCode::UploadMarkFileLost, std::nullopt, *path);
        }
        const QString md5 = local.handwriteMD5.value_or(QString());
        QCoro::Task<QString> uploading = netRepository_->uploadMarkFile(*path, *local.commentHandwriteName, md5);
        const QString innerName = co_await std::move(uploading);
        // The uploaded digest becomes the last synced one. Once the server reports the same
        // digest, handleFileSync sees no change and does not download the file just sent.
        SummaryStateChanges changes{.handwriteInnerName = std::optional<QString>(innerName),
                                    .lastSyncHandwriteMD5 = std::optional<QString>(md5)};
        QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeState(local.id, std::move(changes));
        co_await std::move(writing);
    } catch (...) {
        logSync(QStringLiteral("文件上传失败: ") + errorText(std::current_exception()));
        // When the upload throws, the row has not been touched and keeps its old
        // lastSyncHandwriteMD5.
        throw;
    }
    logSync(QStringLiteral("文件上传成功"));
    co_return true;
}

QCoro::Task<> FileSync::adoptServerFile(const db::KnowledgeData& local, const SummaryEntity& server) {
    // Both local digests take the server's value, so the next comparison in handleFileSync finds
    // the file unchanged.
    SummaryStateChanges changes{.commentHandwriteName = server.commentHandwriteName,
                                .handwriteInnerName = server.handwriteInnerName,
                                .handwriteMD5 = server.handwriteMD5,
                                .lastSyncHandwriteMD5 = server.handwriteMD5};
    // Never back to an older time: a local edit made after the server's change stays the later
    // one in the compare after this step, and in the next sync's when this one's update fails.
    if (server.lastModifiedTime && fromServerMilliseconds(*server.lastModifiedTime) > local.lastModifiedTime)
        changes.lastModifiedTime = fromServerMilliseconds(*server.lastModifiedTime);
    QCoro::Task<std::int64_t> writing = localRepository_->updateKnowledgeState(local.id, std::move(changes));
    co_await std::move(writing);
}

QCoro::Task<> FileSync::_downloadFileFromServer(db::KnowledgeData local, SummaryEntity server) {
    if (!server.commentHandwriteName || server.commentHandwriteName->isEmpty()) co_return;
    const std::optional<QString> target = file_util::createKnowledgeMarkTempFile(*server.commentHandwriteName);
    if (!target) co_return;
    // Stays null on success and on the quiet returns; otherwise it carries the classified error
    // out of the handler to be thrown below.
    std::exception_ptr failure;
    try {
        // A file left here by an earlier run would pass the isFile check below even if this
        // download brought nothing.
        QFile::remove(*target);
        QCoro::Task<bool> downloading = netRepository_->downLoadById(server.id.value_or(0), server.handwriteMD5, *server.commentHandwriteName);
        co_await std::move(downloading);
        if (!QFileInfo(*target).isFile()) {
            logSync(QStringLiteral("文件下载失败"));
            // Returns without an error and without adopting: the row keeps its last synced digest,
            // so a later run still sees the server's file as changed.
            co_return;
        }
        QCoro::Task<QString> hashing = file_util::getMd5(*target);
        const QString digest = co_await std::move(hashing);
        // A null server digest is compared as empty text, which no real MD5 equals, so a file
        // without a known digest is not adopted.
        if (digest != server.handwriteMD5.value_or(QString())) {
            logSync(QStringLiteral("文件MD5验证失败 ") + digest + QStringLiteral("  ") + server.handwriteMD5.value_or(QString()));
            co_return;
        }
        QCoro::Task<> adopting = adoptServerFile(local, server);
        co_await std::move(adopting);
        logSync(QStringLiteral("文件下载成功"));
    } catch (...) {
        failure = classified(std::current_exception(), QStringLiteral("文件下载异常: "));
    }
    if (failure) std::rethrow_exception(failure);
}

// Fetches the file that the local row names. Where _downloadFileFromServer only logs a missing
// file or a wrong digest, this method throws, and the error reaches the caller of handleFileSync.
QCoro::Task<> FileSync::_handleMissingFile(db::KnowledgeData local, SummaryEntity server) {
    // The digest is dereferenced in the check after the download, so it has to be present before
    // anything is fetched.
    if (!server.handwriteInnerName || !server.handwriteMD5 || !local.commentHandwriteName) co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<QString>> locating = KnowledgeExtension::markFilePath(local);
        const std::optional<QString> target = co_await std::move(locating);
        if (!target) co_return;
        QCoro::Task<bool> downloading = netRepository_->downLoadById(server.id.value_or(0), server.handwriteMD5, *target);
        co_await std::move(downloading);
        // Thrown inside the try block on purpose of the shared handler, which classifies this
        // error like one from the download itself.
        if (!QFileInfo(*target).isFile()) throw SyncException(ErrorCode::FILE_NOT_EXIST, std::nullopt, *target);
        QCoro::Task<QString> hashing = file_util::getMd5(*target);
        if (co_await std::move(hashing) != *server.handwriteMD5) throw SyncException(ErrorCode::MD5_ERROR);
        QCoro::Task<> adopting = adoptServerFile(local, server);
        co_await std::move(adopting);
        logSync(QStringLiteral("文件重新下载成功"));
    } catch (...) {
        failure = classified(std::current_exception(), QStringLiteral("重新下载文件失败: "));
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace iw::knowledge_base
