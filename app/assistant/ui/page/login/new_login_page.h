#pragma once
// "/login": the password sign-in. The logo (with the private-cloud label in private mode),
// the account row, the password with its eye button, the agreement line, "Log in" (enabled
// while account and password are both filled; Enter in the password does the same), the
// forgotten-password, code sign-in and private-cloud buttons. It registers its NewLoginLogic
// under "Private" or "Public" and removes it when it goes. The account field has the focus
// when the page shows; Tab runs account, password, tick, "Log in". UI thread only.

#include <QString>
#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;

namespace iw::assistant {

class LogoWidget;
class MyCountryCodePicker;
class NewLoginLogic;
class UserAgreement;

class NewLoginPage : public QWidget {
    Q_OBJECT
public:
    NewLoginPage(bool isPrivate, const QString& account, QWidget* parent = nullptr);
    ~NewLoginPage() override;

    bool isPrivate() const { return isPrivate_; }
    static QString tagOf(bool isPrivate);

    NewLoginLogic& logic() const { return *logic_; }
    QLineEdit* accountField() const { return account_; }
    QLineEdit* passwordField() const { return password_; }
    MyCountryCodePicker* picker() const { return picker_; }
    UserAgreement* agreement() const { return agreement_; }
    QPushButton* loginButton() const { return login_; }
    QPushButton* codeLoginButton() const { return codeLogin_; }
    QPushButton* privateCloudButton() const { return privateCloud_; }
    QPushButton* forgotButton() const { return forgot_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isPrivate_;
    std::shared_ptr<NewLoginLogic> logic_;
    QLineEdit* account_ = nullptr;
    QLineEdit* password_ = nullptr;
    MyCountryCodePicker* picker_ = nullptr;
    UserAgreement* agreement_ = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* forgot_ = nullptr;
    QPushButton* codeLogin_ = nullptr;
    QPushButton* privateCloud_ = nullptr;
};

}  // namespace iw::assistant
