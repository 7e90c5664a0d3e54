/*
 * Checks the translation tables first, then lookup by locale and the filling of placeholders. The
 * key list on disk is the reference for which keys a table holds, and the English table for which
 * placeholders a text has. Expected texts for the lookups are mostly read from the tables
 * themselves, so rewording a translation doesn't break them. The last test changes the shared
 * interface locale and puts it back at its end.
 */
#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace iw {
namespace {

const ApplicationTranslation& translations() { return ApplicationTranslation::instance(); }

// The list of every key the application shows, kept beside the tests.
QStringList expectedKeys() {
    // Built from the source directory, so the tests may run from any working directory.
    QFile file(QStringLiteral(IW_SOURCE_DIR "/app/lib_base/tests/data/translation_keys.txt"));
    // A file that can't be opened doesn't stop here. The list comes back empty, and the count in
    // the key test then fails as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    // Skipping empty parts keeps a final line break from adding an empty key.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What a translation must share with the English text. Positional placeholders are only counted,
// as they all look alike. Named ones form a set, so a language may reorder or repeat them.
struct Placeholders {
    qsizetype positional = 0;
    QSet<QString> named;
    bool operator==(const Placeholders&) const = default;
};

// "%s of %s used" gives 2 and no names; "@result in @files files" gives 0 and the names result and
// files, without the @.
Placeholders placeholdersOf(const QString& text) {
    static const QRegularExpression namedPattern(QStringLiteral("@([A-Za-z_][A-Za-z0-9_]*)"));
    Placeholders found{text.count(QStringLiteral("%s")), {}};
    for (const auto& match : namedPattern.globalMatch(text)) found.named.insert(match.captured(1));
    return found;
}

TEST(TranslationTables, EveryTableHoldsExactlyTheListedKeys) {
    const QStringList keys = expectedKeys();
    const auto languageNames = keys.filter(QRegularExpression(QStringLiteral("^note_lang_")));
    ASSERT_EQ(keys.size(), 828);
    EXPECT_EQ(languageNames.size(), 65);
    const QSet<QString> expected(keys.begin(), keys.end());
    // A set drops duplicates, so a smaller size means a repeated key.
    ASSERT_EQ(expected.size(), keys.size()) << "the key list repeats a key";

    // The order counts too: zh_TW comes after zh_CN, and the lookup test expects a Chinese locale
    // without a table of its own to get the last one.
    EXPECT_EQ(translations().localeKeys(),
              (QStringList{QStringLiteral("ja_JP"), QStringLiteral("zh_CN"), QStringLiteral("en_US"),
                           QStringLiteral("zh_TW")}));
    for (const QString& localeKey : translations().localeKeys()) {
        const TextTable* table = translations().table(localeKey);
        ASSERT_NE(table, nullptr) << localeKey.toStdString();
        const auto held = QSet<QString>(table->keyBegin(), table->keyEnd());
        // The differences are taken both ways and reported key by key, so one run names all that
        // is lacking or extra.
        for (const QString& key : expected - held) ADD_FAILURE() << localeKey.toStdString() << " lacks " << key.toStdString();
        for (const QString& key : held - expected) ADD_FAILURE() << localeKey.toStdString() << " has extra " << key.toStdString();
        for (auto it = table->begin(); it != table->end(); ++it) {
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << localeKey.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST(TranslationTables, EveryLanguageKeepsThePlaceholdersOfTheEnglishText) {
    const TextTable& english = *translations().table(QStringLiteral("en_US"));
    for (const QString& localeKey : translations().localeKeys()) {
        const TextTable& table = *translations().table(localeKey);
        for (auto it = english.begin(); it != english.end(); ++it) {
            // A key that a table lacks yields an empty text here, with no placeholders, so it
            // shows up only where the English text has some. The key test covers the rest.
            EXPECT_EQ(placeholdersOf(table.value(it.key())), placeholdersOf(it.value()))
                << localeKey.toStdString() << " " << it.key().toStdString();
        }
    }
}

TEST(TranslationTables, EnglishHasThirtyFivePositionalAndSevenNamedTexts) {
    const TextTable& english = *translations().table(QStringLiteral("en_US"));
    int positional = 0;
    int named = 0;
    for (const QString& text : english) {
        const Placeholders found = placeholdersOf(text);
        // Adds 1 for a text with any placeholder, however many it has: "%s of %s used" counts
        // once.
        positional += found.positional > 0;
        named += !found.named.isEmpty();
    }
    EXPECT_EQ(positional, 35);
    EXPECT_EQ(named, 7);
}

TEST(TranslationLookup, FindsTheTableOfTheLocaleThenOfTheLanguageThenEnglish) {
    const QString key = QStringLiteral("tandro_home_tab_title_file");
    // Reads the table directly, without the fallback under test.
    auto textIn = [&](const char* localeKey) { return translations().table(QString::fromLatin1(localeKey))->value(key); };
    struct Case {
        const char* name;
        const char* locale;
        QString expected;
    };
    const Case cases[] = {
        {"exact traditional Chinese table", "zh_TW", textIn("zh_TW")},
        {"Hong Kong falls to the last zh table", "zh_HK", textIn("zh_TW")},
        {"exact simplified Chinese table", "zh_CN", textIn("zh_CN")},
        {"Japanese", "ja_JP", textIn("ja_JP")},
        {"language without a table falls to English", "de_DE", textIn("en_US")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translations().text(key, QLocale(QString::fromLatin1(c.locale))), c.expected) << c.name;
    }
    EXPECT_NE(textIn("zh_TW"), textIn("zh_CN")) << "the cases above would not tell the tables apart";
    // An unknown key comes back as its own text.
    EXPECT_EQ(translations().text(QStringLiteral("no_such_key"), QLocale(QStringLiteral("zh_TW"))),
              QStringLiteral("no_such_key"));
}

TEST(TranslationFilling, PositionalArgumentsFillPlaceholdersInTurn) {
    struct Case {
        const char* name;
        QString text;
        QStringList args;
        QString expected;
    };
    // Filling goes on after the inserted text and never rereads it. With the arguments "%s" and
    // "9", "Page %s of %s" becomes "Page %s of 9", not "Page 9 of %s".
    const Case cases[] = {
        {"two placeholders, one argument keeps the second", QStringLiteral("%s of %s used"), {QStringLiteral("1 GB")},
         QStringLiteral("1 GB of %s used")},
        {"both filled in order", QStringLiteral("%s of %s used"), {QStringLiteral("1 GB"), QStringLiteral("5 GB")},
         QStringLiteral("1 GB of 5 GB used")},
        {"surplus arguments are ignored", QStringLiteral("Page %s"), {QStringLiteral("3"), QStringLiteral("4")},
         QStringLiteral("Page 3")},
        {"an inserted placeholder is not filled again", QStringLiteral("Page %s of %s"),
         {QStringLiteral("%s"), QStringLiteral("9")}, QStringLiteral("Page %s of 9")},
        {"no placeholder", QStringLiteral("Done"), {QStringLiteral("x")}, QStringLiteral("Done")},
    };
    for (const Case& c : cases) EXPECT_EQ(fillPositional(c.text, c.args), c.expected) << c.name;
}

TEST(TranslationFilling, NamedParametersReplaceEveryOccurrence) {
    EXPECT_EQ(fillNamed(QStringLiteral("@result in @files files, @result total"),
                        {{QStringLiteral("files"), QStringLiteral("2")}, {QStringLiteral("result"), QStringLiteral("7")}}),
              QStringLiteral("7 in 2 files, 7 total"));
    // A name without a parameter stays as it is, with its @.
    EXPECT_EQ(fillNamed(QStringLiteral("@count items"), {}), QStringLiteral("@count items"));
}

TEST(TranslationFilling, LooksUpInTheInterfaceLocale) {
    // The locale is shared by the whole process; without the restore below, later tests would run
    // in Japanese.
    const QLocale before = interfaceLocale();
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    // The text has two placeholders and gets one argument, so the second %s stays visible.
    EXPECT_EQ(trArgs(QStringLiteral("assistant_unused_storage"), {QStringLiteral("1 GB")}),
              QStringLiteral("1 GB of %s used"));
    EXPECT_EQ(trParams(QStringLiteral("file_explorer_search_result_hint"),
                       {{QStringLiteral("files"), QStringLiteral("3")}, {QStringLiteral("result"), QStringLiteral("12")}}),
              QStringLiteral("12 results found in 3 files"));
    setInterfaceLocale(QLocale(QStringLiteral("ja_JP")));
    // The same call style after the switch must read the Japanese table, so the locale is looked
    // up at the time of the call.
    EXPECT_EQ(tr(QStringLiteral("tandro_home_tab_title_file")),
              translations().table(QStringLiteral("ja_JP"))->value(QStringLiteral("tandro_home_tab_title_file")));
    setInterfaceLocale(before);
}

}  // namespace
}  // namespace iw
