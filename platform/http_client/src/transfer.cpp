#include "transfer.h"

#include "http_client/http_error.h"
#include "reply_watch.h"

#include <QBuffer>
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

}  // namespace

QCoro::Task<HttpResponse> transfer(QNetworkAccessManager& network, HttpRequest request) {
    if (request.cancelToken.isCancelled()) throw HttpError(HttpErrorKind::cancel, request, request.cancelToken.reason());

    QNetworkRequest wire = networkRequest(request);
    QIODevice* upload = nullptr;
    std::unique_ptr<QBuffer> buffer;
    if (const auto* stream = std::get_if<StreamBody>(&request.body)) {
        upload = stream->device;
        wire.setHeader(QNetworkRequest::ContentLengthHeader, stream->length);
    } else if (!std::holds_alternative<std::monostate>(request.body)) {
        buffer = std::make_unique<QBuffer>();
        buffer->setData(bodyBytes(request.body));
        buffer->open(QIODevice::ReadOnly);
        upload = buffer.get();
        wire.setHeader(QNetworkRequest::ContentLengthHeader, buffer->size());
    }

    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(wire, request.method.toUtf8(), upload));
    ReplyWatch watch(reply.get(), request, upload != nullptr);
    // Resumed on the next loop turn, not inside the finished signal: a limit or a cancel raises
    // that signal from within QNetworkReply::abort(), which goes on using the reply after it,
    // and this frame deletes the reply and the watch whose timer may be firing.
    if (!reply->isFinished()) co_await qCoro(reply.get(), &QNetworkReply::finished);

    if (watch.abortReason()) throw HttpError(*watch.abortReason(), request, watch.abortMessage());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw HttpError(kindOf(reply->error()), request, reply->errorString());

    HttpResponse response;
    response.request = request;
    response.statusCode = status.toInt();
    response.statusMessage = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.headers = reply->rawHeaderPairs();
    response.realUri = reply->url();
    response.data = decode(reply->readAll(), request.responseType);
    co_return response;
}

}  // namespace iw::http
