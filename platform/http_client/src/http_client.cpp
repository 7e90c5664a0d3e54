#include "http_client/http_client.h"

#include "resolver_proxy_factory.h"
#include "transfer.h"

#include <QNetworkAccessManager>

namespace iw::http {
namespace {

QString statusMessage(const HttpResponse& response) {
    return QStringLiteral("The request answered with status %1 %2.").arg(response.statusCode).arg(response.statusMessage);
}

}  // namespace

HttpClient::HttpClient(HttpOptions options)
    : options_(std::move(options)), network_(std::make_unique<QNetworkAccessManager>()) {
    setProxyResolver({});
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(Interceptor interceptor) { interceptors_.push_back(std::move(interceptor)); }

void HttpClient::setProxyResolver(ProxyResolver resolver) {
    if (!resolver) resolver = [](const QUrl&) { return ProxyDecision::directConnection(); };
    network_->setProxyFactory(new ResolverProxyFactory(std::move(resolver)));
}

HttpRequest HttpClient::prepare(const QString& method, const QString& path) const {
    HttpRequest request;
    request.method = method;
    request.baseUrl = options_.baseUrl;
    request.path = path;
    request.responseType = options_.responseType;
    request.connectTimeout = options_.connectTimeout;
    request.sendTimeout = options_.sendTimeout;
    request.receiveTimeout = options_.receiveTimeout;
    if (!options_.contentType.isEmpty()) request.setHeader(QStringLiteral("Content-Type"), options_.contentType);
    return request;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    const HttpRequest original = request;
    try {
        co_return co_await intercept(std::move(request));
    } catch (const HttpError&) {
        throw;
    } catch (const std::exception& error) {
        // An interceptor that fails in its own way still ends the call with the client's error type.
        throw HttpError(HttpErrorKind::unknown, original, QString::fromUtf8(error.what()));
    }
}

QCoro::Task<HttpResponse> HttpClient::intercept(HttpRequest request) {
    // The chain is copied: interceptors added during the call apply to later calls only.
    const std::vector<Interceptor> chain = interceptors_;
    for (const Interceptor& interceptor : chain) {
        if (!interceptor.onRequest) continue;
        RequestStep step = co_await interceptor.onRequest(std::move(request));
        if (auto* resolved = std::get_if<RequestStep::Resolved>(&step.outcome)) co_return std::move(resolved->response);
        if (auto* rejected = std::get_if<RequestStep::Rejected>(&step.outcome)) throw std::move(rejected->error);
        request = std::get<HttpRequest>(std::move(step.outcome));
    }
    co_return co_await transferAndIntercept(std::move(request), chain);
}

QCoro::Task<HttpResponse> HttpClient::transferAndIntercept(HttpRequest request, std::vector<Interceptor> chain) {
    std::optional<HttpError> failure;
    std::optional<HttpResponse> response;
    try {
        response = co_await transfer(*network_, request);
        if (!isSuccess(response->statusCode)) {
            failure.emplace(HttpErrorKind::badResponse, request, statusMessage(*response), response);
            response.reset();
        }
    } catch (const HttpError& error) {
        failure = error;
    }

    if (response) {
        for (const Interceptor& interceptor : chain) {
            if (!interceptor.onResponse) continue;
            ResponseStep step = co_await interceptor.onResponse(std::move(*response));
            if (auto* resolved = std::get_if<ResponseStep::Resolved>(&step.outcome)) co_return std::move(resolved->response);
            if (auto* rejected = std::get_if<ResponseStep::Rejected>(&step.outcome)) throw std::move(rejected->error);
            response = std::get<HttpResponse>(std::move(step.outcome));
        }
        co_return std::move(*response);
    }

    for (const Interceptor& interceptor : chain) {
        if (!interceptor.onError) continue;
        ErrorStep step = co_await interceptor.onError(std::move(*failure));
        if (auto* resolved = std::get_if<ErrorStep::Resolved>(&step.outcome)) co_return std::move(resolved->response);
        if (auto* rejected = std::get_if<ErrorStep::Rejected>(&step.outcome)) throw std::move(rejected->error);
        failure = std::get<HttpError>(std::move(step.outcome));
    }
    throw std::move(*failure);
}

}  // namespace iw::http
