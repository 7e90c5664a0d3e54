/*
 * Gives each recognition script its translation key and display name, and picks a starting script
 * from the interface language.
 */
#include "knowledge_base/module/image_scan/recognition_script.h"

#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

namespace iw::knowledge_base {

QString scriptNameKey(RecognitionScript script) {
    switch (script) {
    case RecognitionScript::latin: return QStringLiteral("digest_recognition_script_names_latin");
    case RecognitionScript::chinese: return QStringLiteral("digest_recognition_script_names_chinese");
    case RecognitionScript::devanagari: return QStringLiteral("digest_recognition_script_names_devanagiri");
    case RecognitionScript::japanese: return QStringLiteral("digest_recognition_script_names_japanese");
    case RecognitionScript::korean: return QStringLiteral("digest_recognition_script_names_korean");
    }
    // Reached only by a value outside the enumerators above. scriptName turns the empty key into
    // an empty name and skips the translation.
    return {};
}

QString scriptName(RecognitionScript script) {
    const QString key = scriptNameKey(script);
    return key.isEmpty() ? QString() : tr(key);
}

// Devanagari is not picked here for any language. A Hindi locale, for one, falls to the default
// and starts with Latin, so that script has to be chosen by hand.
RecognitionScript defaultScriptFor(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Japanese: return RecognitionScript::japanese;
    case QLocale::Chinese: return RecognitionScript::chinese;
    case QLocale::Korean: return RecognitionScript::korean;
    default: return RecognitionScript::latin;
    }
}

RecognitionScript _getDefaultScript() { return defaultScriptFor(interfaceLocale()); }

}  // namespace iw::knowledge_base
