// The search's name keys are made once per name and kept for the next searches, but only for
// the interface locale they were made by; a collator that cannot be had fails the sort's key,
// which falls back to its plain order, not the search that makes the keys as hits arrive.

#include "file_explorer/search/name_keys.h"

#include "lib_base/interface_locale.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace iw::file_explorer::test {
namespace {

// Keys that name the locale they were made for, counting how many were made.
class LocaleNamingCollation final : public NameCollation {
public:
    LocaleNamingCollation(QString locale, int* made) : locale_(std::move(locale)), made_(made) {}
    QByteArray sortKey(const QString& text) const override {
        if (locale_ == QStringLiteral("fr-CA")) throw std::runtime_error("text codec gone");
        ++*made_;
        return (locale_ + u':' + text).toUtf8();
    }
    bool isDigits(char32_t) const override { return false; }
    bool isLetter(char32_t) const override { return true; }
    void dispose() override {}

private:
    QString locale_;
    int* made_;
};

class NameKeysTest : public testing::Test {
protected:
    void SetUp() override {
        setNameCollationFactory([this](const QString& tag) { return std::make_unique<LocaleNamingCollation>(tag, &made_); });
    }
    void TearDown() override {
        setNameCollationFactory({});
        setInterfaceLocale(previous_);
    }

    int made_ = 0;
    QLocale previous_ = interfaceLocale();
};

TEST_F(NameKeysTest, EachNameOnceForItsLocale) {
    setInterfaceLocale(QLocale(QStringLiteral("en_GB")));
    NameKeys keys;
    keys.prepare(QStringLiteral("a.note"));
    keys.keepToLocale();
    EXPECT_EQ(keys.key(QStringLiteral("a.note")).collation, "en-GB:a.note");
    EXPECT_EQ(keys.key(QStringLiteral("b.note")).collation, "en-GB:b.note");
    EXPECT_EQ(made_, 2);

    setInterfaceLocale(QLocale(QStringLiteral("de_AT")));
    keys.keepToLocale();
    EXPECT_EQ(keys.key(QStringLiteral("a.note")).collation, "de-AT:a.note");
    EXPECT_EQ(made_, 3);
}

TEST_F(NameKeysTest, ACollatorThatFailsFailsOnlyTheKey) {
    setInterfaceLocale(QLocale(QStringLiteral("fr_CA")));
    NameKeys keys;
    EXPECT_NO_THROW(keys.prepare(QStringLiteral("a.note")));
    EXPECT_NO_THROW(keys.prepare(QStringLiteral("b.note")));
    EXPECT_THROW(keys.key(QStringLiteral("a.note")), std::runtime_error);
}

}  // namespace
}  // namespace iw::file_explorer::test
