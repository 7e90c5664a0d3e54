#pragma once
// The password sign-in's controller: the account (a phone number when it is digits once the
// blanks are gone and the page is public, else an e-mail address), the password and whether
// it shows. login() checks the form and runs the sequence with a random code for the account
// and the sign-in whose "password" is sha256hex(md5hex(password) + the random code); neither
// the password nor the digest is kept beyond the request. Registered under "Public" or
// "Private". UI thread only.

#include "assistant/ui/page/login/sign_in_logic.h"

namespace iw::assistant {

class NewLoginLogic : public SignInLogic {
    Q_OBJECT
public:
    explicit NewLoginLogic(bool isPrivate);

    const QString& password() const { return password_; }
    void setPassword(const QString& password);
    ui::ObservableBool obscurePassword{true};

    LoginMethod method() const;

    // Resets the stored server choice (the flavour's public server then serves) and, in public
    // mode, points the shared client at it.
    void onInit() override;
    QCoro::Task<> login();

    // The digest the sign-in sends.
    static QString passwordDigest(const QString& password, const QString& randomCode);

signals:
    void passwordChanged(const QString& password);

protected:
    void clearForm() override;

private:
    QString password_;
};

}  // namespace iw::assistant
