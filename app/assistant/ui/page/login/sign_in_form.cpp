#include "assistant/ui/page/login/sign_in_form.h"

#include "assistant/common/string_utils.h"
#include "assistant/ui/page/login/sign_in_logic.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::assistant {

QLabel* formTitle(const QString& text) {
    auto* title = new QLabel(text);
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(24);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QLabel* fieldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = ui::uiTheme().bodyMedium;
    font.setPixelSize(14);
    label->setFont(font);
    return label;
}

QPushButton* primaryButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setMinimumHeight(44);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 7px; }"
                                         "QPushButton:focus { border: 2px solid #7aa7ff; }"
                                         "QPushButton:disabled { background: #c8c8c8; }")
                              .arg(ui::uiTheme().primary.name(), ui::uiTheme().onPrimary.name()));
    return button;
}

QPushButton* textButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px; }").arg(ui::uiTheme().primary.name()));
    return button;
}

QWidget* orDivider(const QString& label) {
    auto* divider = new QWidget();
    auto* row = new QHBoxLayout(divider);
    row->setContentsMargins(0, 4, 0, 4);
    const auto line = [] {
        auto* rule = new QFrame();
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: #d6d6d6;"));
        return rule;
    };
    row->addWidget(line(), 1);
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("dividerText"));
    text->setStyleSheet(QStringLiteral("color: #8a8a8a;"));
    row->addWidget(text);
    row->addWidget(line(), 1);
    return divider;
}

QVBoxLayout* scrollingColumn(QWidget* page) {
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    return column;
}

AccountRow accountRow(SignInLogic& logic, const QString& hint) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* picker = new MyCountryCodePicker(logic.countryCode());
    auto* field = new QLineEdit();
    field->setObjectName(QStringLiteral("accountField"));
    iw::ui::simpleInputDecoration(field, hint);
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(picker);
    layout->addWidget(field, 1);

    const auto follow = [&logic, picker, field](const QString& account) {
        if (field->text() != account) field->setText(account);
        picker->setVisible(!logic.isPrivate() && maybePhone(account));
    };
    QObject::connect(field, &QLineEdit::textChanged, &logic, &SignInLogic::setAccount);
    QObject::connect(&logic, &SignInLogic::accountChanged, field, follow);
    QObject::connect(picker, &MyCountryCodePicker::codeChanged, &logic, &SignInLogic::setCountryCode);
    QObject::connect(&logic, &SignInLogic::countryCodeChanged, picker, &MyCountryCodePicker::setCode);
    follow(logic.account());
    return {row, picker, field};
}

}  // namespace iw::assistant
