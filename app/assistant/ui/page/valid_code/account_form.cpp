#include "assistant/ui/page/valid_code/account_form.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/login/sign_in_form.h"
#include "lib_base/ui/ui_theme.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace iw::assistant {

QVBoxLayout* titledColumn(QWidget* page, const QString& title) {
    auto* body = new QWidget();
    QVBoxLayout* column = scrollingColumn(body);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(title, body, BasePageWidget::TitleAlignment::centre));
    return column;
}

QPushButton* outlinedButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 7px; }")
                              .arg(ui::uiTheme().primary.name()));
    return button;
}

void dropBlanks(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        static const QRegularExpression blanks(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
        if (!text.contains(blanks)) return;
        const int cursor = field->cursorPosition();
        const int before = static_cast<int>(text.left(cursor).count(blanks));
        QString kept = text;
        kept.remove(blanks);
        field->setText(kept);
        field->setCursorPosition(cursor - before);
    });
}

}  // namespace iw::assistant
