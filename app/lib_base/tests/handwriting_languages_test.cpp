// The handwriting language table: its rows as the language pages show them and their labels.

#include "lib_base/handwriting_languages.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <gtest/gtest.h>

namespace iw::util {
namespace {

// The expectations address rows by position, so the order of the table counts: a language inserted
// above row 61 shifts the names checked here even if its own row is right.
TEST(HandwritingLanguages, SixtyFiveUniqueRowsWithTheirExactNames) {
    const auto& languages = handwritingLanguages();
    // Stops the test here on a wrong size, because first(), last() and the fixed row numbers below
    // need rows that exist.
    ASSERT_EQ(languages.size(), 65);
    QSet<QString> codes;
    for (const auto& language : languages) codes.insert(language.code);
    // A set drops duplicates, so 65 codes from 65 rows means that no code repeats.
    EXPECT_EQ(codes.size(), 65);
    EXPECT_EQ(languages.first().code, QStringLiteral("af_ZA"));
    EXPECT_EQ(languages.last().code, QStringLiteral("ko_KR"));
    // Names are compared character for character: row 1 ends in a space, and rows 36 and 61 use
    // full-width parentheses.
    const QList<std::pair<int, QString>> names = {
        {1, QStringLiteral("Azərbaycan dili ")},
        {7, QStringLiteral("Cрпски (латиница)")},
        {34, QStringLiteral("Mакедонски")},
        {36, QStringLiteral("Nederlands（Nederland）")},
        {61, QStringLiteral("中文（简体）")},
    };
    for (const auto& [row, name] : names) EXPECT_EQ(languages[row].nativeName, name) << row;
    EXPECT_EQ(languages[7].nativeName.front(), QLatin1Char('C')) << "a Latin C, as the table shows it";
}

TEST(HandwritingLanguages, TheBuiltInsAreInTheTableAndEveryCodeHasAnEnglishLabel) {
    EXPECT_EQ(builtInHandwritingLanguages(),
              (QList<QString>{QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW"),
                              QStringLiteral("ja_JP")}));
    EXPECT_TRUE(isBuiltInHandwritingLanguage(QStringLiteral("ja_JP")));
    EXPECT_FALSE(isBuiltInHandwritingLanguage(QStringLiteral("de_DE")));

    // The ":/" prefix reads from Qt's resources, so the translation table has to be built into the
    // test program.
    QFile table(QStringLiteral(":/translations/en_US.json"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // Text that is not valid JSON would give an empty object here, and then each label lookup
    // below fails.
    const QJsonObject english = QJsonDocument::fromJson(table.readAll()).object();
    QSet<QString> codes;
    for (const auto& language : handwritingLanguages()) {
        codes.insert(language.code);
        EXPECT_TRUE(english.contains(noteLanguageKey(language.code))) << language.code.toStdString();
    }
    for (const QString& code : builtInHandwritingLanguages()) EXPECT_TRUE(codes.contains(code));
    EXPECT_EQ(english.value(noteLanguageKey(QStringLiteral("de_DE"))).toString(), QStringLiteral("German (Germany)"));
}

}  // namespace
}  // namespace iw::util
