#include "lib_base/push_address.h"

namespace iw {

QString _getSocketUrl(const PushSocketSources& sources) {
    const QString baseUrl = sources.baseUrl();
    for (const PushHost& host : sources.pushHosts())
        if (host.apiBaseUrl == baseUrl) return host.pushHost;
    if (!sources.isPrivate()) throw PushAddressError(QStringLiteral("unknown baseUrl"));
    const std::optional<QString> privateCloudUrl = sources.privateCloudUrl();
    if (!privateCloudUrl) throw PushAddressError(QStringLiteral("missing value: privateCloudUrl"));
    return *privateCloudUrl;
}

}  // namespace iw
