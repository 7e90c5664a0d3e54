#pragma once
// The one error type of HTTP calls: its kind, the request, and the response when there was one.

#include "http_client/http_request.h"
#include "http_client/http_response.h"
#include "core/iw_error.h"

#include <QString>

#include <optional>

namespace iw::http {

enum class HttpErrorKind { connectionTimeout, sendTimeout, receiveTimeout, badResponse, cancel, connectionError, unknown };
QString errorKindName(HttpErrorKind kind);

class HttpError : public IwError {
public:
    HttpError(HttpErrorKind kind, HttpRequest request, QString message, std::optional<HttpResponse> response = {});

    HttpErrorKind kind() const { return kind_; }
    const HttpRequest& request() const { return request_; }
    const std::optional<HttpResponse>& response() const { return response_; }
    const QString& message() const { return message_; }
    // "HttpError [kind]: message"
    QString text() const;

private:
    HttpErrorKind kind_;
    HttpRequest request_;
    QString message_;
    std::optional<HttpResponse> response_;
};

}  // namespace iw::http
