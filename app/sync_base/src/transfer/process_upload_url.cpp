/*
 * Rewrites upload addresses to the origin of the configured API base URL and tells whether an
 * address lies on that origin. Both work from the HTTP manager's current base URL.
 */
#include "sync_base/transfer/process_upload_url.h"

#include "lib_base/alog.h"
#include "lib_base/http_manager.h"

#include <QUrl>

namespace iw::sync_base {

// Keeps the path and query of url and takes scheme, host and port from baseUrl, whose own path is
// replaced: a base on port 8443 with path /api and a target /up?id=1 give /up?id=1 on port 8443.
// Empty, unparsable or scheme-less input returns url as it came, so callers can't assume that the
// origin was changed.
QString processUploadUrl(const QString& url, const QString& baseUrl) {
    if (baseUrl.isEmpty() || url.isEmpty()) return url;
    const QUrl base(baseUrl, QUrl::StrictMode);
    const QUrl target(url, QUrl::StrictMode);
    if (!base.isValid() || !target.isValid()) {
        const QString error = !base.isValid() ? base.errorString() : target.errorString();
        ALog(QStringLiteral("[URL处理] 解析URL失败: ") + url + QStringLiteral(", 错误: ") + error);
        return url;
    }
    if (base.scheme().isEmpty() || target.scheme().isEmpty()) return url;
    QUrl moved = base;
    // Reading the path fully encoded and setting it in tolerant mode keeps escapes as they are;
    // the default decoded mode would turn %2F into %252F.
    moved.setPath(target.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (target.hasQuery()) moved.setQuery(target.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    return moved.toString(QUrl::FullyEncoded);
}

QString processUploadUrl(const QString& url) {
    return processUploadUrl(url, HttpManager::_getInstance().client().options().baseUrl);
}

namespace {

// Fills in the scheme's default port, so that https without a port equals https with 443. Other
// schemes without a port give -1.
int portOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

}  // namespace

// An empty or invalid base URL makes every address fail, as does an address without scheme or
// host.
bool onApiOrigin(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QUrl base(HttpManager::_getInstance().client().options().baseUrl, QUrl::StrictMode);
    if (!url.isValid() || !base.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return false;
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(base);
}

}  // namespace iw::sync_base
