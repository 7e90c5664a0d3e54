#include "assistant/ui/page/valid_code/binding_email_logic.h"

#include "assistant/ui/page/registered.h"
#include "assistant/ui/page/user_info/user_info_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"

namespace iw::assistant {

BindingEmailLogic::BindingEmailLogic(QString currentEmail) : CodeFormLogic(Target::email), verifyingOldEmail_(!currentEmail.isEmpty()) {
    setEmail(currentEmail);
    setLocks(false, false, verifyingOldEmail_);
}

QCoro::Task<> BindingEmailLogic::checkValid() {
    const QPointer<CodeFormLogic> self(this);
    const bool proved = co_await proveCode();
    if (!self || !proved) co_return;
    if (verifyingOldEmail_) {
        routing::replacePage(page(), QStringLiteral("/bindingEmail"));
        co_return;
    }
    if (const auto profile = registered<UserInfoLogic>()) startDetached(profile->updateEmail(email()));
    routing::closePage(page());
}

}  // namespace iw::assistant
