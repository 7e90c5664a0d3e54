#include "assistant/ui/page/language/language_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/divided_block.h"
#include "assistant/ui/page/language/language_logic.h"
#include "assistant/ui/simple_tile.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::assistant {

LanguagePage::LanguagePage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<LanguageLogic>());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

LanguagePage::~LanguagePage() { DependencyRegistry::instance().remove<LanguageLogic>({}, RemoveMode::force); }

int LanguagePage::findEqualsLanguage(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Japanese:
        return 2;
    case QLocale::Chinese:
        if (locale.territory() == QLocale::China) return 0;
        if (locale.script() == QLocale::SimplifiedHanScript) return 0;
        return 3;
    default:
        return 1;
    }
}

void LanguagePage::build() {
    ticked_ = findEqualsLanguage(interfaceLocale());

    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    std::vector<QWidget*> rows;
    const auto& languages = LanguageLogic::languages();
    for (int index = 0; index < static_cast<int>(languages.size()); ++index) {
        SimpleTileFields fields{.title = languages[static_cast<std::size_t>(index)].name,
                                .onTap = [logic = logic_, index] { logic->choose(index); }};
        if (index == ticked_) {
            fields.trialBuild = [] {
                auto* tick = new QLabel(QStringLiteral("✓"));
                tick->setObjectName(QStringLiteral("tick"));
                tick->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ui::uiTheme().primary.name()));
                return static_cast<QWidget*>(tick);
            };
        }
        auto* row = new SimpleTile(std::move(fields));
        rows_.push_back(row);
        rows.push_back(row);
    }
    auto* card = dividedBlock(rows, 20);
    column->addWidget(card);
    column->addStretch(1);
    layout()->addWidget(new BasePageWidget(iw::tr(QStringLiteral("assistant_title_language_select")), body));
}

}  // namespace iw::assistant
