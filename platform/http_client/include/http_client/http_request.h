#pragma once
// One request as the client sends it: address, headers in the order they were set, body,
// expected response type, limits and per-call hooks. Requests are values; interceptors get a
// copy and hand back the one to send.

#include "http_client/cancel_token.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

namespace iw::http {

enum class ResponseType { json, plain, bytes };
QString responseTypeName(ResponseType type);

// A body read from a device of known length. The device belongs to the caller and must stay
// open until the call ends.
struct StreamBody {
    QIODevice* device = nullptr;
    qint64 length = 0;
};

// A multipart/form-data body of one file part, read from disk while it is sent. The client
// sets "Content-Type: multipart/form-data; boundary=..." itself, replacing any content type of
// the request. A file that cannot be opened ends the call with an error of kind unknown.
struct MultipartFileBody {
    QString partName;     // the form field, "file"
    QString fileName;     // the file name the part announces
    QString filePath;     // the local file to send
    QString contentType = QStringLiteral("application/octet-stream");
};

using RequestBody = std::variant<std::monostate, nlohmann::ordered_json, QByteArray, StreamBody, MultipartFileBody>;

// Header name and value pairs in wire order. A header with an empty value is still sent.
using HttpHeaders = std::vector<std::pair<QString, QString>>;

// Called with bytes done and bytes expected (-1 when unknown).
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

struct HttpRequest {
    QString method = QStringLiteral("GET");
    QString baseUrl;
    QString path;  // relative to baseUrl, or a full address that replaces it
    HttpHeaders headers;
    RequestBody body;
    ResponseType responseType = ResponseType::json;
    std::chrono::milliseconds connectTimeout{0};  // 0: no limit
    std::chrono::milliseconds sendTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    QVariantMap extra;  // free per-call data for interceptors
    CancelToken cancelToken;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
    // When set, the body of a 2xx answer is written into this device as it arrives (so a large
    // download never sits in memory) and the response's data is empty bytes; other answers keep
    // their body. The device belongs to the caller, open for writing until the call ends. A
    // failed write ends the call with an error of kind unknown.
    QIODevice* receiveDevice = nullptr;

    // The full address: path when it is absolute, else baseUrl and path joined by one "/".
    QUrl uri() const;
    // The value of a header (names compare without case), empty when absent.
    QString header(const QString& name) const;
    // Replaces the first header of that name, or appends it.
    void setHeader(const QString& name, const QString& value);
};

}  // namespace iw::http
