#pragma once
// The page of a verification-code step: under its title the phone row (calling-code picker and
// number) or the e-mail field, the code field, an optional outlined switch button and the
// primary button, all drawn from the controller's state on each of its changes. The code
// field's target follows the form. The switch button shows while the controller offers it
// and replaces the page by its route. UI thread only.

#include "assistant/ui/page/valid_code/code_form_logic.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace iw::assistant {

class MyCountryCodePicker;
class ValidCodeView;

struct CodeFormLook {
    QString title;
    QString confirmText;
    std::optional<QString> switchText{};  // with switchRoute, the outlined button
    QString switchRoute{};
    bool mustBeNew = false;
    bool isPrivate = false;
};

// A form page's controller registered under the tag (the one already registered, if any),
// and its removal when the page goes.
template <class Logic, class... Args>
std::shared_ptr<Logic> registerForm(const QString& tag, Args&&... args) {
    return DependencyRegistry::instance().put(std::make_shared<Logic>(std::forward<Args>(args)...), {.tag = tag});
}
template <class Logic>
void removeForm(const QString& tag = {}) {
    DependencyRegistry::instance().remove<Logic>(tag, RemoveMode::force);
}

class CodeFormPage : public QWidget {
    Q_OBJECT
public:
    CodeFormPage(std::shared_ptr<CodeFormLogic> logic, CodeFormLook look, QWidget* parent = nullptr);

    CodeFormLogic& form() const { return *logic_; }
    QLineEdit* accountField() const { return account_; }
    MyCountryCodePicker* picker() const { return picker_; }
    ValidCodeView* codeView() const { return code_; }
    QPushButton* switchButton() const { return switch_; }
    QPushButton* confirmButton() const { return confirm_; }

private:
    void refresh();

    std::shared_ptr<CodeFormLogic> logic_;
    CodeFormLook look_;
    QLineEdit* account_ = nullptr;
    MyCountryCodePicker* picker_ = nullptr;
    ValidCodeView* code_ = nullptr;
    QPushButton* switch_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

}  // namespace iw::assistant
