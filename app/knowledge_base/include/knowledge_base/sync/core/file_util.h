#pragma once
// The knowledge sync's local handwriting files: one mark folder per user,
// <application support>/<user id or "default">/.mark_file, created when missing at each call so
// that a change of user takes effect with the next one. UI thread only (the user id comes from
// the registered AuthService).

#include "core/iw_error.h"
#include "http_client/http_response.h"
#include "lib_base/console.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::knowledge_base::file_util {

// The signed-in user's mark folder, created with its parents when missing.
QString getKnowledgeMarkTempPath();

// The mark folder joined with the last component (split at "/" and at "\") of a name the cloud
// sent. None, with one log line and nothing created, when that component is no plain file name:
// empty, "." or "..", holding NUL, or longer than 255 bytes in UTF-8.
std::optional<QString> createKnowledgeMarkTempFile(const QString& name, const ConsolePrinter& print = printToStdout);

// The name of a new handwriting file: the MD5 of "desktop_<new UUID v4>_<now in ms>" and ".mark".
QString generateMarkFileName();

// A file-system step refused before it touched anything ("empty name"), with its path.
class FileSystemException : public IwError {
public:
    FileSystemException(const QString& message, QString path) : IwError(message), path_(std::move(path)) {}
    const QString& path() const { return path_; }

private:
    QString path_;
};

// The file's MD5, read as a stream on a worker (32 lower-case hex digits). A file that is missing
// or cannot be read fails with SyncException FILE_NOT_EXIST.
QCoro::Task<QString> getMd5(QString path);

// The temporary folders of the transfers, shared by every user, created when missing:
// <application cache>/.cache_knowledge/upload and …/download.
QString getUploadTempPath();
QString _getDownloadTempPath();

// The download folder's file of one download: the text digests of the address and of the target,
// joined by "_".
QString createDownloadTempFile(const QString& target, const QString& url);

// The resumable download of the address into the target through the knowledge file client: the
// temporary file keeps what arrived, so the next download of the same address and target goes
// on from its length. Only a 200 or 206 is complete: with a digest given (not empty) the file
// must have it, else it is deleted and the download fails with SyncException MD5_ERROR; then it
// replaces the target. Another 2xx fails with SyncHttpException of its status, an answer 404
// with SyncHttpException 404 "file_explorer_sync_failed_suffix"; other errors go on.
QCoro::Task<http::HttpResponse> downFile(QString target, QString url, std::optional<QString> md5);

// A copy of the file in the upload folder named by the digest and the text digest of the file's
// path (a copy of that name is replaced), made on a worker; SyncException UNKNOWN when it fails.
QCoro::Task<QString> copyToTemp(QString file, QString md5);

// One pre-signed S3 PUT of the file through the knowledge file client (sync_base/transfer/
// s3_put.h); a status outside 2xx fails with the HTTP client's error.
QCoro::Task<http::HttpResponse> uploadAmazon(QString url, std::optional<QString> authorization, std::optional<QString> amzDate,
                                             QString file, http::CancelToken cancelToken);
// The object-store upload of the file (oss_upload.h): status 200 when stored, 500 when not.
QCoro::Task<http::HttpResponse> uploadToAli(QString bucketName, QString endpoint, QString accessKeyId, QString accessKeySecret,
                                            QString objectName, QString file, http::CancelToken cancelToken, std::optional<QString> serverTime);

}  // namespace iw::knowledge_base::file_util

namespace iw::knowledge_base {

// The knowledge sync's private-cloud upload: the syncs' single form through the knowledge file
// client; another origin than the API base's fails with SyncHttpException before a request.
struct PrivateCloud {
    static QCoro::Task<http::HttpResponse> uploadFile(QString url, QString file, QString fileName);
};

}  // namespace iw::knowledge_base::file_util
