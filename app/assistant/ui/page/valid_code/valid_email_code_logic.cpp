#include "assistant/ui/page/valid_code/valid_email_code_logic.h"

#include "assistant/service/service_helper.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"

namespace iw::assistant {

void ValidEmailCodeLogic::onReady() {
    const bool signedIn = service_helper::isLogin();
    setLocks(false, false, signedIn);
    setCanSwitch(!signedIn);
    if (signedIn) startDetached(getUserInfo());
}

QCoro::Task<> ValidEmailCodeLogic::getUserInfo() {
    QCoro::Task<> running = queryUser([this](const UserInfoEntity& user) {
        fillFrom(user);
        setCanSwitch(!user.telephone.value_or(QString()).isEmpty() && !user.countryCode.value_or(QString()).isEmpty());
    });
    co_await std::move(running);
}

QCoro::Task<> ValidEmailCodeLogic::checkValid() {
    if (email().isEmpty()) co_return;
    const QPointer<CodeFormLogic> self(this);
    const bool proved = co_await proveCode();
    if (!self || !proved) co_return;
    routing::pushRoute(123, routing::routeWithQuery(QStringLiteral("/password/reset"), {{QStringLiteral("email"), email()}}));
}

}  // namespace iw::assistant
