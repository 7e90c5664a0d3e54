#include "http_client/http_request.h"

namespace iw::http {

QString responseTypeName(ResponseType type) {
    switch (type) {
    case ResponseType::json: return QStringLiteral("json");
    case ResponseType::plain: return QStringLiteral("plain");
    case ResponseType::bytes: return QStringLiteral("bytes");
    }
    return {};
}

QUrl HttpRequest::uri() const {
    if (path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"))) return QUrl(path);
    if (path.isEmpty()) return QUrl(baseUrl);
    const bool baseSlash = baseUrl.endsWith(QLatin1Char('/'));
    const bool pathSlash = path.startsWith(QLatin1Char('/'));
    if (baseSlash && pathSlash) return QUrl(baseUrl + path.mid(1));
    if (!baseSlash && !pathSlash && !baseUrl.isEmpty()) return QUrl(baseUrl + QLatin1Char('/') + path);
    return QUrl(baseUrl + path);
}

QString HttpRequest::header(const QString& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

void HttpRequest::setHeader(const QString& name, const QString& value) {
    for (auto& [key, existing] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            existing = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

}  // namespace iw::http
