// The upload pipeline: folder check, application, the temporary copy, the transfer chosen by the
// answer's kinds, clean-up and finish.

#include "new_sync/net/api_client.h"

#include "lib_base/alog.h"
#include "lib_base/server_addresses.h"
#include "lib_base/sync_directory/disk_worker.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/file_manager/file_manager.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/net/private_cloud.h"
#include "new_sync/net/socket_status_sink.h"
#include "new_sync/utils/md5_text.h"
#include "new_sync/utils/sync_errors.h"
#include "oss_client/file_range_device.h"
#include "oss_client/oss_upload.h"
#include "net/answer_fields.h"
#include "net/json_text.h"

#include <QFileInfo>

namespace iw::file_sync {
namespace {

using disk_worker::onDiskWorker;
using disk_worker::takeOutcome;

// The kinds are compared as text. newFile lets fileServer decide where the stored name comes from,
// while apiServer picks the transfer, so the two may differ.
const QString s3Kind = QStringLiteral("1");
const QString ossKind = QStringLiteral("0");
// newFile sets this for both servers when F::isPrivate() holds, whatever the answer says.
const QString privateCloudKind = QStringLiteral("private_cloud");

// "docs" becomes "docs/", "docs/" stays as it is, and an empty folder becomes "/".
QString withTrailingSlash(const QString& folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

// The slash is put in front here, so folder is expected without one: "docs" is looked up as
// "/docs". newFile neither queries nor creates a root.
bool isCloudRoot(const QString& folder) { return cloud_paths::cloudRootPaths().contains(QLatin1Char('/') + folder); }

// Outside the coroutines: GCC 12 cannot keep braced temporaries in a coroutine frame.
Json applyBody(const QString& fileName, const QString& folder, qint64 size, const QString& equipmentNo) {
    // Folder and size have to be the same here as in finishBody, since both calls describe the
    // same file.
    return Json{{"fileName", text(fileName)}, {"path", text(withTrailingSlash(folder))}, {"size", size}, {"equipmentNo", text(equipmentNo)}};
}

// innerName is the name the transfer really stored the bytes under, which may differ from the one
// in the apply answer.
Json finishBody(const QString& contentHash, const QString& fileName, const QString& folder, const QString& innerName, qint64 size) {
    return Json{{"content_hash", text(contentHash)}, {"fileName", text(fileName)}, {"path", text(withTrailingSlash(folder))},
                {"innerName", text(innerName)}, {"size", size}};
}

// The Date header of the apply answer, or nothing when it is absent. Only the OSS transfers make
// use of it.
std::optional<QString> serverDateOf(const http::HttpResponse& response) {
    const QString date = response.header("Date");
    if (date.isEmpty()) return std::nullopt;
    return date;
}

// Deletes a leftover copy and copies the source over, on the disk worker.
void copyForUpload(const QString& source, const QString& copy) {
    // A repeated upload of the same content from the same path uses the same copy name, so a
    // leftover from an interrupted run can be in the way.
    FileSystemOps& ops = fileSystemOps();
    if (ops.stat(copy).exists()) ops.removeFile(copy);
    // Links are followed, so a link whose target is gone counts as a missing file.
    if (!ops.stat(source, LinkMode::follow).exists()) throw SyncException(ErrorCode::FILE_NOT_EXIST, source);
    ops.copyFile(source, copy);
    // The copy can only be restricted once it exists, so this comes after copyFile.
    restrictToOwner(copy);
}

// A copy that is already gone is fine. A failed deletion is logged, and it is thrown only for a
// copy outside the sync cache, so clean-up there does not spoil an upload that went well.
QCoro::Task<> removeUploadCopy(QString copy) {
    auto job = onDiskWorker([copy] {
        FileSystemOps& ops = fileSystemOps();
        if (ops.stat(copy).exists()) ops.removeFile(copy);
    });
    // The outcome carries the error of the job instead of throwing it, which leaves room to log it
    // first.
    const auto removed = co_await job;
    if (!removed.error) co_return;
    QString reason;
    try {
        // Thrown and caught on the spot only to get at its message for the log.
        std::rethrow_exception(removed.error);
    } catch (const std::exception& error) {
        reason = QString::fromUtf8(error.what());
    }
    ALog(QStringLiteral("[文件上传] 删除临时文件失败: ") + copy + QStringLiteral(", 错误: ") + reason, ALogMode::error);
    // A copy in the sync cache is only a leftover; anywhere else its failure matters.
    if (!copy.contains(QStringLiteral(".cache_sync"))) std::rethrow_exception(removed.error);
}

}  // namespace

// 8 MiB (8 * 1024 * 1024), both the largest size sent in one request and the length of a part. A
// file of 8388608 bytes goes up whole; one of 8388609 goes in parts, the second being a single
// byte. Stored S3 records hold their own ranges, so a change here affects only uploads started
// later.
qint64 ApiClient::_getUploadSize(const QString&) { return 8388608; }

QCoro::Task<QString> ApiClient::_getUploadTempPath() {
    const LocalEntity folder = co_await getUploadTempPath();
    co_return folder.path;
}

// Runs the whole upload and returns the finish answer. contentHash and size must describe file as
// it is now, because the copy is checked against both. An exception at any step means that the
// finish is not sent, and from the transfer on the copy is removed either way.
QCoro::Task<UploadFileFinishEntity> ApiClient::newFile(QString fileName, QString folder, qint64 size, QString file,
                                                       QString contentHash, http::ProgressCallback progress,
                                                       std::function<QCoro::Task<>()> beforeFinish) {
    if (!isCloudRoot(folder)) {
        QCoro::Task<QueryEntityV3> query = getFileByPathV3(folder);
        const QueryEntityV3 found = co_await std::move(query);
        // success is optional, so an answer without it also counts as not found and leads to the
        // creation of the folder.
        if (found.success != true) {
            QCoro::Task<std::optional<FileModifyMetadata>> creating = createFolder(folder);
            const std::optional<FileModifyMetadata> created = co_await std::move(creating);
            // The created folder may be named differently from the one asked for, and apply and
            // finish must both use the real one. With path_display "/a" and name "b" the folder
            // becomes "/a/b"; without these fields the requested path stays.
            if (created && created->path_display && created->name)
                folder = *created->path_display + QLatin1Char('/') + *created->name;
        }
    }

    QCoro::Task<UploadApplyAnswer> applying = apiService().uploadFileApply(channel(), applyBody(fileName, folder, size, equipmentNo()), listedToken());
    const UploadApplyAnswer applied = co_await std::move(applying);
    // A reference into applied, which lives in the coroutine frame until the end. The response
    // beside it is needed later for its date.
    const UploadFileApplyEntity& answer = applied.entity;
    // The known codes are tested before the general success check, which would turn each of them
    // into the same plain error. This one also shows the waiting status and passes the folder on
    // in the exception.
    if (answer.errorCode == QLatin1String("E0301")) {
        showSocketStatus(SocketStatus::waiting);
        throw SyncHttpException(-1, answer.errorCode, std::nullopt, folder);
    }
    if (answer.errorCode == QLatin1String("E0309")) throw SyncException(ErrorCode::NOT_ENOUGH_STORAGE);
    if (answer.errorCode == QLatin1String("E0333")) throw SyncException(ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH);
    if (answer.success != true) throw SyncHttpException(-1, answer.errorCode, answer.errorMsg);
    const bool privateCloud = F::isPrivate();
    const QString fileServer = privateCloud ? privateCloudKind : answer.fileServer.value_or(QString());
    const QString apiServer = privateCloud ? privateCloudKind : answer.apiServer.value_or(QString());
    // Only fileServer is checked here. An unknown or empty apiServer ends in the UPDATE_SYSTEM
    // error of the transfer.
    if (fileServer.isEmpty()) throw SyncException(ErrorCode::SERVER_EMPTY);

    const QString folderOfCopies = co_await _getUploadTempPath();
    // Content hash plus hash of the source path: the same content from the same path always gets
    // the same name. That name is also the resume key of a multipart transfer, so changed content
    // never continues an older upload.
    const QString copy = folderOfCopies + QLatin1Char('/') + contentHash + md5OfCodeUnitLowBytes(file);
    auto copying = onDiskWorker([file, copy] { copyForUpload(file, copy); });
    takeOutcome(co_await copying);
    // The copy is what goes up, under contentHash: it must be the content that was hashed, or the
    // cloud would name other bytes by it (and every download of them fail its check).
    QCoro::Task<QString> hashingCopy = getMD5ByStream(LocalEntity{copy, LocalEntity::Kind::file});
    const QString copied = co_await std::move(hashingCopy);
    // The size is compared too, because it was already announced in the apply and will be repeated
    // in the finish.
    if (copied != contentHash || QFileInfo(copy).size() != size) {
        ALog(QStringLiteral("newFile the file changed after it was hashed, not sent: ") + file, ALogMode::warning);
        // This throw does not reach the clean-up after the transfer, so the copy has to go here.
        co_await removeUploadCopy(copy);
        throw LocalFileChanged(file);
    }
    ALog(QStringLiteral("file size : ") + QString::number(size) + QStringLiteral(" file ") + copy);

    QString innerName;
    // A catch handler cannot co_await the removal of the copy. The exception is kept, the copy
    // deleted, and the exception thrown again afterwards.
    std::exception_ptr failure;
    try {
        // These two kinds take the name from the answer. For any other kind it is the last
        // component of the upload address.
        const bool namedByStore = fileServer == ossKind || fileServer == privateCloudKind;
        innerName = namedByStore ? required(answer.innerName, "innerName") : lastComponent(required(answer.url, "url"));
        const std::optional<QString> serverDate = serverDateOf(applied.response);
        // Strictly greater, so a file of exactly the limit still goes up in one request.
        if (size > _getUploadSize(fileServer)) {
            QCoro::Task<std::optional<QString>> sending = uploadFileWithSeperate(
                answer, copy, fileName, QFileInfo(copy).fileName(), fileServer, apiServer, serverDate, progress);
            const std::optional<QString> objectName = co_await std::move(sending);
            // A multipart transfer may settle on another name than the apply answer, for instance
            // when a resumed S3 upload keeps its earlier key. The finish has to name that object.
            innerName = objectName ? *objectName : required(answer.innerName, "innerName");
        } else {
            QCoro::Task<> sending = _uploadFile(answer, copy, fileName, size, apiServer, serverDate, progress);
            co_await std::move(sending);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed even after a broken multipart transfer. The next attempt makes the same copy under
    // the same name, so the stored record still fits it.
    co_await removeUploadCopy(copy);
    if (failure) std::rethrow_exception(failure);

    // The private cloud's server may keep the source itself; only the public drive needs it to
    // still be there.
    if (!privateCloud && !QFileInfo::exists(file)) throw SyncException(ErrorCode::FILE_NOT_EXIST, file);
    // The caller's last chance to stop: an exception from the callback leaves the bytes in the
    // store but sends no finish. An empty function is skipped.
    if (beforeFinish) {
        QCoro::Task<> checking = beforeFinish();
        co_await std::move(checking);
    }

    QCoro::Task<UploadFileFinishEntity> finishing =
        apiService().uploadFileFinish(channel(), finishBody(contentHash, fileName, folder, innerName, size), listedToken());
    co_return co_await std::move(finishing);
}

// Sends the whole copy in one request. Each branch demands only the answer fields its own store
// needs, so the others may be missing.
QCoro::Task<> ApiClient::_uploadFile(UploadFileApplyEntity answer, QString copy, QString fileName, qint64 size, QString apiServer,
                                     std::optional<QString> serverDate, http::ProgressCallback progress) {
    http::HttpResponse response;
    if (apiServer == s3Kind) {
        // The request reads from this device while it runs, so the answer is awaited inside the
        // block that owns it.
        oss::FileRangeDevice body(copy, 0, size);
        if (!body.openRange()) throw SyncException(ErrorCode::FILE_NOT_EXIST, copy, body.errorString());
        QCoro::Task<http::HttpResponse> sending =
            _uploadFileS3(required(answer.url, "url"), required(answer.s3Authorization, "s3Authorization"),
                          required(answer.xamzDate, "xamzDate"), &body, size, listedToken(), std::move(progress));
        response = co_await std::move(sending);
    } else if (apiServer == ossKind) {
        QCoro::Task<http::HttpResponse> sending =
            ossUpload(required(answer.bucketName, "bucketName"), required(answer.endpoint, "endpoint"),
                      required(answer.accessKeyId, "accessKeyId"), required(answer.accessKeySecret, "accessKeySecret"),
                      required(answer.innerName, "innerName"), copy, listedToken(), serverDate, std::move(progress));
        response = co_await std::move(sending);
    } else if (apiServer == privateCloudKind) {
        // Has to outlive the task it starts, hence a named object in the same block as the await.
        PrivateCloud privateCloud(*this);
        QCoro::Task<http::HttpResponse> sending =
            privateCloud.uploadFile(required(answer.fullUploadUrl, "fullUploadUrl"), copy, fileName, std::move(progress));
        response = co_await std::move(sending);
    } else {
        throw SyncException(ErrorCode::UPDATE_SYSTEM);
    }
    // Only 200 passes here, whereas a multipart part also accepts the other 2xx codes.
    if (response.statusCode != 200)
        throw SyncHttpException(response.statusCode, std::nullopt, tr(QStringLiteral("file_explorer_sync_please_retry")), fileName);
}

// fileName names the file to a private cloud's transfer.
QCoro::Task<std::optional<QString>> ApiClient::uploadFileWithSeperate(UploadFileApplyEntity answer, QString copy, QString fileName,
                                                                      QString resumeKey, QString fileServer, QString apiServer,
                                                                      std::optional<QString> serverDate,
                                                                      http::ProgressCallback progress) {
    // Returns the name the finish has to use; an empty result makes newFile fall back to the
    // innerName of the answer.
    if (apiServer == s3Kind) {
        const QString url = required(answer.url, "url");
        // The object key is cut from the address the store gave. The same address with the
        // "uploads" query opens the upload, and without it serves as the base for parts and
        // completion.
        QCoro::Task<QString> sending = _s3SeparateUploadResume(copy, lastComponent(url), url, url + QStringLiteral("?uploads"),
                                                               fileServer, resumeKey, std::move(progress));
        const QString objectKey = co_await std::move(sending);
        co_return objectKey;
    }
    // resumeKey is passed on, so an interrupted OSS transfer is looked up by the same copy name as
    // an S3 one.
    if (apiServer == ossKind) {
        QCoro::Task<std::optional<QString>> sending = _ossUploadMultipart(answer, copy, resumeKey, serverDate, std::move(progress));
        co_return co_await std::move(sending);
    }
    if (apiServer == privateCloudKind) {
        PrivateCloud privateCloud(*this);
        QCoro::Task<QString> sending = privateCloud.uploadMultiFileResume(_getUploadSize(fileServer), required(answer.partUploadUrl, "partUploadUrl"),
                                                                          copy, fileName, listedToken(), resumeKey, std::move(progress));
        // For a private cloud the upload id takes the place of the object name and goes into the
        // finish as innerName.
        const QString uploadId = co_await std::move(sending);
        co_return uploadId;
    }
    throw SyncException(ErrorCode::UPDATE_SYSTEM);
}

QCoro::Task<std::optional<QString>> ApiClient::_ossUploadMultipart(UploadFileApplyEntity answer, QString file, QString resumeKey,
                                                                   std::optional<QString> serverDate,
                                                                   http::ProgressCallback progress) {
    // Not a coroutine: the fields are checked during the call itself, and the task of
    // ossUploadMultipart is handed on as it is.
    return ossUploadMultipart(required(answer.bucketName, "bucketName"), required(answer.endpoint, "endpoint"),
                              required(answer.accessKeyId, "accessKeyId"), required(answer.accessKeySecret, "accessKeySecret"),
                              required(answer.innerName, "innerName"), file, listedToken(), std::move(progress),
                              std::move(serverDate), std::move(resumeKey));
}

}  // namespace iw::file_sync
