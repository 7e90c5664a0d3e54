#include "assistant/ui/page/quick_login/quick_login_page.h"

#include "assistant/common/string_utils.h"
#include "assistant/ui/logo_widget.h"
#include "assistant/ui/page/agreement/user_agreement.h"
#include "assistant/ui/page/login/new_login_page.h"
#include "assistant/ui/page/login/sign_in_form.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/quick_login/quick_login_logic.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace iw::assistant {

QuickLoginPage::QuickLoginPage(bool isPrivate, const QString& account, QWidget* parent) : QWidget(parent), isPrivate_(isPrivate) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<QuickLoginLogic>(), {.tag = NewLoginPage::tagOf(isPrivate)});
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
    column->addWidget(fieldLabel(t("assistant_input_label_code")));
    code_ = new ValidCodeView();
    column->addWidget(code_);
    agreement_ = new UserAgreement();
    column->addWidget(agreement_);
    login_ = primaryButton(t("assistant_buttons_login"));
    login_->setObjectName(QStringLiteral("loginButton"));
    column->addWidget(login_);
    forgot_ = textButton(t("assistant_login_label_forget_pwd"));
    column->addWidget(forgot_, 0, Qt::AlignRight);
    column->addWidget(orDivider(t("assistant_login_divider_text")));
    passwordLogin_ = textButton(t("assistant_quick_login_go_with_pwd"));
    column->addWidget(passwordLogin_);
    if (!isPrivate) {
        privateCloud_ = textButton(t("assistant_private_cloud_btn_private_cloud"));
        column->addWidget(privateCloud_);
    }
    column->addStretch(1);
    setTabOrder(account_, code_->field());
    setTabOrder(code_->field(), agreement_->tick());
    setTabOrder(agreement_->tick(), login_);

    const auto enableLogin = [this] { login_->setEnabled(logic_->canLogin()); };
    connect(code_, &ValidCodeView::textChanged, logic_.get(), &QuickLoginLogic::setCode);
    connect(code_, &ValidCodeView::codeKeyChanged, logic_.get(), &QuickLoginLogic::setValidCodeKey);
    connect(logic_.get(), &QuickLoginLogic::codeChanged, code_, [this](const QString& text) {
        if (code_->field()->text() != text) code_->field()->setText(text);
    });
    for (auto signal : {&QuickLoginLogic::codeChanged, &QuickLoginLogic::validCodeKeyChanged})
        connect(logic_.get(), signal, this, enableLogin);
    connect(logic_.get(), &SignInLogic::accountChanged, this, [this, enableLogin] {
        retarget();
        enableLogin();
    });
    connect(logic_.get(), &SignInLogic::countryCodeChanged, this, &QuickLoginPage::retarget);
    connect(agreement_, &UserAgreement::changed, &logic_->agreed, &ui::ObservableBool::setValue);
    connect(&logic_->agreed, &ui::ObservableBool::valueChanged, agreement_, &UserAgreement::setValue);
    connect(login_, &QPushButton::clicked, this, [this] {
        if (logic_->canLogin()) startDetached(logic_->quickLogin());
    });
    connect(forgot_, &QPushButton::clicked, this,
            [this] { routing::pushFromPage(this, isPrivate_ ? QStringLiteral("/validEmailCode") : QStringLiteral("/validPhoneCode")); });
    connect(passwordLogin_, &QPushButton::clicked, this, [this] {
        routing::replacePage(this, routing::routeWithQuery(QStringLiteral("/login"), {{QStringLiteral("account"), account_->text()}}));
    });
    if (privateCloud_)
        connect(privateCloud_, &QPushButton::clicked, this, [this] { routing::pushFromPage(this, QStringLiteral("/privateCloud")); });
    retarget();
    enableLogin();
}

QuickLoginPage::~QuickLoginPage() { DependencyRegistry::instance().remove<QuickLoginLogic>(NewLoginPage::tagOf(isPrivate_), RemoveMode::force); }

void QuickLoginPage::retarget() {
    const QString account = logic_->account();
    ValidCodeTarget target;
    if (maybePhone(account)) {
        target.phone = account;
        target.countryCode = logic_->countryCode();
    } else {
        target.email = account;
    }
    target.isPrivate = logic_->isPrivate();
    code_->setTarget(target);
}

void QuickLoginPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, account_, [field = account_] { field->setFocus(Qt::OtherFocusReason); });
}

}  // namespace iw::assistant
