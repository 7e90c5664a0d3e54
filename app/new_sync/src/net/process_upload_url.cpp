/*
 * Moves an upload address onto the HTTP client's base URL: scheme, host and port come from the
 * base, path and query from the address. An address that cannot be moved is returned unchanged.
 */
#include "new_sync/net/process_upload_url.h"

#include "lib_base/alog.h"
#include "lib_base/http_manager.h"

#include <QUrl>

namespace iw::file_sync {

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
    // The base's path is replaced, not joined: base path /api and target path /up give /up.
    moved.setPath(target.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    if (target.hasQuery()) moved.setQuery(target.query(QUrl::FullyEncoded), QUrl::TolerantMode);
    return moved.toString(QUrl::FullyEncoded);
}

QString processUploadUrl(const QString& url) {
    return processUploadUrl(url, HttpManager::_getInstance().client().options().baseUrl);
}

}  // namespace iw::file_sync
