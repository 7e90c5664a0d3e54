#include "transfer.h"

#include "http_client/http_error.h"
#include "reply_watch.h"

#include <QBuffer>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <qcoro/qcorosignal.h>

#include <exception>
#include <memory>
#include <optional>

namespace iw::http {
namespace {

QByteArray bodyBytes(const RequestBody& body) {
    if (const auto* json = std::get_if<nlohmann::ordered_json>(&body)) return QByteArray::fromStdString(json->dump());
    if (const auto* bytes = std::get_if<QByteArray>(&body)) return *bytes;
    return {};
}

QNetworkRequest networkRequest(const HttpRequest& request) {
    QNetworkRequest wire(request.uri());
    for (const auto& [name, value] : request.headers) {
        // A null value would remove the header; an empty one must still be sent.
        QByteArray bytes = value.toUtf8();
        if (bytes.isNull()) bytes = QByteArray("");
        wire.setRawHeader(name.toUtf8(), bytes);
    }
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Time limits are ours, on the application clock.
    wire.setTransferTimeout(0);
    return wire;
}

ResponseData decode(const QByteArray& bytes, ResponseType type) {
    switch (type) {
    case ResponseType::bytes: return bytes;
    case ResponseType::plain: return QString::fromUtf8(bytes);
    case ResponseType::json: break;
    }
    if (bytes.trimmed().isEmpty()) return nlohmann::ordered_json();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded()) return QString::fromUtf8(bytes);
    return json;
}

HttpErrorKind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return HttpErrorKind::connectionError;
    default:
        return HttpErrorKind::unknown;
    }
}

// The form of one file part; the file is opened here and read while the body goes out.
std::unique_ptr<QHttpMultiPart> multipartBody(const MultipartFileBody& body, const HttpRequest& request) {
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    auto* file = new QFile(body.filePath, form.get());
    if (!file->open(QIODevice::ReadOnly))
        throw HttpError(HttpErrorKind::unknown, request, QStringLiteral("The file to send cannot be read: ") + file->errorString());
    QString fileName = body.fileName;
    fileName.replace(QLatin1Char('"'), QStringLiteral("%22"));
    QHttpPart part;
    part.setRawHeader("Content-Disposition", QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                                 .arg(body.partName, fileName).toUtf8());
    part.setRawHeader("Content-Type", body.contentType.toUtf8());
    part.setBodyDevice(file);
    form->append(part);
    return form;
}

// The answer as far as its head: status, reason, headers and final address, no body.
HttpResponse headOf(const QNetworkReply& reply, const HttpRequest& request) {
    HttpResponse head;
    head.request = request;
    head.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    head.statusMessage = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    head.headers = reply.rawHeaderPairs();
    head.realUri = reply.url();
    return head;
}

QCoro::Task<> writeToDevice(QIODevice* device, QByteArray chunk) {
    if (device->write(chunk) != chunk.size())
        throw IwError(QStringLiteral("The answer cannot be written: ") + device->errorString());
    co_return;
}

// The request's own sink, or one that writes into its receive device, or none.
BodySink sinkOf(const HttpRequest& request) {
    if (request.receiveSink || !request.receiveDevice) return request.receiveSink;
    BodySink sink;
    sink.write = [device = request.receiveDevice](QByteArray chunk) { return writeToDevice(device, std::move(chunk)); };
    return sink;
}

// What the sink took: its failure, if it failed (a task cannot carry an exception_ptr itself),
// and the bytes handed to it.
struct SinkOutcome {
    std::exception_ptr failure;
    qint64 bytes = 0;
};

// The body length the answer announced, when the bytes it delivers must come to it: not for an
// answer without a body, nor for one that Qt decodes (its length counts the encoded bytes).
std::optional<qint64> announcedLength(const QNetworkReply& reply, const HttpRequest& request, int status) {
    if (request.method == QLatin1String("HEAD") || status < 200 || status == 204 || status == 304) return std::nullopt;
    if (reply.hasRawHeader("Content-Encoding")) return std::nullopt;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return std::nullopt;
    return length.toLongLong();
}

// Hands the body of a 2xx answer to the sink, one awaited step at a time, until the reply has
// finished and nothing is left to read; bytes that came before a broken connection are handed
// on too. An error answer is left to arrive whole. Returns the sink's failure, after dropping
// the connection.
QCoro::Task<SinkOutcome> streamBody(QNetworkReply& reply, ReplyWatch& watch, const HttpRequest& request, const BodySink& sink) {
    bool begun = false;
    qint64 handed = 0;
    while (!watch.abortReason()) {
        const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && !isSuccess(status.toInt())) {
            reply.setReadBufferSize(0);
        } else if (status.isValid() && (reply.bytesAvailable() > 0 || reply.isFinished())) {
            try {
                if (!begun) {
                    begun = true;
                    if (sink.begin) {
                        const HttpResponse head = headOf(reply, request);
                        QCoro::Task<> beginning = sink.begin(head);
                        co_await std::move(beginning);
                    }
                    continue;
                }
                if (reply.bytesAvailable() > 0) {
                    const qint64 most = request.receiveBufferSize > 0 ? request.receiveBufferSize : reply.bytesAvailable();
                    QByteArray chunk = reply.read(most);
                    handed += chunk.size();
                    QCoro::Task<> writing = sink.write(std::move(chunk));
                    co_await std::move(writing);
                    continue;
                }
            } catch (...) {
                reply.abort();
                co_return SinkOutcome{std::current_exception(), handed};
            }
        }
        if (reply.isFinished()) break;
        co_await watch.nextActivity();
    }
    co_return SinkOutcome{nullptr, handed};
}

}  // namespace

QCoro::Task<HttpResponse> transfer(QNetworkAccessManager& network, HttpRequest request) {
    if (request.cancelToken.isCancelled()) throw HttpError(HttpErrorKind::cancel, request, request.cancelToken.reason());

    QNetworkRequest wire = networkRequest(request);
    QIODevice* upload = nullptr;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QHttpMultiPart> form;
    if (const auto* multipart = std::get_if<MultipartFileBody>(&request.body)) {
        form = multipartBody(*multipart, request);
        wire.setRawHeader("Content-Type", "multipart/form-data; boundary=" + form->boundary());
    } else if (const auto* stream = std::get_if<StreamBody>(&request.body)) {
        upload = stream->device;
        wire.setHeader(QNetworkRequest::ContentLengthHeader, stream->length);
    } else if (!std::holds_alternative<std::monostate>(request.body)) {
        buffer = std::make_unique<QBuffer>();
        buffer->setData(bodyBytes(request.body));
        buffer->open(QIODevice::ReadOnly);
        upload = buffer.get();
        wire.setHeader(QNetworkRequest::ContentLengthHeader, buffer->size());
    } else if (request.method == QLatin1String("POST") || request.method == QLatin1String("PUT") || request.method == QLatin1String("PATCH")) {
        // A method that may carry a body says that it carries none; servers may refuse it otherwise.
        wire.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    }

    const bool hasBody = upload != nullptr || form != nullptr;
    std::unique_ptr<QNetworkReply> reply(form ? network.sendCustomRequest(wire, request.method.toUtf8(), form.get())
                                              : network.sendCustomRequest(wire, request.method.toUtf8(), upload));
    ReplyWatch watch(reply.get(), request, hasBody);
    const BodySink sink = sinkOf(request);
    SinkOutcome sunk;
    // Resumed on a later loop turn, never inside the finished signal: a limit or a cancel raises
    // that signal from within QNetworkReply::abort(), which goes on using the reply after it,
    // and this frame deletes the reply and the watch whose timer may be firing.
    if (sink) {
        reply->setReadBufferSize(request.receiveBufferSize);
        QCoro::Task<SinkOutcome> streaming = streamBody(*reply, watch, request, sink);
        sunk = co_await std::move(streaming);
    } else if (!reply->isFinished()) {
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    }

    if (sunk.failure) {
        try {
            std::rethrow_exception(sunk.failure);
        } catch (const HttpError&) {
            throw;
        } catch (...) {
            throw HttpError(HttpErrorKind::unknown, request, errorText(std::current_exception()));
        }
    }
    if (watch.abortReason()) throw HttpError(*watch.abortReason(), request, watch.abortMessage());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw HttpError(kindOf(reply->error()), request, reply->errorString());
    // A connection lost after the status line (a body cut short) fails the call: a partial
    // body is never handed on as the answer. Errors from 100 up only echo the HTTP status.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        throw HttpError(kindOf(reply->error()), request, reply->errorString());

    HttpResponse response = headOf(*reply, request);
    const bool streamed = sink && isSuccess(response.statusCode);
    const QByteArray body = streamed ? QByteArray() : reply->readAll();
    // Qt may finish a reply whose connection closed before the announced end without an error.
    const qint64 delivered = streamed ? sunk.bytes : body.size();
    const std::optional<qint64> announced = announcedLength(*reply, request, response.statusCode);
    if (announced && delivered != *announced)
        throw HttpError(HttpErrorKind::connectionError, request,
                        QStringLiteral("The connection ended after %1 of the %2 bytes announced.").arg(delivered).arg(*announced));
    response.data = streamed ? ResponseData(QByteArray()) : decode(body, request.responseType);
    co_return response;
}

}  // namespace iw::http
