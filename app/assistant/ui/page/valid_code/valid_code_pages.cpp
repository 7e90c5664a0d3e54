#include "assistant/ui/page/valid_code/valid_code_pages.h"

#include "assistant/service/service_helper.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "assistant/ui/page/valid_code/binding_email_logic.h"
#include "assistant/ui/page/valid_code/phone_binding_logic.h"
#include "assistant/ui/page/valid_code/valid_email_code_logic.h"
#include "assistant/ui/page/valid_code/valid_phone_code_logic.h"
#include "lib_base/server_addresses.h"
#include "lib_base/translation.h"

namespace iw::assistant {
namespace {

// Signed in, the account's server decides; signed out, whether the reset began on the
// private cloud's sign-in.
bool resetIsPrivate() {
    if (service_helper::isLogin()) return F::isPrivate();
    return DependencyRegistry::instance().isRegistered<PrivateCloudLogic>();
}

CodeFormLook resetLook(const char* switchKey, const char* switchRoute, bool offersSwitch, bool isPrivate = false) {
    CodeFormLook look{.title = t("assistant_pwd_title"), .confirmText = t("assistant_buttons_next"), .isPrivate = isPrivate};
    if (offersSwitch) {
        look.switchText = t(switchKey);
        look.switchRoute = QString::fromLatin1(switchRoute);
    }
    return look;
}

CodeFormLook bindingLook(const char* titleKey, bool mustBeNew) {
    return {.title = t(titleKey), .confirmText = t("assistant_buttons_confirm"), .mustBeNew = mustBeNew};
}

}  // namespace

ValidPhoneCodePage::ValidPhoneCodePage(QWidget* parent)
    : CodeFormPage(registerForm<ValidPhoneCodeLogic>({}), resetLook("assistant_reset_pwd_by_email", "/validEmailCode", true), parent) {}
ValidPhoneCodePage::~ValidPhoneCodePage() { removeForm<ValidPhoneCodeLogic>(); }

ValidEmailCodePage::ValidEmailCodePage(QWidget* parent)
    : CodeFormPage(registerForm<ValidEmailCodeLogic>({}),
                   resetLook("assistant_reset_pwd_by_phone", "/validPhoneCode", !resetIsPrivate(), resetIsPrivate()), parent) {}
ValidEmailCodePage::~ValidEmailCodePage() { removeForm<ValidEmailCodeLogic>(); }

ValidOldPhonePage::ValidOldPhonePage(const QString& phone, const QString& countryCode, QWidget* parent)
    : CodeFormPage(registerForm<ValidOldPhoneLogic>({}, phone, countryCode), bindingLook("assistant_bind_phone_title", false), parent) {}
ValidOldPhonePage::~ValidOldPhonePage() { removeForm<ValidOldPhoneLogic>(); }

BindingPhonePage::BindingPhonePage(const QString& phone, const QString& countryCode, QWidget* parent)
    : CodeFormPage(registerForm<BindingPhoneLogic>({}, phone, countryCode), bindingLook("assistant_bind_phone_title", true), parent) {}
BindingPhonePage::~BindingPhonePage() { removeForm<BindingPhoneLogic>(); }

BindingEmailPage::BindingEmailPage(const QString& currentEmail, QWidget* parent)
    : CodeFormPage(registerForm<BindingEmailLogic>(currentEmail, currentEmail),
                   bindingLook("assistant_bind_email_title", currentEmail.isEmpty()), parent),
      tag_(currentEmail) {}
BindingEmailPage::~BindingEmailPage() { removeForm<BindingEmailLogic>(tag_); }

}  // namespace iw::assistant
