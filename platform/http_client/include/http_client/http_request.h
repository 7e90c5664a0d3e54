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
#include <qcoro/qcorotask.h>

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

struct HttpResponse;

// Takes the body of a 2xx answer as it arrives. begin (optional) gets the answer's status and
// headers, without a body, once before the first chunk; write gets the chunks in order. The
// client awaits each step before it reads on: meanwhile the reply keeps at most
// HttpRequest::receiveBufferSize bytes and then stops reading from the connection, so a slow
// sink slows the sender instead of filling memory. A step that throws ends the call and drops
// the connection: an HttpError goes on as it is, anything else as kind unknown with its message.
// The head passed to begin lives only until its first suspension.
struct BodySink {
    std::function<QCoro::Task<>(const HttpResponse& head)> begin;
    std::function<QCoro::Task<>(QByteArray chunk)> write;

    explicit operator bool() const { return static_cast<bool>(write); }
};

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
    // When set, the body of a 2xx answer goes to the sink as it arrives (so a large download
    // never sits in memory) and the response's data is empty bytes; other answers keep their
    // body. A chunk the connection delivered before it broke still reaches the sink before the
    // call fails.
    BodySink receiveSink;
    // The same with a device that takes the chunks: a write that takes fewer bytes ends the call
    // with an error of kind unknown. The device belongs to the caller, open for writing until
    // the call ends. Used only when receiveSink is empty.
    QIODevice* receiveDevice = nullptr;
    // The most of a streamed body that waits in memory for the sink, and the largest chunk
    // (0: no limit).
    qint64 receiveBufferSize = 1024 * 1024;

    // The full address: path when it is absolute, else baseUrl and path joined by one "/".
    QUrl uri() const;
    // The value of a header (names compare without case), empty when absent.
    QString header(const QString& name) const;
    // Replaces the first header of that name, or appends it.
    void setHeader(const QString& name, const QString& value);
};

}  // namespace iw::http
