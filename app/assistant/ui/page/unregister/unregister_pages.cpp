#include "assistant/ui/page/unregister/unregister_pages.h"

#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/unregister/unregister_logic.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"

namespace iw::assistant {
namespace {

CodeFormLook deleteLook(const char* switchKey, const char* switchRoute, bool offersSwitch) {
    CodeFormLook look{.title = t("assistant_userinfo_label_account_clear"), .confirmText = t("assistant_userinfo_confirm_unregister")};
    if (offersSwitch) {
        look.switchText = t(switchKey);
        look.switchRoute = QString::fromLatin1(switchRoute);
    }
    return look;
}

}  // namespace

UnregisterPhoneCodePage::UnregisterPhoneCodePage(QWidget* parent)
    : CodeFormPage(registerForm<UnregisterPhoneCodeLogic>({}), deleteLook("assistant_reset_pwd_by_email", "/unregisterWithEmail", true),
                   parent) {}
UnregisterPhoneCodePage::~UnregisterPhoneCodePage() { removeForm<UnregisterPhoneCodeLogic>(); }

UnregisterEmailCodePage::UnregisterEmailCodePage(QWidget* parent)
    : CodeFormPage(registerForm<UnregisterEmailCodeLogic>({}),
                   deleteLook("assistant_reset_pwd_by_phone", "/unregisterWithPhone", !F::isPrivate()), parent) {}
UnregisterEmailCodePage::~UnregisterEmailCodePage() { removeForm<UnregisterEmailCodeLogic>(); }

}  // namespace iw::assistant
