#include "assistant/ui/page/update_text/update_text_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/update_text/update_text_logic.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {

UpdateTextPage::UpdateTextPage(const QVariant& arguments, QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<UpdateTextLogic>(arguments));

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    field_ = new QPlainTextEdit();
    field_->setPlaceholderText(logic_->hint().value_or(QString()));
    field_->setPlainText(logic_->initText());
    const QFontMetrics metrics(field_->font());
    field_->setFixedHeight(metrics.lineSpacing() * 5 + 2 * (field_->frameWidth() + static_cast<int>(field_->document()->documentMargin())));
    column->addWidget(field_);

    counter_ = new QLabel();
    counter_->setAlignment(Qt::AlignRight);
    column->addWidget(counter_);

    save_ = new QPushButton(iw::tr(QStringLiteral("assistant_buttons_save")));
    save_->setMinimumHeight(44);
    save_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 7px; }")
                             .arg(ui::uiTheme().primary.name(), ui::uiTheme().onPrimary.name()));
    column->addWidget(save_);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BasePageWidget(logic_->title(), body));

    const auto showCount = [this](int length) {
        const std::optional<int> limit = logic_->maxLength();
        counter_->setText(QString::number(length) + QLatin1Char('/') + (limit ? QString::number(*limit) : QString()));
    };
    connect(logic_.get(), &UpdateTextLogic::textLengthChanged, this, showCount);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        limitLength();
        logic_->setTextLength(static_cast<int>(field_->toPlainText().size()));
    });
    connect(save_, &QPushButton::clicked, this, &UpdateTextPage::save);
    limitLength();
    logic_->setTextLength(static_cast<int>(field_->toPlainText().size()));
    showCount(logic_->textLength());
}

UpdateTextPage::~UpdateTextPage() { DependencyRegistry::instance().remove<UpdateTextLogic>({}, RemoveMode::force); }

void UpdateTextPage::limitLength() {
    const std::optional<int> limit = logic_->maxLength();
    const QString text = field_->toPlainText();
    if (!limit || text.size() <= *limit) return;
    const QSignalBlocker quiet(field_);
    field_->setPlainText(text.left(*limit));
    field_->moveCursor(QTextCursor::End);
}

void UpdateTextPage::save() {
    const QString text = field_->toPlainText();
    if (!logic_->accepts(text)) {
        ui::toast_util::showToast(logic_->hint().value_or(QString()));
        return;
    }
    routing::closePage(this, text);
}

}  // namespace iw::assistant
