// The calling-code picker: the country data, the dialog's search, the fixed region names, the
// box, and the full-page list.

#include "assistant/ui/widget/country_code_picker/country_code_picker_page.h"
#include "assistant/ui/widget/country_code_picker/country_codes.h"
#include "assistant/ui/widget/country_code_picker/my_country_code_picker.h"
#include "assistant/ui/widget/country_code_picker/picker_countries.h"
#include "assistant/ui/widget/country_code_picker/selection_dialog.h"
#include "lib_base/flavor.h"
#include "lib_base/interface_locale.h"
#include "page_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace iw::assistant::test {
namespace {

class CountryPickerTest : public ::testing::Test {
public:
    void SetUp() override {
        savedFlavor = flavor();
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override {
        setFlavor(savedFlavor);
        setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    }
    static const PickerCountry* find(const std::vector<PickerCountry>& list, const char* alpha2) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const PickerCountry& c) { return c.alpha2 == QLatin1String(alpha2); });
        return found == list.end() ? nullptr : &*found;
    }
    std::optional<Flavor> savedFlavor;
};

TEST_F(CountryPickerTest, TheCountryData) {
    const std::vector<CountryCode>& all = allCountryCodes();
    ASSERT_GT(all.size(), 200u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const CountryCode& a, const CountryCode& b) { return a.alpha2 < b.alpha2; }));
    const auto cn = std::find_if(all.begin(), all.end(), [](const CountryCode& c) { return c.alpha2 == QStringLiteral("CN"); });
    ASSERT_NE(cn, all.end());
    EXPECT_EQ(cn->alpha3, QStringLiteral("CHN"));
    EXPECT_EQ(cn->dialCode(), QStringLiteral("+86"));
    EXPECT_EQ(cn->nativeName, QStringLiteral("中国"));
    EXPECT_EQ(cn->flag, QString::fromUtf8("🇨🇳"));
    const auto as = std::find_if(all.begin(), all.end(), [](const CountryCode& c) { return c.alpha2 == QStringLiteral("AS"); });
    EXPECT_EQ(as->callingCode, QStringLiteral("1"));
    EXPECT_EQ(as->dialCode(), QStringLiteral("+1684"));
}

TEST_F(CountryPickerTest, SearchesByCodeAndName) {
    setFlavor(Flavor::cn);
    const std::vector<PickerCountry> all = pickerCountries();
    SelectionDialog dialog(all);
    struct Row {
        const char* query;
        const char* mustHold;  // alpha-2 of an expected match, or "" for none
    } rows[] = {{"86", "CN"}, {"cn", "CN"}, {"ina", "AR"}, {"zzz", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        dialog.searchField()->setText(QString::fromLatin1(row.query));
        const std::vector<PickerCountry>& found = dialog.filteredElements();
        const auto expected = std::count_if(all.begin(), all.end(), [&](const PickerCountry& c) { return matchesQuery(c, QString::fromLatin1(row.query)); });
        EXPECT_EQ(static_cast<long>(found.size()), expected);
        EXPECT_EQ(dialog.list()->count(), static_cast<int>(found.size()));
        for (const PickerCountry& c : found) EXPECT_TRUE(matchesQuery(c, QString::fromLatin1(row.query))) << c.alpha2.toStdString();
        if (*row.mustHold) {
            EXPECT_NE(find(found, row.mustHold), nullptr);
        }
        EXPECT_EQ(dialog.showsEmptyText(), !*row.mustHold);
    }
    dialog.searchField()->setText(QStringLiteral("86"));
    for (const PickerCountry& c : all) {
        if (c.dialCode.contains(QStringLiteral("86"))) {
            EXPECT_NE(find(dialog.filteredElements(), c.alpha2.toLatin1().constData()), nullptr);
        }
    }
    dialog.searchField()->setText(QStringLiteral("ina"));
    EXPECT_NE(find(dialog.filteredElements(), "CN"), nullptr) << "China, by its name in any case";
    dialog.searchField()->clear();
    EXPECT_EQ(dialog.filteredElements().size(), all.size());
}

TEST_F(CountryPickerTest, FixedNamesFollowTheApiLanguageAndFlavour) {
    struct Row {
        Flavor flavour;
        const char* locale;
        const char* alpha2;
        const char* name;
    } rows[] = {
        {Flavor::cn, "ja_JP", "TW", "中国台湾"},
        {Flavor::com, "en_US", "TW", "Taiwan"},
        {Flavor::com, "en_US", "CN", "Mainland China"},
        {Flavor::cn, "zh_TW", "MO", "中國澳門"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        setFlavor(row.flavour);
        setInterfaceLocale(QLocale(QString::fromLatin1(row.locale)));
        const std::vector<PickerCountry> all = pickerCountries();
        ASSERT_NE(find(all, row.alpha2), nullptr);
        EXPECT_EQ(find(all, row.alpha2)->name, QString::fromUtf8(row.name));
    }
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(find(pickerCountries(), "DE")->name, QStringLiteral("Germany")) << "others in the interface language";
}

TEST_F(CountryPickerTest, TheBoxReportsTheCodeWithoutPlus) {
    QWidget window;
    window.resize(393, 720);
    auto* picker = new MyCountryCodePicker(QStringLiteral("86"), &window);
    window.show();
    QStringList codes;
    QObject::connect(picker, &MyCountryCodePicker::codeChanged, [&](const QString& code) { codes << code; });
    picker->click();
    auto* dialog = window.findChild<SelectionDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->height(), static_cast<int>(720 * 0.85));
    saveScreenshot(*dialog, QStringLiteral("country_code_picker_dialog.png"));
    dialog->searchField()->setText(QStringLiteral("1684"));
    ASSERT_EQ(dialog->filteredElements().size(), 1u);
    dialog->_selectItem(dialog->filteredElements().front());
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.first(), QStringLiteral("1684"));
    EXPECT_TRUE(picker->text().startsWith(QStringLiteral("+1684")));

    const auto openDialogs = [&] {
        const QList<SelectionDialog*> dialogs = window.findChildren<SelectionDialog*>();
        return std::count_if(dialogs.begin(), dialogs.end(), [](SelectionDialog* d) { return d->isVisible(); });
    };
    EXPECT_EQ(openDialogs(), 0);
    picker->setEnabled(false);
    picker->click();
    EXPECT_EQ(openDialogs(), 0) << "a disabled picker opens nothing";
}

TEST_F(CountryPickerTest, TheFullPageListsEveryRegionAndClosesWithTheCode) {
    RecordedNavigation navigation;
    CountryCodePickerPage page;
    page.resize(393, 720);
    const std::vector<CountryCode>& all = allCountryCodes();
    ASSERT_EQ(page.list()->topLevelItemCount(), static_cast<int>(all.size()));
    for (int k = 0; k < page.list()->topLevelItemCount(); ++k) {
        const CountryCode& country = all[static_cast<std::size_t>(k)];
        QTreeWidgetItem* row = page.list()->topLevelItem(k);
        EXPECT_TRUE(row->text(0).startsWith(country.flag + QLatin1Char(' '))) << country.alpha2.toStdString();
        EXPECT_EQ(row->text(1), country.dialCode() + QLatin1Char(' '));
    }
    const auto as = std::find_if(all.begin(), all.end(), [](const CountryCode& c) { return c.alpha2 == QStringLiteral("AS"); });
    emit page.list()->itemClicked(page.list()->topLevelItem(static_cast<int>(as - all.begin())), 0);
    ASSERT_EQ(navigation.record.closes.size(), 1u);
    EXPECT_EQ(navigation.record.closes[0].second.toString(), QStringLiteral("1684"));
}

}  // namespace
}  // namespace iw::assistant::test
