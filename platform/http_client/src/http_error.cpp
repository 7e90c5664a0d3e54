#include "http_client/http_error.h"

namespace iw::http {

QString errorKindName(HttpErrorKind kind) {
    switch (kind) {
    case HttpErrorKind::connectionTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badResponse: return QStringLiteral("badResponse");
    case HttpErrorKind::cancel: return QStringLiteral("cancel");
    case HttpErrorKind::connectionError: return QStringLiteral("connectionError");
    case HttpErrorKind::unknown: return QStringLiteral("unknown");
    }
    return {};
}

namespace {
QString composeText(HttpErrorKind kind, const QString& message) {
    return QStringLiteral("HttpError [%1]: %2").arg(errorKindName(kind), message);
}
}  // namespace

HttpError::HttpError(HttpErrorKind kind, HttpRequest request, QString message, std::optional<HttpResponse> response)
    : IwError(composeText(kind, message)), kind_(kind), request_(std::move(request)), message_(std::move(message)),
      response_(std::move(response)) {}

QString HttpError::text() const { return composeText(kind_, message_); }

}  // namespace iw::http
