#include "http_client/proxy_decision.h"

namespace iw::http {

ProxyDecision ProxyDecision::proxy(QString host, quint16 port, QString user, QString password) {
    return {false, std::move(host), port, std::move(user), std::move(password)};
}

QString ProxyDecision::text() const {
    if (direct) return QStringLiteral("DIRECT");
    const QString credentials = user.isEmpty() && password.isEmpty() ? QString() : QStringLiteral("***@");
    return QStringLiteral("PROXY ") + credentials + host + QLatin1Char(':') + QString::number(port);
}

QNetworkProxy ProxyDecision::toNetworkProxy() const {
    if (direct) return QNetworkProxy(QNetworkProxy::NoProxy);
    QString bareHost = host;
    if (bareHost.startsWith(QLatin1Char('[')) && bareHost.endsWith(QLatin1Char(']'))) bareHost = bareHost.mid(1, bareHost.size() - 2);
    return QNetworkProxy(QNetworkProxy::HttpProxy, bareHost, port, user, password);
}

}  // namespace iw::http
