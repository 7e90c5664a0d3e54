#pragma once
// The application's uploads to the object store: one signed PUT (ossUpload) or a multipart
// upload that resumes from its stored record (ossUploadMultipart). The callers pass what the
// cloud API's upload answer gave them: bucket, endpoint, the delivered access key id and
// secret, the object key and the text of that answer's "Date" header.
//
// Credentials are decoded (decrypt), held for the one call and never logged. UI thread only.

#include "http_client/cancel_token.h"
#include "http_client/http_request.h"
#include "http_client/http_response.h"
#include "core/iw_error.h"
#include "oss_client/oss_config.h"
#include "oss_client/oss_result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw {

namespace config_keys {
// Names the decoder of the delivered credentials; "identity" unless configured otherwise.
inline constexpr const char* ossCredentialDecoder = "oss.credentialDecoder";
}  // namespace config_keys

// Turns one delivered credential into the plain one; throws when it cannot read the text.
using CredentialDecoder = std::function<QString(const QString& delivered)>;
// Makes a decoder known under a name that the configuration may give.
void registerCredentialDecoder(const QString& name, CredentialDecoder decoder);

// The plain credential, through the configured decoder. Throws ConfigError for a decoder name
// that is not registered, and whatever the decoder throws.
QString decrypt(const QString& text);

// A multipart upload that failed: the failing result, and its cause when there was one.
class OssUploadError : public IwError {
public:
    explicit OssUploadError(oss::OssResult result);
    const oss::OssResult& result() const { return result_; }
    const std::exception_ptr& cause() const { return result_.error; }

private:
    oss::OssResult result_;
};

// The task's credentials from the delivered texts, and the clock offset from the server time.
oss::OssCredentials _ossClient(const QString& accessKeyId, const QString& accessKeySecret,
                               const std::optional<QString>& serverTime);
// The configuration of the bucket: the endpoint without scheme and without the bucket's own
// "bucket." prefix.
oss::OssConfig _ossConfig(const QString& bucketName, const QString& endpoint);

// Status 200 when the file was stored, 500 when not (the status text then holds the reason);
// no body, no headers. Throws only for credentials that cannot be decoded. progressCallback
// gets (bytes sent, bytes total), at least 200 ms apart, never the final count.
QCoro::Task<http::HttpResponse> ossUpload(QString bucketName, QString endpoint, QString accessKeyId,
                                          QString accessKeySecret, QString objectKey, QString filePath,
                                          http::CancelToken cancelToken, std::optional<QString> serverTime,
                                          http::ProgressCallback progressCallback = {});

// Uploads the file in parts under the upload key, continuing the key's stored upload when its
// file still exists. Returns the stored upload's object path when one was continued, nothing
// when the upload started afresh. Throws OssUploadError on failure or cancel (the record then
// stays for a later call), and for credentials that cannot be decoded.
QCoro::Task<std::optional<QString>> ossUploadMultipart(QString bucketName, QString endpoint, QString accessKeyId,
                                                       QString accessKeySecret, QString objectKey, QString filePath,
                                                       http::CancelToken cancelToken,
                                                       http::ProgressCallback progressCallback,
                                                       std::optional<QString> serverTime, QString uploadKey);

}  // namespace iw
