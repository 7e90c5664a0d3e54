#pragma once
// The languages of the recognition help page, each with the script whose recogniser reads it,
// and their display names in English, Japanese, simplified and traditional Chinese.

#include "knowledge_base/module/image_scan/recognition_script.h"

#include <QHash>
#include <QLocale>
#include <QString>

#include <utility>
#include <vector>

namespace iw::knowledge_base {

// The 167 language keys with their script, in the order of the table rows. Keys are as the
// page lists them: "fil (or tl)" and "sr-Latn" among them.
const std::vector<std::pair<QString, RecognitionScript>>& languageScripts();

enum class LanguageNameTable { english, japanese, simplifiedChinese, traditionalChinese };

// The display names of the keys in one language. The Japanese and Chinese tables hold the
// names the page states for the scripts' own languages and ICU's names for the others (of the
// key before " (", "-" read as "_"); a key ICU has no name for is missing.
const QHash<QString, QString>& languageNames(LanguageNameTable table);

// Japanese names for Japanese; simplified Chinese for Chinese in China or in the "Hans"
// script; traditional for any other Chinese; English for every other language.
LanguageNameTable nameTableFor(const QLocale& locale);

// The key's display name in the interface language, or the key itself without one.
QString getLocale(const QString& key);

}  // namespace iw::knowledge_base
