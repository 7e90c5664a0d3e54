#pragma once
// The HTTP client: one QNetworkAccessManager on the UI thread under base options, an ordered
// interceptor chain, cancel tokens, progress and typed errors. Time limits run on iw::clock().
// Proxies come from the resolver, asked for every request; Qt's system proxy settings are
// never consulted. Every call ends with a response or an HttpError.

#include "http_client/http_error.h"
#include "http_client/http_request.h"
#include "http_client/http_response.h"
#include "http_client/interceptor.h"
#include "http_client/proxy_decision.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace iw::http {

struct HttpOptions {
    QString baseUrl;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds sendTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    QString contentType;  // set as the first header of every prepared request when not empty
    ResponseType responseType = ResponseType::json;
};

using ProxyResolver = std::function<ProxyDecision(const QUrl& address)>;

class HttpClient {
public:
    explicit HttpClient(HttpOptions options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpOptions& options() { return options_; }
    const HttpOptions& options() const { return options_; }

    // Interceptors run in the order they were added.
    void addInterceptor(Interceptor interceptor);
    std::size_t interceptorCount() const { return interceptors_.size(); }

    // Without a resolver every connection is direct.
    void setProxyResolver(ProxyResolver resolver);

    // A request carrying the base options; the caller sets body and extra headers.
    HttpRequest prepare(const QString& method, const QString& path) const;

    // Runs the interceptors and the transfer. Throws HttpError, also for an interceptor that
    // throws something else (kind unknown).
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    QCoro::Task<HttpResponse> intercept(HttpRequest request);
    QCoro::Task<HttpResponse> transferAndIntercept(HttpRequest request, std::vector<Interceptor> chain);

    HttpOptions options_;
    std::vector<Interceptor> interceptors_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace iw::http
