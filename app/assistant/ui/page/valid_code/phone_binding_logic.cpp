#include "assistant/ui/page/valid_code/phone_binding_logic.h"

#include "assistant/ui/page/registered.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"

namespace iw::assistant {

PhoneParamsLogic::PhoneParamsLogic(QString phone, QString countryCode)
    : CodeFormLogic(Target::phone), routePhone_(std::move(phone)), routeCountryCode_(std::move(countryCode)) {
    setLocks(false, true, false);
}

void PhoneParamsLogic::onReady() {
    if (!routePhone_.isEmpty()) setTelephone(routePhone_);
    if (!routeCountryCode_.isEmpty()) setCountryCode(routeCountryCode_);
    setLocks(!routePhone_.isEmpty(), !routeCountryCode_.isEmpty(), false);
}

QCoro::Task<> ValidOldPhoneLogic::checkValid() {
    const QPointer<CodeFormLogic> self(this);
    const bool proved = co_await proveCode();
    if (!self || !proved) co_return;
    routing::replacePage(page(), routing::routeWithQuery(QStringLiteral("/bindingPhone"), {{QStringLiteral("phone"), QString()},
                                                                                           {QStringLiteral("countryCode"), QString()}}));
}

QCoro::Task<> BindingPhoneLogic::checkValid() {
    const QPointer<CodeFormLogic> self(this);
    const bool proved = co_await proveCode();
    if (!self || !proved) co_return;
    // The update reports its own outcome; this page is done.
    if (const auto profile = registered<UserInfoLogic>()) startDetached(profile->updatePhone(telephone(), countryCode()));
    routing::closePage(page());
}

}  // namespace iw::assistant
