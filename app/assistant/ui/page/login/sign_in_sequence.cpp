#include "assistant/ui/page/login/sign_in_sequence.h"

#include "assistant/model/net/rest_client.h"
#include "core/iw_error.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/http_manager.h"
#include "lib_base/server_addresses.h"

namespace iw::assistant {
namespace {

using EndAnswer = BaseHttpResponse<LoginEndData>;

EndAnswer ended(LoginEndData end) { return EndAnswer{true, std::nullopt, std::nullopt, std::move(end)}; }

}  // namespace

QCoro::Task<EndAnswer> signInSequence(FirstRequests first, bool isPrivate, http::CancelToken cancel) {
    const RestClient& rest = NetClient::_getInstance().client;
    QCoro::Task<SignInAnswer> firstTry = first();
    SignInAnswer answer = co_await std::move(firstTry);
    if (!isPrivate) {
        const bool switched = answer.errorCode && F::toggleUrl(*answer.errorCode);
        HttpManager::_getInstance().setBaseUrl(F::publicBaseUrl());
        if (switched) {
            QCoro::Task<SignInAnswer> secondTry = first();
            answer = co_await std::move(secondTry);
        }
    }
    if (answer.success != true || !answer.data || !answer.data->token)
        co_return EndAnswer{false, answer.errorCode, answer.errorMsg, LoginEndData{LoginStatus::failed}};
    const QString token = *answer.data->token;

    QCoro::Task<BaseHttpResponse<BindStatusResultEntity>> asking = rest.bindStatusByToken(token, cancel);
    const BaseHttpResponse<BindStatusResultEntity> binding = co_await std::move(asking);
    const BindStatus bind = parseBindStatus(binding.data ? binding.data->bindValue : std::nullopt);
    DependencyRegistry::instance().find<AuthService>()->setBindValue(bind);
    if (bind != BindStatus::bind) co_return ended(LoginEndData{LoginStatus::unbind});

    QCoro::Task<BaseHttpResponse<UserInfoEntity>> querying = rest.queryUserByToken(token, cancel);
    const BaseHttpResponse<UserInfoEntity> user = co_await std::move(querying);
    if (!user.data || !user.data->userId) throw IwError(QStringLiteral("userinfo error"));
    const bool noFileServer = !user.data->fileServer || user.data->fileServer->isEmpty();
    const LoginStatus status = !isPrivate && noFileServer ? LoginStatus::unSelectServer : LoginStatus::success;
    co_return ended(LoginEndData{status, user.data, token});
}

}  // namespace iw::assistant
