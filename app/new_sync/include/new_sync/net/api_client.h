#pragma once
// ApiClient: the identification values and request bodies of the file sync's API calls, one
// per cloud drive client (that is, per sync task).
//
// - channel: token "_" "WINDOWS" client id "_" random code; computed at the first call that
//   needs it and kept until the next synchronizeStart. Sent as the "channel" header.
// - equipmentNo: "WINDOWS-" client id, computed at each use, sent in most bodies.
// - randomCode: the push socket client's current code, asked each time.
// - Every call but synchronizeEnd takes a new cancel token and keeps it in cancelTokens();
//   cancelAll cancels them in order and empties the list. synchronizeEnd's own token is never
//   listed, so cancelling a task's requests lets the end of its sync finish.
// - The resume store "partStorage" (plain, in <application-support>/<user id or "default">)
//   is opened on first use and kept; _keyStoreClear erases it without waiting.
//
// The sign-in store and the device store are read from the dependency registry at each use.
// UI thread. Coroutines capture what they need before their first suspension, except the
// channel cache and token list, which need the client alive until the call is sent.

#include "http_client/http_response.h"
#include "lib_base/key_value_store.h"
#include "new_sync/net/api_service.h"
#include "new_sync/net/model/upload_models.h"
#include "new_sync/utils/sync_errors.h"

#include <functional>
#include <memory>
#include <vector>

namespace iw::file_sync {

// One multipart upload to an S3-compatible store as it runs: the record kept under the resume
// key, the object key and address it goes to, and the aggregated progress.
struct S3Upload;

// The file to upload changed between its hashing and the copy that would have gone up: nothing
// was transferred; the caller hashes it again.
class LocalFileChanged : public SyncException {
public:
    explicit LocalFileChanged(const QString& file)
        : SyncException(ErrorCode::UNKNOWN, file, QStringLiteral("the local file changed while its upload was prepared")) {}
};

class ApiClient {
public:
    using RandomCodeSource = std::function<QString()>;

    // Without a source the code comes from SocketManagerClient::_getInstance().
    explicit ApiClient(RandomCodeSource randomCode = {});

    QString channel();
    QString equipmentNo() const;
    QString randomCode() const;

    const std::vector<http::CancelToken>& cancelTokens() const { return cancelTokens_; }
    void cancelAll();

    QCoro::Task<ListFolderEntity> listFolder(QString cloudPath);
    QCoro::Task<ListFolderEntity> listFolderByServerId(QString serverId);
    QCoro::Task<QueryEntityV3> getFileInfo(QString serverId);
    QCoro::Task<QueryEntityV3> getFileByPathV3(QString cloudPath);
    // Checks the answer (Utils::parseHttpResult) and returns its metadata, which may be absent.
    QCoro::Task<std::optional<FileModifyMetadata>> createFolder(QString cloudPath);
    QCoro::Task<RenameEntityV3> renameFileById(QString serverId, QString toPath);
    QCoro::Task<RenameEntityV3> copyById(QString serverId, QString toPath);
    QCoro::Task<FileModifyEntity> deleteById(QString serverId);
    QCoro::Task<DownloadResponseEntityV3> queryDownloadById(QString serverId);
    // Clears the cached channel first, so every full sync starts with a fresh one.
    QCoro::Task<SynchronizeStartEntity> synchronizeStart();
    // "Y" (the sync succeeded) also starts emptying the resume store.
    QCoro::Task<SynchronizeStartEntity> synchronizeEnd(QString flag);
    QCoro::Task<BindStatusEntity> bindStatus();
    // Ends a sync after sign-out: through fileClient to baseUrl + "file/2/files/synchronous/end"
    // with "channel", the given token, "fVersion" and "platform" only. The token is used for
    // this one request and kept nowhere. The answer is returned unchecked.
    QCoro::Task<http::HttpResponse> synchronizeEndByTempToken(QString baseUrl, QString token);

    // Downloads url into the temporary file tempPath, which must lie inside the download cache
    // (else SyncException PATH_ILLEGAL before anything is touched). The file's length is the
    // resume point: a GET through fileClient with "Range: bytes=<length>-" when it is above 0;
    // a file as long as size costs no request (progress (size, size), status 200); a longer one
    // starts over from byte 0, and so does a ranged request answered 200. Chunks are written on
    // a worker as they arrive, each before the next is read; progress gets (bytes of the file
    // written, its total), both from byte 0. On any failure the file is cut back to its last
    // good byte, so the next call goes on from there; a 404 becomes SyncHttpException 404 with
    // the "file_explorer_download_file_not_exists" text and localPath. A body that runs past
    // size fails as SyncException MD5_ERROR before its first byte past it is written. A private cloud's
    // address is moved onto the API base first (processUploadUrl). Cancelled by cancelAll.
    QCoro::Task<http::HttpResponse> downFile(QString tempPath, QString url, qint64 size, QString localPath,
                                             http::ProgressCallback progress);

    // Resume records of multipart uploads in "partStorage", stored as JSON text under the
    // resume key. A save (null clears the record) is awaited until it is on disk, so a killed
    // upload loses at most the part that was running.
    QCoro::Task<> keyStoreSave(QString key, std::optional<QString> text);
    // The record under key built from its JSON object; none when absent, cleared, or when the
    // text does not decode or build (logged).
    template <class Record>
    QCoro::Task<std::optional<Record>> keyStoreRead(QString key, std::function<Record(const Json&)> build);

    // Uploads (the pipeline, api_client_upload.cpp; the S3-compatible store, api_client_s3.cpp).
    // newFile applies, copies the file into the upload folder of the sync cache, transfers the
    // copy to the store the answer names, deletes the copy and finishes; folder is the cloud
    // folder without a leading "/". beforeFinish (when set) runs right before the finish; its
    // failure leaves the upload unfinished. A copy whose content is not the one of contentHash
    // and size (the file was written after it was hashed) is LocalFileChanged, nothing sent.
    QCoro::Task<UploadFileFinishEntity> newFile(QString fileName, QString folder, qint64 size, QString file,
                                                QString contentHash, http::ProgressCallback progress,
                                                std::function<QCoro::Task<>()> beforeFinish = {});
    // The single transfer by transfer kind ("1" S3-compatible, "0" OSS, "private_cloud" one form
    // to the answer's fullUploadUrl); status 200 or a
    // SyncHttpException with the status and the file name.
    QCoro::Task<> _uploadFile(UploadFileApplyEntity answer, QString copy, QString fileName, qint64 size, QString apiServer,
                              std::optional<QString> serverDate, http::ProgressCallback progress);
    // The multipart transfer by transfer kind; the object name to finish with (a private cloud's
    // upload id), or none (then the answer's innerName).
    QCoro::Task<std::optional<QString>> uploadFileWithSeperate(UploadFileApplyEntity answer, QString copy, QString fileName,
                                                               QString resumeKey, QString fileServer, QString apiServer,
                                                               std::optional<QString> serverDate,
                                                               http::ProgressCallback progress);
    // 8 MiB for every kind: a file of at most this size goes in one request.
    static qint64 _getUploadSize(const QString& kind);
    // <cache>/.cache_sync/upload, created when missing.
    static QCoro::Task<QString> _getUploadTempPath();

    // One PUT through fileClient with Authorization, x-amz-date (each left out when none),
    // x-amz-content-sha256 UNSIGNED-PAYLOAD and Content-Length; the response of any status.
    QCoro::Task<http::HttpResponse> _uploadFileS3(QString url, std::optional<QString> authorization,
                                                  std::optional<QString> amzDate, QIODevice* body, qint64 length,
                                                  http::CancelToken cancel, http::ProgressCallback progress);
    // The multipart upload of file under the resume key, continuing its record when the record
    // names this same file; returns the object key. A resumed upload the store no longer knows
    // (NoSuchUpload) is dropped and started once afresh in the same call.
    QCoro::Task<QString> _s3SeparateUploadResume(QString file, QString objectKey, QString url, QString initiateUrl,
                                                 QString fileServer, QString resumeKey, http::ProgressCallback progress);
    QCoro::Task<CreateMultipartUploadResult> _createMultipartUpload(QString initiateUrl, QString authorization,
                                                                    QString amzDate, http::CancelToken cancel);
    // Parts of partSize bytes (the last one shorter, never empty), numbered from 1.
    static std::vector<S3Part> _calculateParts(qint64 length, qint64 partSize);
    // The multipart upload through the OSS client under the resume key; the object path of a
    // continued upload, or none.
    QCoro::Task<std::optional<QString>> _ossUploadMultipart(UploadFileApplyEntity answer, QString file, QString resumeKey,
                                                            std::optional<QString> serverDate,
                                                            http::ProgressCallback progress);

    QCoro::Task<std::shared_ptr<KeyValueStore>> _getKeyStore();
    // <application-support>/<user id or "default">
    static QString _partStoragePath();
    void _keyStoreClear();

private:
    http::CancelToken listedToken();
    // The S3 steps: the signature of one store request, a new upload and its record, one part
    // (saving the record after it), and the completion.
    QCoro::Task<GetS3AuthEntity> s3Auth(QString fileServer, QString method, Json params, QString objectKey,
                                        std::optional<QString> data);
    QCoro::Task<S3PartInfo> startS3Upload(QString file, QString objectKey, QString initiateUrl, QString fileServer,
                                          QString resumeKey);
    QCoro::Task<> handle(S3Upload& upload, std::size_t part);
    QCoro::Task<> completeMultipartUpload(S3Upload& upload);
    QCoro::Task<> sendS3Upload(S3Upload& upload);
    // The stored text decoded as a JSON object, or none (absent, null or undecodable; logged).
    QCoro::Task<std::optional<Json>> keyStoreReadObject(QString key);
    static void logUnreadableRecord(const QString& error);

    RandomCodeSource randomCode_;
    std::optional<QString> channel_;
    std::vector<http::CancelToken> cancelTokens_;
    std::shared_ptr<KeyValueStore> keyStore_;
};

template <class Record>
QCoro::Task<std::optional<Record>> ApiClient::keyStoreRead(QString key, std::function<Record(const Json&)> build) {
    const std::optional<Json> object = co_await keyStoreReadObject(std::move(key));
    if (!object) co_return std::nullopt;
    std::optional<Record> record;
    try {
        record = build(*object);
    } catch (const std::exception& error) {
        logUnreadableRecord(QString::fromUtf8(error.what()));
    }
    co_return record;
}

inline const QString partStorageName = QStringLiteral("partStorage");

}  // namespace iw::file_sync
