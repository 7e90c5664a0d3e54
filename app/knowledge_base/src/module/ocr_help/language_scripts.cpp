/*
 * Holds the languages of the recognition help with the script each is recognised by, and supplies
 * their names in English, Japanese, simplified Chinese or traditional Chinese. The English names
 * come from the table below; the other three are asked from ICU and then overridden by a short
 * list of fixed names. The four name tables are built together on first use and kept, and a lookup
 * picks one by the interface locale. A language without a name in the chosen table is shown by its
 * key.
 */
#include "knowledge_base/module/ocr_help/language_scripts.h"

#include "lib_base/interface_locale.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>

namespace iw::knowledge_base {
namespace {

// One row feeds two results: key and script go to languageScripts, key and englishName to the
// English name table.
struct HelpLanguage {
    // Serves as the lookup key in the name tables and as the text shown when no name is found, so
    // it may carry a remark, as in "fil (or tl)"; icuName cuts that off before asking ICU. It has
    // to be unique, since a later duplicate would replace the earlier name in the hash.
    const char* key;
    // Used for the English table alone. Two rows may share a name: zh-Hans and zh-Hant are both
    // "Chinese" there, while the Japanese and Chinese tables tell them apart.
    const char* englishName;
    RecognitionScript script;
};

// The table rows in order.
constexpr HelpLanguage helpLanguages[] = {
    {"ace", "Acehnese", RecognitionScript::latin},
    {"ach", "Acholi", RecognitionScript::latin},
    {"ada", "Adangme", RecognitionScript::latin},
    {"af", "Afrikaans", RecognitionScript::latin},
    {"ak", "Akan", RecognitionScript::latin},
    {"sq", "Albanian", RecognitionScript::latin},
    {"alg", "Algonquinian", RecognitionScript::latin},
    {"arn", "Araucanian/Mapuche", RecognitionScript::latin},
    {"ast", "Asturian", RecognitionScript::latin},
    {"ath", "Athabaskan", RecognitionScript::latin},
    {"ay", "Aymara", RecognitionScript::latin},
    {"az", "Azerbaijani", RecognitionScript::latin},
    {"ban", "Balinese", RecognitionScript::latin},
    {"bm", "Bambara", RecognitionScript::latin},
    {"bnt", "Bantu", RecognitionScript::latin},
    {"eu", "Basque", RecognitionScript::latin},
    {"btk", "Batak", RecognitionScript::latin},
    {"bem", "Bemba", RecognitionScript::latin},
    {"bik", "Bikol", RecognitionScript::latin},
    {"bi", "Bislama", RecognitionScript::latin},
    {"bs", "Bosnian", RecognitionScript::latin},
    {"br", "Breton", RecognitionScript::latin},
    {"ca", "Catalan", RecognitionScript::latin},
    {"ceb", "Cebuano", RecognitionScript::latin},
    {"zh-Hans", "Chinese", RecognitionScript::chinese},
    {"zh-Hant", "Chinese", RecognitionScript::chinese},
    {"cho", "Choctaw", RecognitionScript::latin},
    {"cr", "Cree", RecognitionScript::latin},
    {"mus", "Creek", RecognitionScript::latin},
    {"hr", "Croatian", RecognitionScript::latin},
    {"cs", "Czech", RecognitionScript::latin},
    {"dak", "Dakota", RecognitionScript::latin},
    {"da", "Danish", RecognitionScript::latin},
    {"dua", "Duala", RecognitionScript::latin},
    {"nl", "Dutch", RecognitionScript::latin},
    {"efi", "Efik", RecognitionScript::latin},
    {"en", "English", RecognitionScript::latin},
    {"eo", "Esperanto", RecognitionScript::latin},
    {"et", "Estonian", RecognitionScript::latin},
    {"ee", "Ewe", RecognitionScript::latin},
    {"fo", "Faroese", RecognitionScript::latin},
    {"fj", "Fijian", RecognitionScript::latin},
    {"fil (or tl)", "Filipino", RecognitionScript::latin},
    {"fi", "Finnish", RecognitionScript::latin},
    {"fon", "Fon", RecognitionScript::latin},
    {"fr", "French", RecognitionScript::latin},
    {"ff", "Fulah", RecognitionScript::latin},
    {"gaa", "Ga", RecognitionScript::latin},
    {"gl", "Galician", RecognitionScript::latin},
    {"lg", "Ganda", RecognitionScript::latin},
    {"gay", "Gayo", RecognitionScript::latin},
    {"de", "German", RecognitionScript::latin},
    {"gil", "Gilbertese", RecognitionScript::latin},
    {"got", "Gothic", RecognitionScript::latin},
    {"gn", "Guarani", RecognitionScript::latin},
    {"ht", "Haitian Creole", RecognitionScript::latin},
    {"ha", "Hausa", RecognitionScript::latin},
    {"haw", "Hawaiian", RecognitionScript::latin},
    {"hz", "Herero", RecognitionScript::latin},
    {"hil", "Hiligaynon", RecognitionScript::latin},
    {"hi", "Hindi", RecognitionScript::devanagari},
    {"hu", "Hungarian", RecognitionScript::latin},
    {"iba", "Iban", RecognitionScript::latin},
    {"is", "Icelandic", RecognitionScript::latin},
    {"ig", "Igbo", RecognitionScript::latin},
    {"ilo", "Iloko", RecognitionScript::latin},
    {"id", "Indonesian", RecognitionScript::latin},
    {"ga", "Irish", RecognitionScript::latin},
    {"it", "Italian", RecognitionScript::latin},
    {"ja", "Japanese", RecognitionScript::japanese},
    {"jv", "Javanese", RecognitionScript::latin},
    {"kab", "Kabyle", RecognitionScript::latin},
    {"kac", "Kachin", RecognitionScript::latin},
    {"kl", "Kalaallisut", RecognitionScript::latin},
    {"kam", "Kamba", RecognitionScript::latin},
    {"kr", "Kanuri", RecognitionScript::latin},
    {"kha", "Khasi", RecognitionScript::latin},
    {"ki", "Kikuyu", RecognitionScript::latin},
    {"rw", "Kinyarwanda", RecognitionScript::latin},
    {"kg", "Kongo", RecognitionScript::latin},
    {"ko", "Korean", RecognitionScript::korean},
    {"kos", "Kosraean", RecognitionScript::latin},
    {"kj", "Kuanyama", RecognitionScript::latin},
    {"la", "Latin", RecognitionScript::latin},
    {"lv", "Latvian", RecognitionScript::latin},
    {"ln", "Lingala", RecognitionScript::latin},
    {"lt", "Lithuanian", RecognitionScript::latin},
    {"nds", "Low German", RecognitionScript::latin},
    {"loz", "Lozi", RecognitionScript::latin},
    {"lu", "Luba-Katanga", RecognitionScript::latin},
    {"luo", "Luo", RecognitionScript::latin},
    {"mad", "Madurese", RecognitionScript::latin},
    {"mg", "Malagasy", RecognitionScript::latin},
    {"ms", "Malay", RecognitionScript::latin},
    {"mt", "Maltese", RecognitionScript::latin},
    {"man", "Mandingo", RecognitionScript::latin},
    {"gv", "Manx", RecognitionScript::latin},
    {"mi", "Maori", RecognitionScript::latin},
    {"mr", "Marathi", RecognitionScript::devanagari},
    {"mh", "Marshallese", RecognitionScript::latin},
    {"men", "Mende", RecognitionScript::latin},
    {"enm", "Middle English", RecognitionScript::latin},
    {"gmh", "Middle High German", RecognitionScript::latin},
    {"min", "Minangkabau", RecognitionScript::latin},
    {"moh", "Mohawk", RecognitionScript::latin},
    {"lol", "Mongo", RecognitionScript::latin},
    {"nah", "Nahuatl", RecognitionScript::latin},
    {"nv", "Navajo", RecognitionScript::latin},
    {"ng", "Ndonga", RecognitionScript::latin},
    {"ne", "Nepali", RecognitionScript::devanagari},
    {"niu", "Niuean", RecognitionScript::latin},
    {"nd", "North Ndebele", RecognitionScript::latin},
    {"nso", "Northern Sotho", RecognitionScript::latin},
    {"no", "Norwegian", RecognitionScript::latin},
    {"ny", "Nyanja", RecognitionScript::latin},
    {"nyn", "Nyankole", RecognitionScript::latin},
    {"tog", "Nyasa Tonga", RecognitionScript::latin},
    {"nzi", "Nzima", RecognitionScript::latin},
    {"oc", "Occitan", RecognitionScript::latin},
    {"oj", "Ojibwa", RecognitionScript::latin},
    {"ang", "Old English", RecognitionScript::latin},
    {"fro", "Old French", RecognitionScript::latin},
    {"goh", "Old High German", RecognitionScript::latin},
    {"non", "Old Norse", RecognitionScript::latin},
    {"pro", "Old Provencal", RecognitionScript::latin},
    {"pam", "Pampanga", RecognitionScript::latin},
    {"pag", "Pangasinan", RecognitionScript::latin},
    {"pap", "Papiamento", RecognitionScript::latin},
    {"pl", "Polish", RecognitionScript::latin},
    {"pt", "Portuguese", RecognitionScript::latin},
    {"qu", "Quechua", RecognitionScript::latin},
    {"ro", "Romanian", RecognitionScript::latin},
    {"rm", "Romansh", RecognitionScript::latin},
    {"rom", "Romany", RecognitionScript::latin},
    {"rn", "Rundi", RecognitionScript::latin},
    {"sm", "Samoan", RecognitionScript::latin},
    {"sg", "Sango", RecognitionScript::latin},
    {"sa", "Sanskrit", RecognitionScript::devanagari},
    {"sco", "Scots", RecognitionScript::latin},
    {"gd", "Scottish Gaelic", RecognitionScript::latin},
    {"sr-Latn", "Serbian", RecognitionScript::latin},
    {"sn", "Shona", RecognitionScript::latin},
    {"sk", "Slovak", RecognitionScript::latin},
    {"sl", "Slovenian", RecognitionScript::latin},
    {"son", "Songhai", RecognitionScript::latin},
    {"st", "Southern Sotho", RecognitionScript::latin},
    {"es", "Spanish", RecognitionScript::latin},
    {"su", "Sundanese", RecognitionScript::latin},
    {"sw", "Swahili", RecognitionScript::latin},
    {"ss", "Swati", RecognitionScript::latin},
    {"sv", "Swedish", RecognitionScript::latin},
    {"ty", "Tahitian", RecognitionScript::latin},
    {"tem", "Temne", RecognitionScript::latin},
    {"to", "Tongan", RecognitionScript::latin},
    {"ts", "Tsonga", RecognitionScript::latin},
    {"tn", "Tswana", RecognitionScript::latin},
    {"tr", "Turkish", RecognitionScript::latin},
    {"uz", "Uzbek", RecognitionScript::latin},
    {"ve", "Venda", RecognitionScript::latin},
    {"vi", "Vietnamese", RecognitionScript::latin},
    {"cy", "Welsh", RecognitionScript::latin},
    {"fy", "Western Frisian", RecognitionScript::latin},
    {"wo", "Wolof", RecognitionScript::latin},
    {"xh", "Xhosa", RecognitionScript::latin},
    {"yo", "Yoruba", RecognitionScript::latin},
    {"zap", "Zapotec", RecognitionScript::latin},
    {"zu", "Zulu", RecognitionScript::latin},
};

// The names the page states for the languages of the non-latin scripts, and for English (ICU's
// traditional Chinese name of English is "英文"): Japanese, simplified and traditional Chinese.
struct StatedNames {
    // The key must be spelled exactly as in helpLanguages. A differing spelling would add an entry
    // that no listed language looks up, and the ICU name would stay in place.
    const char* key;
    const char* japanese;
    const char* simplifiedChinese;
    const char* traditionalChinese;
};

// The two Chinese rows are needed because ICU is asked for the language without its script, which
// would give both keys the same name. The texts are read with fromUtf8, so the literals have to
// reach the program as UTF-8.
constexpr StatedNames statedNames[] = {
    {"zh-Hans", "中国語（簡体）", "中文 (简体)", "中文 (簡體)"},
    {"zh-Hant", "中国語（繁体）", "中文 (繁体)", "中文 (繁體)"},
    {"hi", "ヒンディー語", "印地语", "北印度文"},
    {"ja", "日本語", "日语", "日文"},
    {"ko", "韓国語", "韩语", "韓文"},
    {"mr", "マラーティー語", "马拉地语", "馬拉地文"},
    {"ne", "ネパール語", "尼泊尔语", "尼泊爾文"},
    {"sa", "サンスクリット語", "梵语", "梵文"},
    {"en", "英語", "英语", "英語"},
};

// ICU's name of the key's language in the display locale; empty when ICU knows none (it then
// answers with the code itself).
QString icuName(const QString& key, const icu::Locale& display) {
    // Turns a table key into an ICU locale id: the part from " (" on is dropped and hyphens become
    // underscores. "fil (or tl)" becomes "fil", and "sr-Latn" becomes "sr_Latn".
    const QString code = key.section(QStringLiteral(" ("), 0, 0).replace(u'-', u'_');
    icu::UnicodeString name;
    // This names the language part alone, so "sr_Latn" yields the name of Serbian without a word
    // about the script.
    icu::Locale(code.toLatin1().constData()).getDisplayLanguage(display, name);
    // ICU and Qt both store UTF-16, so the buffer can be read as QChar. The length is passed
    // because the buffer need not end in a null, and the QString copies the text before name goes
    // out of scope.
    const QString text = QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
    // The comparison uses the part before the first underscore, as ICU would echo the language
    // code without the script: for "sr_Latn" an answer of "sr" counts as no name. Case is ignored.
    return text.compare(code.section(u'_', 0, 0), Qt::CaseInsensitive) == 0 ? QString() : text;
}

// Builds one complete table from key to name. For the three Asian tables the order matters: ICU
// names go in first and the stated names afterwards, so that the stated ones win.
QHash<QString, QString> namesIn(LanguageNameTable table) {
    QHash<QString, QString> names;
    if (table == LanguageNameTable::english) {
        for (const HelpLanguage& language : helpLanguages) names.insert(QString::fromUtf8(language.key), QString::fromUtf8(language.englishName));
        return names;
    }
    // Japanese and simplified Chinese are tested by name and whatever is left is traditional
    // Chinese; English has already returned. The choice of the stated column below follows the
    // same order, so a new table needs a branch in both places.
    const icu::Locale display = table == LanguageNameTable::japanese            ? icu::Locale("ja")
                                : table == LanguageNameTable::simplifiedChinese ? icu::Locale("zh_Hans")
                                                                                : icu::Locale("zh_Hant");
    for (const HelpLanguage& language : helpLanguages) {
        const QString key = QString::fromUtf8(language.key);
        // A language ICU can't name is left out instead of being stored empty, since an empty
        // entry would count as found and keep getLocale from falling back to the key.
        if (const QString name = icuName(key, display); !name.isEmpty()) names.insert(key, name);
    }
    for (const StatedNames& stated : statedNames) {
        const char* name = table == LanguageNameTable::japanese            ? stated.japanese
                           : table == LanguageNameTable::simplifiedChinese ? stated.simplifiedChinese
                                                                           : stated.traditionalChinese;
        // QHash::insert replaces the value of an existing key. For "hi" in Japanese, the ICU name
        // stored by the loop above gives way to "ヒンディー語".
        names.insert(QString::fromUtf8(stated.key), QString::fromUtf8(name));
    }
    return names;
}

}  // namespace

// Keeps the order of helpLanguages, which is also the row order of the help page's table.
const std::vector<std::pair<QString, RecognitionScript>>& languageScripts() {
    // Built on the first call and then kept until the program ends, so callers may hold the
    // returned reference. The initialisation of a local static is also guarded when several
    // threads make the first call.
    static const std::vector<std::pair<QString, RecognitionScript>> scripts = [] {
        std::vector<std::pair<QString, RecognitionScript>> made;
        for (const HelpLanguage& language : helpLanguages) made.emplace_back(QString::fromUtf8(language.key), language.script);
        return made;
    }();
    return scripts;
}

const QHash<QString, QString>& languageNames(LanguageNameTable table) {
    // The position in this array is the numeric value of the enumerator, so the four entries have
    // to stand in the order of LanguageNameTable. Swapping two would return names in the wrong
    // language without any error. The first call fills the four tables at once, so a later change
    // of the interface locale just selects another one.
    static const std::array<QHash<QString, QString>, 4> tables{namesIn(LanguageNameTable::english), namesIn(LanguageNameTable::japanese),
                                                               namesIn(LanguageNameTable::simplifiedChinese),
                                                               namesIn(LanguageNameTable::traditionalChinese)};
    return tables[static_cast<std::size_t>(table)];
}

// Chooses by language first and looks at territory and script for Chinese alone.
LanguageNameTable nameTableFor(const QLocale& locale) {
    if (locale.language() == QLocale::Japanese) return LanguageNameTable::japanese;
    // Languages other than Japanese and Chinese use the English names, so a French or German
    // interface shows "Basque" and not a name of its own.
    if (locale.language() != QLocale::Chinese) return LanguageNameTable::english;
    // Either sign is enough: zh_CN matches by territory, and Chinese in Singapore with the Hans
    // script matches by script. The code is lowered before comparing because Qt writes it as
    // "Hans".
    if (locale.territory() == QLocale::China || QLocale::scriptToCode(locale.script()).toLower() == QStringLiteral("hans")) {
        return LanguageNameTable::simplifiedChinese;
    }
    // What remains is Chinese outside mainland China in a script other than Hans, such as zh_TW or
    // zh_HK.
    return LanguageNameTable::traditionalChinese;
}

// The locale is read on each call, so a name follows the current interface language. The key
// doubles as the default value: "ja" gives "Japanese" in an English interface, and a key missing
// from the table comes back unchanged.
QString getLocale(const QString& key) { return languageNames(nameTableFor(interfaceLocale())).value(key, key); }

}  // namespace iw::knowledge_base
