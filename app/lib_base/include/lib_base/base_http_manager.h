#pragma once
// The base options of the application's HTTP client and the proxy decision for each address.

#include "http_client/http_client.h"
#include "http_client/proxy_decision.h"
#include "lib_base/console.h"

#include <QHash>
#include <QString>
#include <QUrl>


namespace iw {

class InternetSettingsRegistry;

namespace base_http_manager {

// Base address as given; 120 s for connecting, sending and receiving; JSON in and out.
http::HttpOptions getOptions(const QString& baseUrl);

// What the proxy decision reads: the environment and the system's proxy settings.
struct ProxySources {
    QHash<QString, QString> environment;  // "http_proxy", "no_proxy", ... as the process has them
    InternetSettingsRegistry* system = nullptr;  // nullptr: no system proxy on this platform
    ConsolePrinter print;  // standard output when empty
};

// The process environment and this platform's system settings.
ProxySources processProxySources();

// The proxy for one address. A no_proxy match is final; otherwise the environment's proxy for
// the scheme, then the system's; any failure gives a direct connection.
http::ProxyDecision _getProxyForUrl(const QUrl& address, const ProxySources& sources);

}  // namespace base_http_manager
}  // namespace iw
