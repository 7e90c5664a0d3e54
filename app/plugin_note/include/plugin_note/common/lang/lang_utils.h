#pragma once
// The note viewer's tables of the 65 handwriting recognition languages, over the one table of
// lib_base: code -> translation key of its name, and code -> its name in its own language (used
// only to order the language list).

#include <QHash>
#include <QString>

namespace iw::note::LangUtils {

// "en_US" -> "note_lang_en_US", for every code of the table.
const QHash<QString, QString>& langMap();
// "en_US" -> "English (United States)", for every code of the table.
const QHash<QString, QString>& supportLanguage();

}  // namespace iw::note::LangUtils
