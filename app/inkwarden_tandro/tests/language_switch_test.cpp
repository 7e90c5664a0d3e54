// A switch of the interface language on the settings panel of the real window, read back at
// once: the panel's pages, the home's three tabs and a menu opened after show no English text of
// a key whose Japanese text differs, and the toolkit's own texts follow. The test prints what it
// read, page by page.

#include "shell_fixture.h"

#include "adapter/adapter_dialog.h"
#include "app/toolkit_translations.h"
#include "assistant/ui/page/language/language_logic.h"
#include "assistant/ui/page/language/language_page.h"
#include "assistant/ui/page/settings/settings_page.h"
#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "knowledge_base/components/drop_popup_button.h"
#include "navigation/navigator_ids.h"
#include "ui/home/home_page.h"
#include "ui/home/vertical_tabbed_page.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <iostream>

namespace iw::test {
namespace {

QJsonObject translationTable(const QString& locale) {
    QFile file(QStringLiteral(":/translations/%1.json").arg(locale));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << locale.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The English texts that Japanese says otherwise; and the Japanese text of a key.
struct Tables {
    QSet<QString> englishOnly;
    QJsonObject japanese = translationTable(QStringLiteral("ja_JP"));

    Tables() {
        const QJsonObject english = translationTable(QStringLiteral("en_US"));
        for (auto it = english.begin(); it != english.end(); ++it) {
            if (japanese.value(it.key()) != it.value()) englishOnly.insert(it.value().toString());
        }
    }
    QString ja(const char* key) const { return japanese.value(QString::fromLatin1(key)).toString(); }
};

// Every text a user sees on the widget: labels, button texts, field hints and tool tips; not
// those inside a widget that shows data (the names of folders on disk).
QStringList visibleTexts(const QWidget* root, const QWidget* data = nullptr) {
    QStringList texts;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || (data && (widget == data || data->isAncestorOf(widget)))) continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) text = field->placeholderText();
        for (const QString& shown : {text.trimmed(), widget->toolTip().trimmed()})
            if (!shown.isEmpty()) texts << shown;
    }
    return texts;
}

class LanguageSwitchTest : public ShellFixture {
protected:
    void TearDown() override {
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
        shell::useToolkitTranslations(interfaceLocale());
        ShellFixture::TearDown();
    }
    static shell::Navigator* panel() { return shell::Navigator::withId(shell::kNestedNavigatorId); }
    template <class Page>
    static Page* panelPage() {
        return panel() ? qobject_cast<Page*>(panel()->currentPage()) : nullptr;
    }
    shell::HomePage* homePage() const { return qobject_cast<shell::HomePage*>(navigator()->currentPage()); }

    // Reads the page, prints what it read and checks it against the tables.
    QStringList readPage(const char* name, const QWidget* page, const QWidget* data = nullptr) {
        const QStringList texts = visibleTexts(page, data);
        std::cout << name << ": " << texts.join(QStringLiteral(" | ")).toStdString() << '\n';
        for (const QString& text : texts) EXPECT_FALSE(tables_.englishOnly.contains(text)) << name << ": " << text.toStdString();
        return texts;
    }

    Tables tables_;
};

TEST_F(LanguageSwitchTest, JapaneseChosenOnThePanelReachesEveryPageAtOnce) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    startApp(true);
    startDetached([]() -> QCoro::Task<> {
        QCoro::Task<QVariant> opening = shell::openAdapter(QStringLiteral("/settings"));
        co_await std::move(opening);
    }());
    settleUntil([] { return panelPage<assistant::SettingsPage>() != nullptr; });
    ASSERT_NE(panelPage<assistant::SettingsPage>(), nullptr);
    panel()->push(QStringLiteral("/settings/language"));
    settle();
    assistant::LanguagePage* chooser = panelPage<assistant::LanguagePage>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->tickedRow(), 1);
    DependencyRegistry::instance().find<assistant::LanguageLogic>()->choose(2);
    settleUntil([] { return panelPage<assistant::LanguagePage>() && panelPage<assistant::LanguagePage>()->tickedRow() == 2; });

    ASSERT_NE(panelPage<assistant::LanguagePage>(), nullptr);
    EXPECT_EQ(panelPage<assistant::LanguagePage>()->tickedRow(), 2) << "the page on top is built anew";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル")) << "the toolkit's own dialogs";
    EXPECT_TRUE(readPage("language page", panel()->currentPage()).contains(tables_.ja("assistant_title_language_select")));
    panel()->back();
    settle();
    ASSERT_NE(panelPage<assistant::SettingsPage>(), nullptr);
    EXPECT_TRUE(readPage("settings page", panel()->currentPage()).contains(tables_.ja("assistant_settings_label_locales")));
    navigator()->closeDialogs();
    settle();

    const struct {
        const char* name;
        const char* expected;  // a key whose Japanese text the tab shows
    } tabs[] = {{"file tab", "file_explorer_import"}, {"to-do tab", "to_do_new_task"}, {"knowledge tab", "digest_tabs_category"}};
    for (int index = 0; index < 3; ++index) {
        ASSERT_NE(homePage(), nullptr);
        homePage()->tabs()->tabButton(index)->click();
        settle();
        const QStringList texts = readPage(tabs[index].name, homePage(), homePage()->rootPathList());
        EXPECT_TRUE(texts.contains(tables_.ja(tabs[index].expected))) << tabs[index].name;
    }

    // The knowledge tab's sort menu, opened after the switch.
    knowledge_base::DropPopupButton* sort = nullptr;
    for (auto* button : homePage()->findChildren<knowledge_base::DropPopupButton*>())
        if (button->isVisible()) sort = button;
    ASSERT_NE(sort, nullptr);
    sort->click();
    ui::PopupMenuRoute* menu = nullptr;
    settleUntil([&] { return (menu = app_.window()->findChild<ui::PopupMenuRoute*>()) && menu->isOpen(); });
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(readPage("knowledge sort menu", menu).contains(tables_.ja("digest_sort_create_time")));
    menu->close();
    settle();
}

}  // namespace
}  // namespace iw::test
