/*
 * Chooses the handwriting language for an export and finds a readable name for a language code. An
 * explicit choice wins over the saved setting, which wins over a fixed default.
 */
#include <plugin_note/common/lang/lang_export.h>

#include <plugin_note/common/lang/lang_utils.h>

#include <lib_base/alog.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/settings_service.h>
#include <lib_base/translation.h>

namespace iw::plugin_note::MyScriptLangExportHelper {

QString resolveExportLang(const std::optional<QString>& code) {
    // A missing code and one made only of blanks count the same; " fr_FR " is returned as "fr_FR".
    const QString given = code.value_or(QString()).trimmed();
    if (!given.isEmpty()) return given;
    const std::optional<QString> saved = DependencyRegistry::instance().find<SettingsService>()->myScriptLanguage();
    ALog(QStringLiteral("resolveExportLang :saved ") + saved.value_or(QString()));
    const QString answer = saved && !saved->isEmpty() ? *saved : QStringLiteral("en_US");
    ALog(QStringLiteral("resolveExportLang : ") + answer);
    return answer;
}

QString displayLangName(const QString& code) {
    QString key = note::LangUtils::langMap().value(code);
    if (key.isEmpty()) {
        key = QStringLiteral("note_lang_") + code;
        // A translation equal to its key is taken to mean that none exists, and the bare code is
        // shown instead.
        if (iw::tr(key) == key) return code;
    }
    return iw::tr(key);
}

}  // namespace iw::plugin_note::MyScriptLangExportHelper
