#include "assistant/ui/page/unregister/unregister_logic.h"

#include "assistant/model/net/rest_client.h"
#include "assistant/model/net/simple_http.h"
#include "assistant/service/service_helper.h"
#include "lib_base/guarded_context.h"

namespace iw::assistant {
namespace {

// The delete request: the code check's refusal is the answer, else the clear's.
QCoro::Task<BaseHttpResponse<>> clearWithCode(QString code, QString key) {
    const RestClient& rest = NetClient::_getInstance().client;
    auto pendingChecked = rest.checkValidCode(code, key);
    BaseHttpResponse<> checked = co_await std::move(pendingChecked);
    if (checked.success != true) co_return checked;
    auto pendingCleared = rest.accountClear();
    BaseHttpResponse<> cleared = co_await std::move(pendingCleared);
    co_return cleared;
}

}  // namespace

void UnregisterCodeLogic::onReady() {
    const bool signedIn = service_helper::isLogin();
    const bool phone = target() == Target::phone;
    setLocks(signedIn && phone, signedIn && phone, signedIn && !phone);
    setCanSwitch(true);
    if (signedIn) startDetached(getUserInfo());
}

QCoro::Task<> UnregisterCodeLogic::getUserInfo() {
    QCoro::Task<> running = queryUser([this](const UserInfoEntity& user) { fillFrom(user); });
    co_await std::move(running);
}

QCoro::Task<> UnregisterCodeLogic::checkValid() {
    if (!canConfirm()) co_return;
    QCoro::Task<> running = simpleHttp<Json>([code = validCode(), key = validCodeKey()] { return clearWithCode(code, key); },
                                             [](const std::optional<Json>&) { service_helper::logoutAndGoHome(); });
    co_await std::move(running);
}

}  // namespace iw::assistant
