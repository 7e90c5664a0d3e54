#include "assistant/ui/page/login/new_login_page.h"

#include "assistant/ui/logo_widget.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/page/login/new_login_logic.h"
#include "assistant/ui/page/login/sign_in_form.h"
#include "assistant/ui/page/page_text.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "assistant/ui/widget/asset_icon.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::assistant {

QString NewLoginPage::tagOf(bool isPrivate) { return isPrivate ? QStringLiteral("Private") : QStringLiteral("Public"); }

NewLoginPage::NewLoginPage(bool isPrivate, const QString& account, QWidget* parent) : QWidget(parent), isPrivate_(isPrivate) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<NewLoginLogic>(isPrivate), {.tag = tagOf(isPrivate)});
    // A controller already registered under the tag serves this page from now on.
    logic_->attachPage(this);
    logic_->setRouteAccount(account);

    QVBoxLayout* column = scrollingColumn(this);
    column->addWidget(new LogoWidget(isPrivate));
    column->addWidget(formTitle(t("assistant_login_tile")));
    column->addWidget(fieldLabel(t(isPrivate ? "assistant_userinfo_label_email" : "assistant_email_phone_tile")));
    const AccountRow row = accountRow(*logic_, t(isPrivate ? "assistant_input_hint_email" : "assistant_login_input_account_hint"));
    account_ = row.field;
    picker_ = row.picker;
    column->addWidget(row.row);

    column->addWidget(fieldLabel(t("assistant_password_tile")));
    password_ = new QLineEdit();
    password_->setObjectName(QStringLiteral("passwordField"));
    iw::ui::simpleInputDecoration(password_, t("assistant_input_hint_pwd"));
    QAction* eye = password_->addAction(passwordEyeIcon(true), QLineEdit::TrailingPosition);
    eye->setObjectName(QStringLiteral("passwordEye"));
    column->addWidget(password_);

    agreement_ = new UserAgreement();
    column->addWidget(agreement_);
    login_ = primaryButton(t("assistant_buttons_login"));
    login_->setObjectName(QStringLiteral("loginButton"));
    column->addWidget(login_);
    forgot_ = textButton(t("assistant_login_label_forget_pwd"));
    column->addWidget(forgot_, 0, Qt::AlignRight);
    column->addWidget(orDivider(t("assistant_login_divider_text")));
    codeLogin_ = textButton(t("assistant_login_go_with_code"));
    column->addWidget(codeLogin_);
    if (!isPrivate) {
        privateCloud_ = textButton(t("assistant_private_cloud_btn_private_cloud"));
        column->addWidget(privateCloud_);
    }
    column->addStretch(1);
    setTabOrder(account_, password_);
    setTabOrder(password_, agreement_->tick());
    setTabOrder(agreement_->tick(), login_);

    const auto showPassword = [this, eye](bool obscure) {
        password_->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
        eye->setIcon(passwordEyeIcon(obscure));
    };
    const auto enableLogin = [this] { login_->setEnabled(!logic_->account().isEmpty() && !logic_->password().isEmpty()); };
    connect(password_, &QLineEdit::textChanged, logic_.get(), &NewLoginLogic::setPassword);
    connect(logic_.get(), &NewLoginLogic::passwordChanged, password_, [this](const QString& text) {
        if (password_->text() != text) password_->setText(text);
    });
    connect(logic_.get(), &NewLoginLogic::passwordChanged, this, enableLogin);
    connect(logic_.get(), &SignInLogic::accountChanged, this, enableLogin);
    connect(eye, &QAction::triggered, this, [this] { logic_->obscurePassword.setValue(!logic_->obscurePassword.value()); });
    connect(&logic_->obscurePassword, &ui::ObservableBool::valueChanged, this, showPassword);
    connect(agreement_, &UserAgreement::changed, &logic_->agreed, &ui::ObservableBool::setValue);
    connect(&logic_->agreed, &ui::ObservableBool::valueChanged, agreement_, &UserAgreement::setValue);
    const auto login = [this] {
        if (login_->isEnabled()) startDetached(logic_->login());
    };
    connect(login_, &QPushButton::clicked, this, login);
    connect(password_, &QLineEdit::returnPressed, this, login);
    connect(forgot_, &QPushButton::clicked, this,
            [this] { routing::pushFromPage(this, isPrivate_ ? QStringLiteral("/validEmailCode") : QStringLiteral("/validPhoneCode")); });
    connect(codeLogin_, &QPushButton::clicked, this, [this] {
        routing::replacePage(this, routing::routeWithQuery(QStringLiteral("/quickLogin"), {{QStringLiteral("account"), account_->text()}}));
    });
    if (privateCloud_)
        connect(privateCloud_, &QPushButton::clicked, this, [this] { routing::pushFromPage(this, QStringLiteral("/privateCloud")); });
    showPassword(logic_->obscurePassword.value());
    enableLogin();
}

NewLoginPage::~NewLoginPage() { DependencyRegistry::instance().remove<NewLoginLogic>(tagOf(isPrivate_), RemoveMode::force); }

void NewLoginPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, account_, [field = account_] { field->setFocus(Qt::OtherFocusReason); });
}

}  // namespace iw::assistant
