/*
 * Turns the shared country data into entries for the dialog, choosing each name in three steps:
 * the fixed table, ICU's name in the interface language, then the native name. The fixed names
 * follow the API language and the build flavour, the others the interface language, so the two
 * settings can show side by side in one list. matchesQuery works on the finished entries.
 */
#include "assistant/ui/widget/country_code_picker/picker_countries.h"

#include "assistant/common/constants.h"
#include "assistant/ui/widget/country_code_picker/country_codes.h"
#include "lib_base/flavor.h"
#include "lib_base/interface_locale.h"

namespace iw::assistant {
namespace {

// The fixed names of four regions by API language ("CN", "HK", "JP", "EN").
struct FixedName {
    const char* alpha2;
    bool comOnly;  // the row of the com flavour; the row after it serves the others
    // Indexed by apiLanguageColumn: 0 for CN, 1 for HK, 2 for JP, 3 for the rest.
    const char* names[4];
};

// The first fitting row wins, so a com row has to stand before the general row of its region;
// behind it, it would never be reached.
const FixedName kFixedNames[] = {
    {"CN", true, {"中国大陆", "中國大陸", "中国大陸", "Mainland China"}},
    {"CN", false, {"中国", "中國", "中国", "China"}},
    {"HK", false, {"中国香港", "中國香港", "中国香港", "Hong Kong, China"}},
    {"MO", false, {"中国澳门", "中國澳門", "中国澳門", "Macao, China"}},
    {"TW", true, {"台湾", "臺灣", "台湾", "Taiwan"}},
    {"TW", false, {"中国台湾", "中國臺灣", "中国台湾", "Taiwan, China"}},
};

int apiLanguageColumn() {
    const QString language = getApiLanguage();
    if (language == QLatin1String("CN")) return 0;
    if (language == QLatin1String("HK")) return 1;
    if (language == QLatin1String("JP")) return 2;
    // Every other API language gets the English names.
    return 3;
}

std::optional<QString> fixedName(const QString& alpha2) {
    const bool com = flavor() == Flavor::com;
    for (const FixedName& row : kFixedNames) {
        // For "TW" the com flavour stops at the comOnly row; another flavour skips that row and
        // takes the next. "HK" has one row for all flavours.
        if (alpha2 != QLatin1String(row.alpha2) || (row.comOnly && !com)) continue;
        return QString::fromUtf8(row.names[apiLanguageColumn()]);
    }
    return std::nullopt;
}

}  // namespace

QString PickerCountry::toLongString() const {
    QString clean = name;
    clean.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return dialCode + QLatin1Char(' ') + clean;
}

std::vector<PickerCountry> pickerCountries() {
    const QLocale language = interfaceLocale();
    std::vector<PickerCountry> list;
    for (const CountryCode& country : allCountryCodes()) {
        const QString name = fixedName(country.alpha2).value_or(countryNameIn(country.alpha2, language).value_or(country.nativeName));
        list.push_back({name, country.alpha2, country.dialCode()});
    }
    return list;
}

bool matchesQuery(const PickerCountry& country, const QString& query) {
    const QString upper = query.toUpper();
    // The code and the digits need no upper-casing, the name does: "cn" finds CN by its code,
    // "+86" finds it by its calling code, and "china" finds "Mainland China" by name.
    return country.alpha2.contains(upper) || country.dialCode.contains(upper) || country.name.toUpper().contains(upper);
}

}  // namespace iw::assistant
