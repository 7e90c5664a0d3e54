#pragma once
// The pages of the verification-code steps, each a code form over its own controller, which
// it registers by type (the e-mail binding page under its argument) and removes when it goes:
// - "/validPhoneCode", "/validEmailCode": the first step of the password reset, each able to
//   replace itself by the other (the e-mail page never offers that on a private server);
// - "/validOldPhone", "/bindingPhone": the current and the new phone of the binding (a number
//   that has an account is refused on the second before any code is sent);
// - "/bindingEmail": the current or the new address of the binding.
// UI thread only.

#include "assistant/ui/page/valid_code/code_form_page.h"

namespace iw::assistant {

class ValidPhoneCodePage : public CodeFormPage {
    Q_OBJECT
public:
    explicit ValidPhoneCodePage(QWidget* parent = nullptr);
    ~ValidPhoneCodePage() override;
};

class ValidEmailCodePage : public CodeFormPage {
    Q_OBJECT
public:
    explicit ValidEmailCodePage(QWidget* parent = nullptr);
    ~ValidEmailCodePage() override;
};

class ValidOldPhonePage : public CodeFormPage {
    Q_OBJECT
public:
    ValidOldPhonePage(const QString& phone, const QString& countryCode, QWidget* parent = nullptr);
    ~ValidOldPhonePage() override;
};

class BindingPhonePage : public CodeFormPage {
    Q_OBJECT
public:
    BindingPhonePage(const QString& phone, const QString& countryCode, QWidget* parent = nullptr);
    ~BindingPhonePage() override;
};

class BindingEmailPage : public CodeFormPage {
    Q_OBJECT
public:
    explicit BindingEmailPage(const QString& currentEmail, QWidget* parent = nullptr);
    ~BindingEmailPage() override;

private:
    QString tag_;
};

}  // namespace iw::assistant
