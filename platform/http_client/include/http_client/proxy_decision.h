#pragma once
// Where one connection goes: directly, or through an HTTP proxy. Credentials from the proxy
// address travel in the proxy object only; the text form hides them.

#include <QNetworkProxy>
#include <QString>

namespace iw::http {

struct ProxyDecision {
    bool direct = true;
    QString host;
    quint16 port = 0;
    QString user;
    QString password;

    static ProxyDecision directConnection() { return {}; }
    static ProxyDecision proxy(QString host, quint16 port, QString user = {}, QString password = {});

    // "DIRECT", "PROXY host:port", or "PROXY ***@host:port" when credentials are present.
    QString text() const;
    QNetworkProxy toNetworkProxy() const;
    bool operator==(const ProxyDecision&) const = default;
};

}  // namespace iw::http
