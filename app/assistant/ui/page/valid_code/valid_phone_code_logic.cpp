#include "assistant/ui/page/valid_code/valid_phone_code_logic.h"

#include "assistant/service/service_helper.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"

namespace iw::assistant {

void ValidPhoneCodeLogic::onReady() {
    const bool signedIn = service_helper::isLogin();
    setLocks(signedIn, signedIn, false);
    setCanSwitch(!signedIn);
    if (signedIn) startDetached(getUserInfo());
}

QCoro::Task<> ValidPhoneCodeLogic::getUserInfo() {
    QCoro::Task<> running = queryUser([this](const UserInfoEntity& user) {
        fillFrom(user);
        setCanSwitch(!user.email.value_or(QString()).isEmpty());
    });
    co_await std::move(running);
}

QCoro::Task<> ValidPhoneCodeLogic::checkValid() {
    const QPointer<CodeFormLogic> self(this);
    const bool proved = co_await proveCode();
    if (!self || !proved) co_return;
    routing::pushRoute(123, routing::routeWithQuery(QStringLiteral("/password/reset"), {{QStringLiteral("countryCode"), countryCode()},
                                                                                        {QStringLiteral("telephone"), telephone()}}));
}

}  // namespace iw::assistant
