#include "lib_base/base_http_manager.h"

#include "lib_base/console.h"
#include "core/iw_error.h"
#include "lib_base/system_proxy_source.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <exception>

namespace iw::base_http_manager {
namespace {

using http::ProxyDecision;

constexpr quint16 defaultProxyPort = 1080;

QString variable(const ProxySources& sources, const QString& lower, const QString& upper) {
    const QString value = sources.environment.value(lower);
    return value.isEmpty() ? sources.environment.value(upper) : value;
}

// "scheme://user:password@host:port/path" with every part but the host optional.
ProxyDecision parseProxyAddress(QString text) {
    text = text.trimmed();
    if (const qsizetype scheme = text.indexOf(QLatin1String("://")); scheme >= 0) text = text.mid(scheme + 3);
    if (const qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0) text.truncate(slash);
    QString user;
    QString password;
    if (const qsizetype at = text.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString credentials = text.left(at);
        text = text.mid(at + 1);
        const qsizetype colon = credentials.indexOf(QLatin1Char(':'));
        user = credentials.left(colon);
        if (colon >= 0) password = credentials.mid(colon + 1);
    }
    QString host = text;
    quint16 port = defaultProxyPort;
    const qsizetype bracket = text.lastIndexOf(QLatin1Char(']'));
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon > bracket) {
        bool ok = false;
        const uint value = text.mid(colon + 1).toUInt(&ok);
        if (!ok || value == 0 || value > 65535) throw IwError(QStringLiteral("bad proxy port in ") + host);
        port = static_cast<quint16>(value);
        host = text.left(colon);
    }
    if (host.isEmpty()) throw IwError(QStringLiteral("proxy address without a host"));
    return ProxyDecision::proxy(host, port, user, password);
}

// The host as no_proxy entries write it: IPv6 addresses in brackets.
QString bypassForm(const QUrl& address) {
    const QString host = address.host().toLower();
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

bool bypassed(const QUrl& address, const ProxySources& sources) {
    const QString host = bypassForm(address);
    for (QString entry : variable(sources, QStringLiteral("no_proxy"), QStringLiteral("NO_PROXY")).split(QLatin1Char(','))) {
        entry = entry.trimmed().toLower();
        if (entry.startsWith(QLatin1Char('.'))) entry.remove(0, 1);
        if (entry.isEmpty()) continue;
        if (host == entry || host.endsWith(QLatin1Char('.') + entry)) return true;
    }
    return false;
}

ProxyDecision environmentProxy(const QUrl& address, const ProxySources& sources) {
    const QString scheme = address.scheme().toLower();
    QString value;
    if (scheme == QLatin1String("http")) value = variable(sources, QStringLiteral("http_proxy"), QStringLiteral("HTTP_PROXY"));
    else if (scheme == QLatin1String("https"))
        value = variable(sources, QStringLiteral("https_proxy"), QStringLiteral("HTTPS_PROXY"));
    if (value.trimmed().isEmpty()) return ProxyDecision::directConnection();
    return parseProxyAddress(value);
}

// The system's "PROXY <server list>": "host:port" serves every scheme; "http=a:1;https=b:2"
// names one per scheme, and a scheme without an entry connects directly.
ProxyDecision systemProxy(const QString& answer, const QUrl& address) {
    if (!answer.startsWith(QLatin1String("PROXY "))) return ProxyDecision::directConnection();
    const QString scheme = address.scheme().toLower();
    QString shared;
    for (const QString& rawEntry : answer.mid(6).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString entry = rawEntry.trimmed();
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0) {
            if (shared.isEmpty()) shared = entry;
        } else if (entry.left(equals).trimmed().toLower() == scheme) {
            return parseProxyAddress(entry.mid(equals + 1));
        }
    }
    return shared.isEmpty() ? ProxyDecision::directConnection() : parseProxyAddress(shared);
}

}  // namespace

http::HttpOptions getOptions(const QString& baseUrl) {
    using std::chrono::seconds;
    http::HttpOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = seconds(120);
    options.sendTimeout = seconds(120);
    options.receiveTimeout = seconds(120);
    options.contentType = QStringLiteral("application/json");
    options.responseType = http::ResponseType::json;
    return options;
}

ProxySources processProxySources() {
    ProxySources sources;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) sources.environment.insert(name, environment.value(name));
    sources.system = systemInternetSettings();
    return sources;
}

http::ProxyDecision _getProxyForUrl(const QUrl& address, const ProxySources& sources) {
    const ConsolePrinter print = sources.print ? sources.print : ConsolePrinter(printToStdout);
    try {
        if (bypassed(address, sources)) {
            print(QStringLiteral("_getProxyForUrl : DIRECT"));
            return ProxyDecision::directConnection();
        }
        const ProxyDecision fromEnvironment = environmentProxy(address, sources);
        print(QStringLiteral("_getProxyForUrl : ") + fromEnvironment.text());
        if (!fromEnvironment.direct || !sources.system) return fromEnvironment;

        const std::optional<QString> answer = WindowsProxyHelper::getProxyFromRegistry(*sources.system, print);
        const ProxyDecision fromSystem = answer ? systemProxy(*answer, address) : ProxyDecision::directConnection();
        print(QStringLiteral("_getProxyForUrl :systemProxy : ") + (answer ? fromSystem.text() : QStringLiteral("null")));
        return fromSystem;
    } catch (const std::exception& error) {
        print(QStringLiteral("获取代理设置失败: ") + QString::fromUtf8(error.what()));
        return ProxyDecision::directConnection();
    }
}

}  // namespace iw::base_http_manager
