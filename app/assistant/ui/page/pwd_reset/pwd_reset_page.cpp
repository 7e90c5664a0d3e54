#include "assistant/ui/page/pwd_reset/pwd_reset_page.h"

#include "assistant/ui/page/login/sign_in_form.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/pwd_reset/pwd_reset_logic.h"
#include "assistant/ui/page/valid_code/account_form.h"
#include "assistant/ui/widget/asset_icon.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

// A password field bound to its text setter and its obscure flag.
QLineEdit* passwordField(const QString& hint, ui::ObservableBool& obscure) {
    auto* field = new QLineEdit();
    iw::ui::simpleInputDecoration(field, hint);
    dropBlanks(field);
    QAction* eye = field->addAction(QIcon(), QLineEdit::TrailingPosition);
    const auto show = [field, eye](bool hidden) {
        field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
        eye->setIcon(passwordEyeIcon(hidden));
    };
    QObject::connect(eye, &QAction::triggered, field, [&obscure] { obscure.setValue(!obscure.value()); });
    QObject::connect(&obscure, &ui::ObservableBool::valueChanged, field, show);
    show(obscure.value());
    return field;
}

}  // namespace

PwdResetPage::PwdResetPage(const routing::RouteSettings& settings, QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<PwdResetLogic>(settings.parameter(QStringLiteral("countryCode")),
                                                                                settings.parameter(QStringLiteral("email")),
                                                                                settings.parameter(QStringLiteral("telephone"))));
    QVBoxLayout* column = titledColumn(this, t("assistant_pwd_title"));
    column->addWidget(fieldLabel(t("assistant_input_label_new_password")));
    first_ = passwordField(t("assistant_pwd_input_new_pwd_hint"), logic_->obscurePassword);
    first_->setObjectName(QStringLiteral("newPasswordField"));
    column->addWidget(first_);
    column->addWidget(fieldLabel(t("assistant_input_label_new_password")));
    second_ = passwordField(t("assistant_pwd_input_again_hint"), logic_->obscurePasswordAgain);
    second_->setObjectName(QStringLiteral("passwordAgainField"));
    column->addWidget(second_);
    confirm_ = primaryButton(t("assistant_buttons_confirm"));
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    column->addSpacing(16);
    column->addWidget(confirm_);
    column->addStretch(1);

    connect(first_, &QLineEdit::textChanged, logic_.get(), &PwdResetLogic::setNewPassword);
    connect(second_, &QLineEdit::textChanged, logic_.get(), &PwdResetLogic::setPasswordAgain);
    connect(logic_.get(), &PwdResetLogic::textsChanged, this, [this] { confirm_->setEnabled(logic_->canConfirm()); });
    connect(confirm_, &QPushButton::clicked, this, [this] {
        if (logic_->canConfirm()) startDetached(logic_->password());
    });
    confirm_->setEnabled(logic_->canConfirm());
}

PwdResetPage::~PwdResetPage() { DependencyRegistry::instance().remove<PwdResetLogic>({}, RemoveMode::force); }

}  // namespace iw::assistant
