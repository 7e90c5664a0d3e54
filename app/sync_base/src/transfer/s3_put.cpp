/*
 * Builds, but does not send, the PUT request that streams a device's bytes to S3-style storage.
 */
#include "sync_base/transfer/s3_put.h"

namespace iw::sync_base {

// An absent authorization or date leaves its header out. The request carries the bare device
// pointer and nothing is read here, so the device must still exist when the request is sent.
http::HttpRequest s3PutRequest(http::HttpClient& client, const QString& url, const std::optional<QString>& authorization,
                               const std::optional<QString>& amzDate, QIODevice* body, qint64 length) {
    http::HttpRequest request = client.prepare(QStringLiteral("PUT"), url);
    if (authorization) request.setHeader(QStringLiteral("Authorization"), *authorization);
    if (amzDate) request.setHeader(QStringLiteral("x-amz-date"), *amzDate);
    request.setHeader(QStringLiteral("x-amz-content-sha256"), unsignedPayload);
    // The header and the stream body must state the same length.
    request.setHeader(QStringLiteral("Content-Length"), QString::number(length));
    request.body = http::StreamBody{body, length};
    request.responseType = http::ResponseType::plain;
    return request;
}

}  // namespace iw::sync_base
