#pragma once
// "/quickLogin": the code sign-in. As the password page, with the verification-code field
// (its target follows the account: a phone number with its calling code while the account is
// digits, else an e-mail address) in place of the password, and "Log in with Password" in place
// of the code button. "Log in" is enabled while account, code and the key of a code request
// made on this page are all there. It registers its QuickLoginLogic under "Private" or
// "Public". Tab runs account, code, tick, "Log in". UI thread only.

#include <QString>
#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;

namespace iw::assistant {

class MyCountryCodePicker;
class QuickLoginLogic;
class UserAgreement;
class ValidCodeView;

class QuickLoginPage : public QWidget {
    Q_OBJECT
public:
    QuickLoginPage(bool isPrivate, const QString& account, QWidget* parent = nullptr);
    ~QuickLoginPage() override;

    QuickLoginLogic& logic() const { return *logic_; }
    QLineEdit* accountField() const { return account_; }
    ValidCodeView* codeView() const { return code_; }
    MyCountryCodePicker* picker() const { return picker_; }
    UserAgreement* agreement() const { return agreement_; }
    QPushButton* loginButton() const { return login_; }
    QPushButton* passwordLoginButton() const { return passwordLogin_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void retarget();

    bool isPrivate_;
    std::shared_ptr<QuickLoginLogic> logic_;
    QLineEdit* account_ = nullptr;
    ValidCodeView* code_ = nullptr;
    MyCountryCodePicker* picker_ = nullptr;
    UserAgreement* agreement_ = nullptr;
    QPushButton* login_ = nullptr;
    QPushButton* forgot_ = nullptr;
    QPushButton* passwordLogin_ = nullptr;
    QPushButton* privateCloud_ = nullptr;
};

}  // namespace iw::assistant
