#pragma once
// The code sign-in's controller: the account (a phone number when it is digits once the blanks
// are gone, in both modes), the typed code and the key of the last code request on the page.
// quickLogin() checks the form and runs the sequence with one code sign-in request. Private
// mode is taken in onInit from whether the private cloud page's controller is registered.
// Registered under "Public" or "Private". UI thread only.

#include "assistant/ui/page/login/sign_in_logic.h"

namespace iw::assistant {

class QuickLoginLogic : public SignInLogic {
    Q_OBJECT
public:
    QuickLoginLogic();

    const QString& code() const { return code_; }
    void setCode(const QString& code);
    const QString& validCodeKey() const { return validCodeKey_; }
    void setValidCodeKey(const QString& key);

    LoginMethod method() const;
    // Account, code and key all present.
    bool canLogin() const;

    void onInit() override;
    QCoro::Task<> quickLogin();

signals:
    void codeChanged(const QString& code);
    void validCodeKeyChanged(const QString& key);

protected:
    void clearForm() override;

private:
    QString code_;
    QString validCodeKey_;
};

}  // namespace iw::assistant
