#include "assistant/ui/page/valid_code/code_form_page.h"

#include "assistant/ui/page/login/sign_in_form.h"
#include "assistant/ui/page/page_text.h"
#include "assistant/ui/page/valid_code/account_form.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/ui/widget/valid_code_view.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {

CodeFormPage::CodeFormPage(std::shared_ptr<CodeFormLogic> logic, CodeFormLook look, QWidget* parent)
    : QWidget(parent), logic_(std::move(logic)), look_(std::move(look)) {
    logic_->attachPage(this);
    const bool phone = logic_->target() == CodeFormLogic::Target::phone;
    QVBoxLayout* column = titledColumn(this, look_.title);
    column->addWidget(fieldLabel(t(phone ? "assistant_input_label_phone" : "assistant_input_label_email")));
    account_ = new QLineEdit();
    account_->setObjectName(phone ? QStringLiteral("phoneField") : QStringLiteral("emailField"));
    iw::ui::simpleInputDecoration(account_, t(phone ? "assistant_input_hint_phone" : "assistant_input_hint_email"));
    account_->setInputMethodHints(phone ? Qt::ImhDialableCharactersOnly : Qt::ImhEmailCharactersOnly);
    if (phone) {
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        picker_ = new MyCountryCodePicker(logic_->countryCode());
        line->addWidget(picker_);
        line->addWidget(account_, 1);
        column->addWidget(row);
        connect(picker_, &MyCountryCodePicker::codeChanged, logic_.get(), &CodeFormLogic::setCountryCode);
        connect(account_, &QLineEdit::textEdited, logic_.get(), &CodeFormLogic::setTelephone);
    } else {
        column->addWidget(account_);
        connect(account_, &QLineEdit::textEdited, logic_.get(), &CodeFormLogic::setEmail);
    }
    column->addWidget(fieldLabel(t("assistant_input_label_code")));
    code_ = new ValidCodeView();
    column->addWidget(code_);
    connect(code_, &ValidCodeView::textChanged, logic_.get(), &CodeFormLogic::setValidCode);
    connect(code_, &ValidCodeView::codeKeyChanged, logic_.get(), &CodeFormLogic::setValidCodeKey);
    column->addSpacing(16);
    if (look_.switchText) {
        switch_ = outlinedButton(*look_.switchText);
        switch_->setObjectName(QStringLiteral("switchButton"));
        column->addWidget(switch_);
        connect(switch_, &QPushButton::clicked, this, [this] { routing::replacePage(this, look_.switchRoute); });
    }
    confirm_ = primaryButton(look_.confirmText);
    confirm_->setObjectName(QStringLiteral("confirmButton"));
    column->addWidget(confirm_);
    column->addStretch(1);
    connect(confirm_, &QPushButton::clicked, this, [this] {
        if (logic_->canConfirm()) startDetached(logic_->checkValid());
    });
    connect(logic_.get(), &CodeFormLogic::changed, this, &CodeFormPage::refresh);
    refresh();
}

void CodeFormPage::refresh() {
    const bool phone = logic_->target() == CodeFormLogic::Target::phone;
    const QString& account = phone ? logic_->telephone() : logic_->email();
    if (account_->text() != account) account_->setText(account);
    account_->setEnabled(!(phone ? logic_->phoneLocked() : logic_->emailLocked()));
    if (picker_) {
        picker_->setCode(logic_->countryCode());
        picker_->setEnabled(!logic_->countryCodeLocked());
    }
    if (switch_) switch_->setVisible(logic_->canSwitch());
    confirm_->setEnabled(logic_->canConfirm());
    ValidCodeTarget target{.mustBeNew = look_.mustBeNew, .isPrivate = look_.isPrivate};
    if (phone) {
        target.phone = logic_->telephone();
        target.countryCode = logic_->countryCode();
    } else {
        target.email = logic_->email();
    }
    code_->setTarget(target);
}

}  // namespace iw::assistant
