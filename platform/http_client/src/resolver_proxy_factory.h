#pragma once
// A QNetworkProxyFactory that asks our resolver for every request, so Qt's own system proxy
// configuration never comes into play.

#include "http_client/http_client.h"

#include <QNetworkProxyFactory>

namespace iw::http {

class ResolverProxyFactory final : public QNetworkProxyFactory {
public:
    explicit ResolverProxyFactory(ProxyResolver resolver) : resolver_(std::move(resolver)) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return {resolver_(query.url()).toNetworkProxy()};
    }

private:
    ProxyResolver resolver_;
};

}  // namespace iw::http
