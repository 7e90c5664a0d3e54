#include "assistant/model/net/interceptor.h"

#include "assistant/generated/json/json_convert.h"
#include "assistant/service/service_helper.h"
#include "lib_base/app_meta.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/push_service.h"

namespace iw::assistant {
namespace {

using namespace http;

const QString tokenHeader = QStringLiteral("x-access-token");

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The stored token, when there is one and the request goes to the cloud that issued it.
std::optional<QString> storedTokenFor(const HttpRequest& request) {
    const auto auth = DependencyRegistry::instance().find<AuthService>();
    const std::optional<QString> token = auth->token();
    if (!token || token->isEmpty()) return std::nullopt;
    const QString issuer = auth->lastLoginUrl().value_or(QString());
    const QUrl origin(issuer.isEmpty() ? HttpManager::_getInstance().client().options().baseUrl : issuer);
    if (!sameOrigin(request.uri(), origin)) return std::nullopt;
    return token;
}

QCoro::Task<RequestStep> onRequest(HttpRequest request) {
    request.setHeader(QStringLiteral("version"), QStringLiteral("202407"));
    if (const std::optional<QString> token = storedTokenFor(request)) request.setHeader(tokenHeader, *token);
    const QString clientId = DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId();
    if (clientId.isEmpty()) co_return RequestStep::reject(HttpError(HttpErrorKind::unknown, request, QStringLiteral("error channel")));
    request.setHeader(QStringLiteral("equipmentNo"), push_service::deviceType() + QLatin1Char('_') + clientId);
    AppMeta::applyFileSyncHeaders(request.headers);
    co_return RequestStep::next(std::move(request));
}

bool signedOutByServer(const HttpResponse& response) {
    const auto* json = std::get_if<nlohmann::ordered_json>(&response.data);
    if (!json || !json->is_object()) return false;
    const auto code = json->find("errorCode");
    return code != json->end() && jsonConvert().convert<QString>(*code) == QLatin1String("S0016");
}

QCoro::Task<ResponseStep> onResponse(HttpResponse response) {
    if (!signedOutByServer(response)) co_return ResponseStep::next(std::move(response));
    service_helper::logoutAndGoHome();
    const HttpRequest request = response.request;
    co_return ResponseStep::reject(HttpError(HttpErrorKind::cancel, request, QStringLiteral("S0016"), std::move(response)));
}

}  // namespace

http::Interceptor getInterceptor(ConsolePrinter console) {
    http::Interceptor interceptor;
    interceptor.onRequest = onRequest;
    interceptor.onResponse = onResponse;
    interceptor.onError = [console](HttpError error) -> QCoro::Task<ErrorStep> {
        if (error.response() && error.response()->statusCode == 401) {
            console(QStringLiteral("401 Error ") + error.request().uri().toString());
            const std::optional<QString> token = DependencyRegistry::instance().find<AuthService>()->token();
            const QString carried = error.request().header(tokenHeader);
            if (token && !token->isEmpty() && carried == *token) service_helper::logoutAndGoHome();
        }
        co_return ErrorStep::next(std::move(error));
    };
    return interceptor;
}

}  // namespace iw::assistant
