#include "oss_client/oss_http.h"

#include "oss_log.h"

#include <QStringList>
#include <QUrl>

namespace iw::oss {
namespace {

std::function<QString(const QString&)>& originMap() {
    static std::function<QString(const QString&)> map;
    return map;
}

void logLines(const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n'))) ossLog(line);
}

void logResponse(const http::HttpResponse& response) {
    ossLog(QStringLiteral("*** Response ***"));
    ossLog(QStringLiteral("statusCode: %1").arg(response.statusCode));
    ossLog(QStringLiteral("headers:"));
    for (const auto& [name, value] : response.headers)
        ossLog(QLatin1Char(' ') + QString::fromUtf8(name) + QStringLiteral(": ") + QString::fromUtf8(value));
    ossLog(QStringLiteral("Response Text:"));
    logLines(http::dataText(response.data));
}

http::Interceptor responseLogger() {
    http::Interceptor logger;
    logger.onResponse = [](http::HttpResponse response) -> QCoro::Task<http::ResponseStep> {
        logResponse(response);
        co_return http::ResponseStep::next(std::move(response));
    };
    logger.onError = [](http::HttpError error) -> QCoro::Task<http::ErrorStep> {
        ossLog(QStringLiteral("*** HttpError ***: ") + error.text());
        if (error.response()) logResponse(*error.response());
        co_return http::ErrorStep::next(std::move(error));
    };
    return logger;
}

}  // namespace

std::unique_ptr<http::HttpClient> OssHttp::createClient() {
    http::HttpOptions options;
    options.connectTimeout = connectTimeout;
    options.sendTimeout = sendTimeout;
    options.receiveTimeout = receiveTimeout;
    options.responseType = http::ResponseType::plain;
    auto client = std::make_unique<http::HttpClient>(std::move(options));
    client->addInterceptor(responseLogger());
    return client;
}

QString OssHttp::requestAddress(const OssConfig& config, const QString& objectKey, const QString& subResource) {
    const QString origin = config.baseAddress();
    QUrl address(originMap() ? originMap()(origin) : origin);
    address.setPath(QLatin1Char('/') + objectKey, QUrl::DecodedMode);
    if (!subResource.isEmpty()) address.setQuery(subResource);
    return address.toString(QUrl::FullyEncoded);
}

void OssHttp::setOriginMapForTests(std::function<QString(const QString& origin)> map) { originMap() = std::move(map); }

}  // namespace iw::oss
