#pragma once
// The handwriting recognition languages: each code with its native display name, in the order
// the language pages list them, and the four built in with the application, which cannot be
// deleted. The translated label of a code is the text of noteLanguageKey(code).

#include <QList>
#include <QString>

#include <optional>

namespace iw::util {

struct HandwritingLanguage {
    QString code;
    QString nativeName;
};

// All 65, in display order.
const QList<HandwritingLanguage>& handwritingLanguages();
// en_US, zh_CN, zh_TW, ja_JP, in this order.
const QList<QString>& builtInHandwritingLanguages();
bool isBuiltInHandwritingLanguage(const QString& code);
// The native display name of a code of the table, none for any other code.
std::optional<QString> handwritingLanguageName(const QString& code);
// "note_lang_" + code.
QString noteLanguageKey(const QString& code);

}  // namespace iw::util
