/*
 * Offers two lookup tables over the shared handwriting language list, both keyed by language code:
 * one gives translation keys, the other native names. Each is built on its first call and lives
 * until the process ends.
 */
#include <plugin_note/common/lang/lang_utils.h>

#include <lib_base/handwriting_languages.h>

namespace iw::note::LangUtils {

const QHash<QString, QString>& langMap() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> made;
        for (const util::HandwritingLanguage& language : util::handwritingLanguages())
            made.insert(language.code, util::noteLanguageKey(language.code));
        // The static initialiser runs once even with several threads calling, so later callers
        // read a finished table.
        return made;
    }();
    return map;
}

const QHash<QString, QString>& supportLanguage() {
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> made;
        for (const util::HandwritingLanguage& language : util::handwritingLanguages()) made.insert(language.code, language.nativeName);
        return made;
    }();
    return map;
}

}  // namespace iw::note::LangUtils
