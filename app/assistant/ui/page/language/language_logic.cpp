#include "assistant/ui/page/language/language_logic.h"

#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"
#include "lib_base/interface_locale.h"
#include "lib_base/settings_service.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace iw::assistant {

const std::vector<InterfaceLanguage>& LanguageLogic::languages() {
    static const std::vector<InterfaceLanguage> all{
        {QStringLiteral("简体中文"), QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("zh-CN")},
        {QStringLiteral("English"), QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("en-US")},
        {QStringLiteral("日本語"), QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("ja-JP")},
        {QStringLiteral("繁体中文"), QLocale(QLocale::Chinese, QLocale::Taiwan), QStringLiteral("zh-TW")},
    };
    return all;
}

void LanguageLogic::choose(int index) {
    const InterfaceLanguage& language = languages().at(static_cast<std::size_t>(index));
    setInterfaceLocale(language.locale);
    if (auto settings = registered<SettingsService>()) settings->setLanguage(language.tag);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
    }
    emit chosen(index);
}

}  // namespace iw::assistant
