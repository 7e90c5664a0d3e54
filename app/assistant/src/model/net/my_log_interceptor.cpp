#include "assistant/model/net/my_log_interceptor.h"

#include "lib_base/alog.h"
#include "lib_base/http_exchange_logger.h"
#include "lib_base/log_extension.h"

namespace iw::assistant {

using namespace http;

void MyLogInterceptor::print(const QString& line) const { logPrint_(LogExtension::obfuscateSignature(line)); }

void MyLogInterceptor::_printKV(const QString& key, const QString& value) const { print(key + QStringLiteral(": ") + value); }

void MyLogInterceptor::_printAll(const QString& text) const {
    for (const QString& line : text.split(QLatin1Char('\n'))) print(line);
}

void MyLogInterceptor::_printResponse(const HttpResponse& response) const {
    _printKV(QStringLiteral("uri"), response.request.uri().toString());
    print(QStringLiteral("Response Text:"));
    _printAll(dataText(response.data));
    print(QString());
}

void MyLogInterceptor::onRequest(const HttpRequest& request) const {
    print(QStringLiteral("*** Request ***"));
    _printKV(QStringLiteral("uri"), request.uri().toString());
    _printKV(QStringLiteral("method"), request.method);
    _printKV(QStringLiteral("responseType"), responseTypeName(request.responseType));
    _printKV(QStringLiteral("followRedirects"), QStringLiteral("true"));
    _printKV(QStringLiteral("connectTimeout"), exchangeLogDuration(request.connectTimeout));
    _printKV(QStringLiteral("receiveTimeout"), exchangeLogDuration(request.receiveTimeout));
    _printKV(QStringLiteral("extra"), logText(request.extra));
    print(QStringLiteral("headers:"));
    for (const auto& [name, value] : request.headers) _printKV(QLatin1Char(' ') + name, value);
    print(QStringLiteral("data:"));
    _printAll(requestBodyText(request.body));
    print(QString());
}

void MyLogInterceptor::onResponse(const HttpResponse& response) const {
    print(QStringLiteral("*** Response ***"));
    _printResponse(response);
}

void MyLogInterceptor::onError(const HttpError& error) const {
    print(QStringLiteral("*** HttpError ***:"));
    _printKV(QStringLiteral("uri"), error.request().uri().toString());
    print(error.text());
    if (error.response()) _printResponse(*error.response());
    print(QString());
}

Interceptor MyLogInterceptor::interceptor() const {
    auto self = std::make_shared<const MyLogInterceptor>(*this);
    Interceptor interceptor;
    interceptor.onRequest = [self](HttpRequest request) -> QCoro::Task<RequestStep> {
        self->onRequest(request);
        co_return RequestStep::next(std::move(request));
    };
    interceptor.onResponse = [self](HttpResponse response) -> QCoro::Task<ResponseStep> {
        self->onResponse(response);
        co_return ResponseStep::next(std::move(response));
    };
    interceptor.onError = [self](HttpError error) -> QCoro::Task<ErrorStep> {
        self->onError(error);
        co_return ErrorStep::next(std::move(error));
    };
    return interceptor;
}

}  // namespace iw::assistant
