#pragma once
// PrivateCloud: puts the temporary copy of a file onto a private-cloud server, in one form
// upload or, above the part size, in numbered chunks that the server joins under an upload id
// made here ("<ms since the epoch>_<uuid4>"). Made afresh for each upload over the ApiClient
// whose resume store ("partStorage") keeps the chunk progress under the resume key, so a
// failed upload continues later with the first chunk not yet accepted.
//
// - Every request goes through fileClient() with the sign-in token as "x-access-token" and
//   nothing else of the API's headers. The token goes only to the API base's origin (scheme,
//   host and port of HttpManager's base address, after processUploadUrl): any other address
//   fails with SyncHttpException (-1, the retry text) before a request is made.
// - A stored record is continued only when it names the current copy (which lies inside the
//   sync cache's upload folder), that copy exists, and its address is on the API base's origin;
//   anything else starts afresh with a new upload id.
// - A chunk is copied on a worker into "part_<ms>.tmp" in the upload folder, sent as a form
//   read from disk, and deleted before the next one is made (at most one exists at a time).
// - An address the server no longer takes (an HTTP error whose body says "FILE_UPLOAD_FAILED")
//   clears the record and starts again, at most three attempts in all.
// - The cancel token is looked at before each chunk only; a chunk request is not cancelled.
// UI thread; the client must outlive every call.

#include "http_client/http_client.h"
#include "new_sync/net/api_client.h"
#include "new_sync/net/model/upload_models.h"

#include <exception>
#include <optional>
#include <vector>

namespace iw::file_sync {

class PrivateCloud {
public:
    explicit PrivateCloud(ApiClient& client) : client_(client) {}

    // POSTs file as the form field "file" under fileName to processUploadUrl(url). progress gets
    // the client's (bytes sent, total) of the form body. Errors of the HTTP client propagate.
    QCoro::Task<http::HttpResponse> uploadFile(QString url, QString file, QString fileName, http::ProgressCallback progress);

    // Sends file in chunks of partSize to uploadUrl (with "uploadId", "totalChunks" and
    // "partNumber" in its query) and returns the upload id. progress gets (bytes of the file
    // done, file length), starting at the bytes already accepted by an earlier attempt.
    // Failures: SyncHttpException for a refused chunk (its status, the body's errorMsg or the
    // retry text) and for the fourth attempt (500, nothing sent); the cancel error of the HTTP
    // client when the token was cancelled before a chunk; other errors unchanged. A failure
    // keeps the record with the chunks accepted so far.
    QCoro::Task<QString> uploadMultiFileResume(qint64 partSize, QString uploadUrl, QString file, QString fileName,
                                              http::CancelToken cancelToken, QString resumeKey,
                                              http::ProgressCallback progress, int retryCount = 0);

    // ceil(length / partSize) chunks numbered from 1; none for an empty file.
    static std::vector<PrivateCloudPart> _calculateParts(qint64 length, qint64 partSize);
    // A new chunk file in the upload folder holding bytes start to end - 1 of file, written on
    // a worker. SyncException UNKNOWN (with the reason) when file cannot be read that far or the
    // chunk file cannot be written; no chunk file is left then.
    static QCoro::Task<QString> _createTempPartFile(QString file, qint64 start, qint64 end);
    // Whether info may be continued for the copy at file (see the list above).
    static bool _checkPartInfo(const std::optional<PrivateCloudPartInfo>& info, const QString& file);
    // An HTTP-client error with an answer whose body is {"success": false, "errorCode":
    // "FILE_UPLOAD_FAILED", ...}; false for anything else.
    static bool _isUrlExpiredError(const std::exception_ptr& error);

    QCoro::Task<> _keyStoreSave(QString key, std::optional<QString> text);
    // None when absent or when it does not decode into a record.
    QCoro::Task<std::optional<PrivateCloudPartInfo>> _keyStoreRead(QString key);

private:
    ApiClient& client_;
};

}  // namespace iw::file_sync
