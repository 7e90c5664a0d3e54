#pragma once
// The pre-signed S3 PUT of one body, as both syncs send it: "Authorization" and "x-amz-date" from
// the server's signature (each left out when none), "x-amz-content-sha256: UNSIGNED-PAYLOAD",
// "Content-Length" and the body streamed from the device; the answer as plain text.

#include "http_client/http_client.h"

#include <optional>

namespace iw::sync_base {

inline const QString unsignedPayload = QStringLiteral("UNSIGNED-PAYLOAD");

http::HttpRequest s3PutRequest(http::HttpClient& client, const QString& url, const std::optional<QString>& authorization,
                               const std::optional<QString>& amzDate, QIODevice* body, qint64 length);

}  // namespace iw::sync_base
