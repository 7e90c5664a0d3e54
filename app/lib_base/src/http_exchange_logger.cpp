#include "lib_base/http_exchange_logger.h"

#include <QFileInfo>
#include <QStringList>

#include <source_location>

namespace iw {
namespace {

using namespace http;

class ExchangeLog {
public:
    explicit ExchangeLog(LogLineSink sink) : sink_(std::move(sink)) {}

    void line(const QString& text) const { sink_(text, std::source_location::current()); }
    void field(const QString& key, const QString& value) const { line(key + QStringLiteral(": ") + value); }
    void lines(const QString& text) const {
        for (const QString& part : text.split(QLatin1Char('\n'))) line(part);
    }

    void request(const HttpRequest& request) const {
        line(QStringLiteral("*** Request ***"));
        field(QStringLiteral("uri"), request.uri().toString());
        field(QStringLiteral("method"), request.method);
        field(QStringLiteral("responseType"), responseTypeName(request.responseType));
        field(QStringLiteral("followRedirects"), QStringLiteral("true"));
        field(QStringLiteral("persistentConnection"), QStringLiteral("true"));
        field(QStringLiteral("connectTimeout"), exchangeLogDuration(request.connectTimeout));
        field(QStringLiteral("sendTimeout"), exchangeLogDuration(request.sendTimeout));
        field(QStringLiteral("receiveTimeout"), exchangeLogDuration(request.receiveTimeout));
        field(QStringLiteral("transformTimeout"), QStringLiteral("null"));
        field(QStringLiteral("receiveDataWhenStatusError"), QStringLiteral("true"));
        field(QStringLiteral("extra"), logText(request.extra));
        line(QStringLiteral("headers:"));
        for (const auto& [name, value] : request.headers) line(QLatin1Char(' ') + name + QStringLiteral(": ") + value);
        line(QStringLiteral("data:"));
        lines(requestBodyText(request.body));
        line(QString());
    }

    void response(const HttpResponse& response) const {
        line(QStringLiteral("*** Response ***"));
        field(QStringLiteral("uri"), response.realUri.toString());
        line(QStringLiteral("Response Text:"));
        lines(dataText(response.data));
    }

    void error(const HttpError& error) const {
        line(QStringLiteral("*** HttpError ***:"));
        field(QStringLiteral("uri"), error.request().uri().toString());
        line(error.text());
        if (error.response()) response(*error.response());
        line(QString());
    }

private:
    LogLineSink sink_;
};

}  // namespace

QString requestBodyText(const http::RequestBody& body) {
    using namespace http;
    if (const auto* json = std::get_if<nlohmann::ordered_json>(&body))
        return QString::fromStdString(json->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    if (const auto* bytes = std::get_if<QByteArray>(&body)) return QStringLiteral("<%1 bytes>").arg(bytes->size());
    if (const auto* stream = std::get_if<StreamBody>(&body)) return QStringLiteral("<%1 bytes>").arg(stream->length);
    if (const auto* form = std::get_if<MultipartFileBody>(&body))
        return QStringLiteral("<form data: %1 of %2 bytes>").arg(form->partName).arg(QFileInfo(form->filePath).size());
    return QStringLiteral("null");
}

QString exchangeLogDuration(std::chrono::milliseconds duration) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(duration).count();
    const auto hours = micros / 3'600'000'000LL;
    const auto minutes = micros / 60'000'000LL % 60;
    const auto seconds = micros / 1'000'000LL % 60;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros % 1'000'000LL, 6, 10, QLatin1Char('0'));
}

http::Interceptor httpExchangeLogger(LogLineSink sink) {
    auto log = std::make_shared<const ExchangeLog>(std::move(sink));
    http::Interceptor interceptor;
    interceptor.onRequest = [log](HttpRequest request) -> QCoro::Task<RequestStep> {
        log->request(request);
        co_return RequestStep::next(std::move(request));
    };
    interceptor.onResponse = [log](HttpResponse response) -> QCoro::Task<ResponseStep> {
        log->response(response);
        log->line(QString());
        co_return ResponseStep::next(std::move(response));
    };
    interceptor.onError = [log](HttpError error) -> QCoro::Task<ErrorStep> {
        log->error(error);
        co_return ErrorStep::next(std::move(error));
    };
    return interceptor;
}

}  // namespace iw
