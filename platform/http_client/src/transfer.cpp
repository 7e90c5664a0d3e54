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

#include <memory>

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
    QString writeFailure;
    const auto drainIntoDevice = [&] {
        if (!request.receiveDevice || !writeFailure.isEmpty()) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) return;
        const QByteArray chunk = reply->readAll();
        if (request.receiveDevice->write(chunk) == chunk.size()) return;
        writeFailure = QStringLiteral("The answer cannot be written: ") + request.receiveDevice->errorString();
        reply->abort();
    };
    if (request.receiveDevice) QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drainIntoDevice);
    // Resumed on the next loop turn, not inside the finished signal: a limit or a cancel raises
    // that signal from within QNetworkReply::abort(), which goes on using the reply after it,
    // and this frame deletes the reply and the watch whose timer may be firing.
    if (!reply->isFinished()) co_await qCoro(reply.get(), &QNetworkReply::finished);

    if (!writeFailure.isEmpty()) throw HttpError(HttpErrorKind::unknown, request, writeFailure);
    if (watch.abortReason()) throw HttpError(*watch.abortReason(), request, watch.abortMessage());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw HttpError(kindOf(reply->error()), request, reply->errorString());
    // A connection lost after the status line (a body cut short) fails the call: a partial
    // body is never handed on as the answer. Errors from 100 up only echo the HTTP status.
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        throw HttpError(kindOf(reply->error()), request, reply->errorString());

    HttpResponse response;
    response.request = request;
    response.statusCode = status.toInt();
    response.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.headers = reply->rawHeaderPairs();
    response.realUri = reply->url();
    drainIntoDevice();
    if (!writeFailure.isEmpty()) throw HttpError(HttpErrorKind::unknown, request, writeFailure);
    const bool streamed = request.receiveDevice && response.statusCode >= 200 && response.statusCode <= 299;
    response.data = streamed ? ResponseData(QByteArray()) : decode(reply->readAll(), request.responseType);
    co_return response;
}

}  // namespace iw::http
