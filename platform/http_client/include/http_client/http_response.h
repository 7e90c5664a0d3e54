#pragma once
// A response as the caller gets it: status, headers, the body in the requested form, and the
// request that produced it.

#include "http_client/http_request.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <variant>

namespace iw::http {

// The body: JSON for ResponseType::json (text that is not JSON stays text, an empty body is
// null JSON), text for plain, bytes for bytes.
using ResponseData = std::variant<nlohmann::ordered_json, QString, QByteArray>;

struct HttpResponse {
    HttpRequest request;
    int statusCode = 0;
    QString statusMessage;
    QList<QPair<QByteArray, QByteArray>> headers;
    ResponseData data;
    QUrl realUri;  // the final address after redirects

    QString header(const QByteArray& name) const;
};

// The text form of a body: JSON encoded as JSON, text as itself, bytes as "<N bytes>".
QString dataText(const ResponseData& data);

}  // namespace iw::http
