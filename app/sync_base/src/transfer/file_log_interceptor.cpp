/*
 * Writes each HTTP exchange of a client to a line sink and passes it on unchanged.
 * FileLogInterceptor() wraps one FileLog in three hooks, for the request, the response and the
 * error, which share it and so write to the same sink. Responses and errors print the server's
 * answer through the same method.
 */
#include "sync_base/transfer/file_log_interceptor.h"

#include "lib_base/http_exchange_logger.h"

namespace iw::sync_base {
namespace {

using namespace http;

class FileLog {
public:
    explicit FileLog(LogLineSink sink) : sink_(std::move(sink)) {}

    // The source location is taken here, so the sink gets this same place for every entry, not the
    // caller's.
    void line(const QString& text) const { sink_(text, std::source_location::current()); }
    void entry(const QString& key, const QString& value) const { line(key + QStringLiteral(": ") + value); }

    void request(const HttpRequest& request) const {
        line(QStringLiteral("*** Request ***"));
        entry(QStringLiteral("uri"), request.uri().toString());
        entry(QStringLiteral("method"), request.method);
        entry(QStringLiteral("responseType"), responseTypeName(request.responseType));
        entry(QStringLiteral("followRedirects"), QStringLiteral("true"));
        entry(QStringLiteral("connectTimeout"), exchangeLogDuration(request.connectTimeout));
        entry(QStringLiteral("receiveTimeout"), exchangeLogDuration(request.receiveTimeout));
        entry(QStringLiteral("extra"), logText(request.extra));
        line(QStringLiteral("headers:"));
        // The blank in front indents a header under its heading: a header "Accept" is written as "
        // Accept: " and its value.
        for (const auto& [name, value] : request.headers) entry(QLatin1Char(' ') + name, value);
        line(QString());
    }

    void answer(const HttpResponse& response) const {
        entry(QStringLiteral("uri"), response.realUri.toString());
        line(QStringLiteral("Response Text:"));
        // Each line of the body goes to the sink as a call of its own: "a\nb" gives two calls, and
        // an empty body still gives one empty line.
        for (const QString& part : dataText(response.data).split(QLatin1Char('\n'))) line(part);
    }

    void response(const HttpResponse& response) const {
        line(QStringLiteral("*** Response ***"));
        answer(response);
        line(QString());
    }

    void error(const HttpError& error) const {
        line(QStringLiteral("*** HttpError ***:"));
        entry(QStringLiteral("uri"), error.request().uri().toString());
        line(error.text());
        // A request can fail before any answer came, so the response part is written only when
        // there is one.
        if (error.response()) answer(*error.response());
        line(QString());
    }

private:
    LogLineSink sink_;
};

}  // namespace

http::Interceptor FileLogInterceptor(LogLineSink sink) {
    // The hooks hold the log by shared pointer, so it lives until the last of them is gone.
    auto log = std::make_shared<const FileLog>(std::move(sink));
    http::Interceptor interceptor;
    // The captured pointer belongs to the lambda, not to the coroutine's frame, so the hooks use
    // it before any suspension. Logging also has to come before the move, which hands the
    // request's content on.
    interceptor.onRequest = [log](HttpRequest request) -> QCoro::Task<RequestStep> {
        log->request(request);
        co_return RequestStep::next(std::move(request));
    };
    interceptor.onResponse = [log](HttpResponse response) -> QCoro::Task<ResponseStep> {
        log->response(response);
        co_return ResponseStep::next(std::move(response));
    };
    interceptor.onError = [log](HttpError error) -> QCoro::Task<ErrorStep> {
        log->error(error);
        co_return ErrorStep::next(std::move(error));
    };
    return interceptor;
}

}  // namespace iw::sync_base
