#pragma once
// The new-password page's controller: the two texts, the obscure flags and the proved account
// (the route parameters "countryCode" and "telephone", or "email"). password() checks the
// texts and sends the transport form: the change request when signed in, else the retrieve
// request with the proved account. UI thread only.

#include "assistant/model/net/rest_client.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::assistant {

class PwdResetLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    PwdResetLogic(std::optional<QString> countryCode, std::optional<QString> email, std::optional<QString> telephone);

    // The transport form of a password: Base64 of the DES-ECB (PKCS#7) encryption of its MD5 hex
    // under the configuration's "password.transportKey". Throws ConfigError when that key is not
    // exactly 8 ASCII characters.
    static QString encodeKey(const QString& text);

    const QString& newPassword() const { return newPassword_; }
    const QString& passwordAgain() const { return passwordAgain_; }
    void setNewPassword(const QString& text);
    void setPasswordAgain(const QString& text);
    bool canConfirm() const { return !newPassword_.isEmpty() && !passwordAgain_.isEmpty(); }

    const std::optional<QString>& countryCode() const { return countryCode_; }
    const std::optional<QString>& email() const { return email_; }
    const std::optional<QString>& telephone() const { return telephone_; }

    // Mismatch, then length (8 to 20 UTF-16 units), each a toast; then the request.
    QCoro::Task<> password();

    ui::ObservableBool obscurePassword{true};
    ui::ObservableBool obscurePasswordAgain{true};

signals:
    void textsChanged();

private:
    QString newPassword_;
    QString passwordAgain_;
    std::optional<QString> countryCode_;
    std::optional<QString> email_;
    std::optional<QString> telephone_;
};

// The success of both password requests: the toast, sign-out, and back to sign-in: on the
// private cloud's flow the assistant navigator pops to its sign-in page, else the app goes
// home and opens the sign-in page a second later.
void onResetSuccess();

}  // namespace iw::assistant
