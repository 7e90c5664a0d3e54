// The recognition help page: its languages and scripts, the names by interface language, the
// controller's registration and the page's look.

#include "knowledge_base/module/ocr_help/language_scripts.h"
#include "knowledge_base/module/ocr_help/ocr_help_page.h"
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

#include <QDir>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>

namespace iw::knowledge_base {
namespace {

// Restores the interface locale the tests run with.
struct InterfaceLocale {
    explicit InterfaceLocale(const char* name) { setInterfaceLocale(QLocale(QString::fromLatin1(name))); }
    // Sets en_US, not the locale found at construction, so two of these must not be nested: the
    // inner one would leave the outer scope in English. It also has to be a named variable, as a
    // temporary would switch back at once.
    ~InterfaceLocale() { setInterfaceLocale(QLocale(QStringLiteral("en_US"))); }
};

TEST(OcrHelp, ListsTheLanguagesInOrderWithTheirScripts) {
    const auto& languages = languageScripts();
    // An assertion that stops the test, because the lookups by position below need the full list.
    // The counts per script add up to the same total: 159 + 2 + 4 + 1 + 1 = 167.
    ASSERT_EQ(languages.size(), 167u);
    std::map<RecognitionScript, int> counts;
    QStringList others;
    for (const auto& [key, script] : languages) {
        ++counts[script];
        if (script != RecognitionScript::latin) others.append(key);
    }
    EXPECT_EQ(counts[RecognitionScript::latin], 159);
    EXPECT_EQ(counts[RecognitionScript::chinese], 2);
    EXPECT_EQ(counts[RecognitionScript::devanagari], 4);
    EXPECT_EQ(counts[RecognitionScript::japanese], 1);
    EXPECT_EQ(counts[RecognitionScript::korean], 1);
    // Collected in list order, so this fixes the order as well as the members: 167 - 159 = 8 keys.
    // The two Chinese keys stand ahead of "hi", so sorting the list by key would break it.
    EXPECT_EQ(others, (QStringList{"zh-Hans", "zh-Hant", "hi", "ja", "ko", "mr", "ne", "sa"}));
    EXPECT_EQ(languages.front().first, QStringLiteral("ace"));
    // The suffix in brackets is part of the key; a lookup with plain "fil" would be a different
    // key.
    EXPECT_EQ(languages[42].first, QStringLiteral("fil (or tl)"));
    EXPECT_EQ(languages.back().first, QStringLiteral("zu"));
    const auto serbian = std::find_if(languages.begin(), languages.end(), [](const auto& row) { return row.first == QStringLiteral("sr-Latn"); });
    EXPECT_NE(serbian, languages.end());
}

// Languages without a table of their own fall back to English. For Chinese the region decides, as
// with TW and HK against CN, or the script when the locale names one.
TEST(OcrHelp, TheInterfaceLanguageChoosesTheNames) {
    struct Row {
        const char* locale;
        LanguageNameTable table;
    };
    for (const Row& row : {Row{"de_DE", LanguageNameTable::english}, Row{"fr_FR", LanguageNameTable::english},
                           Row{"ja_JP", LanguageNameTable::japanese}, Row{"zh_TW", LanguageNameTable::traditionalChinese},
                           Row{"zh_HK", LanguageNameTable::traditionalChinese}, Row{"zh_CN", LanguageNameTable::simplifiedChinese},
                           Row{"zh_Hans_SG", LanguageNameTable::simplifiedChinese}}) {
        EXPECT_EQ(nameTableFor(QLocale(QString::fromLatin1(row.locale))), row.table) << row.locale;
    }
    const InterfaceLocale german("de_DE");
    for (const auto& [key, script] : languageScripts()) EXPECT_EQ(getLocale(key), languageNames(LanguageNameTable::english).value(key));
    // An unknown key comes back unchanged, so a caller gets some text to show and not an empty
    // string.
    EXPECT_EQ(getLocale(QStringLiteral("no such key")), QStringLiteral("no such key"));
}

TEST(OcrHelp, NamesInTheFourLanguages) {
    struct Row {
        const char* key;
        std::array<const char*, 4> names;  // English, Japanese, simplified, traditional Chinese
    };
    for (const Row& row : {Row{"en", {"English", "英語", "英语", "英語"}},
                           Row{"zh-Hans", {"Chinese", "中国語（簡体）", "中文 (简体)", "中文 (簡體)"}},
                           Row{"zh-Hant", {"Chinese", "中国語（繁体）", "中文 (繁体)", "中文 (繁體)"}},
                           Row{"hi", {"Hindi", "ヒンディー語", "印地语", "北印度文"}}, Row{"ja", {"Japanese", "日本語", "日语", "日文"}},
                           Row{"ko", {"Korean", "韓国語", "韩语", "韓文"}}, Row{"mr", {"Marathi", "マラーティー語", "马拉地语", "馬拉地文"}},
                           Row{"ne", {"Nepali", "ネパール語", "尼泊尔语", "尼泊爾文"}}, Row{"sa", {"Sanskrit", "サンスクリット語", "梵语", "梵文"}}}) {
        for (int table = 0; table < 4; ++table) {
            // The table number is cast to the enum and also indexes names, so the enum's order
            // must stay English, Japanese, simplified, traditional. Reordering it would compare
            // names with the wrong language.
            EXPECT_EQ(languageNames(static_cast<LanguageNameTable>(table)).value(QString::fromUtf8(row.key)), QString::fromUtf8(row.names[table]))
                << row.key << " in table " << table;
        }
    }
    // The other keys take ICU's names, read before " (" and with "-" as "_"; each table names
    // every key it holds, never with the key itself.
    EXPECT_EQ(languageNames(LanguageNameTable::japanese).value(QStringLiteral("fil (or tl)")), QStringLiteral("フィリピノ語"));
    EXPECT_EQ(languageNames(LanguageNameTable::simplifiedChinese).value(QStringLiteral("sr-Latn")), QStringLiteral("塞尔维亚语"));
    // Starts at 1, so the English table is not held to this check. A name equal to its key would
    // mean that no name was found for it.
    for (int table = 1; table < 4; ++table) {
        const auto& names = languageNames(static_cast<LanguageNameTable>(table));
        for (auto name = names.begin(); name != names.end(); ++name) EXPECT_NE(name.value(), name.key());
    }
}

TEST(OcrHelp, ThePageShowsEveryRowAndRegistersItsController) {
    // Set before the page is built, because the expected cell texts are the simplified Chinese
    // ones.
    const InterfaceLocale simplified("zh_CN");
    auto page = std::make_unique<OcrHelpPage>();
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<OcrHelpLogic>());
    QTableWidget* table = page->table();
    ASSERT_EQ(table->rowCount(), 167);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), tr(QStringLiteral("digest_recognition_help_table_header_language")));
    const auto& languages = languageScripts();
    // The table's rows follow languageScripts(), so a key's position in the list is its row.
    // Column 0 holds the language's name and column 1 its script.
    const int japanese = static_cast<int>(
        std::find_if(languages.begin(), languages.end(), [](const auto& row) { return row.first == QStringLiteral("ja"); }) - languages.begin());
    EXPECT_EQ(table->item(japanese, 0)->text(), QStringLiteral("日语"));
    EXPECT_EQ(table->item(japanese, 1)->text(), tr(QStringLiteral("digest_recognition_script_names_japanese")));
    EXPECT_EQ(table->item(0, 1)->text(), tr(QStringLiteral("digest_recognition_script_names_latin")));
    page->resize(480, 800);
    page->show();
    // Saving an image does not create folders, so the folder is made first, relative to the
    // working directory.
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage grab = page->grab().toImage();
    // A grab is measured in device pixels: at a ratio of 2 the image would be 960 x 1600.
    EXPECT_EQ(grab.size(), QSize(480, 800) * page->devicePixelRatioF());
    EXPECT_TRUE(grab.save(QStringLiteral("screenshots/ocr_help_page.png")));
    // The body is white beside the table, within the side margin.
    EXPECT_EQ(grab.pixelColor(6, 700), QColor(Qt::white));
    // The registration lasts as long as the page: destroying the page must take its controller out
    // of the registry.
    page.reset();
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<OcrHelpLogic>());
}

}  // namespace
}  // namespace iw::knowledge_base
