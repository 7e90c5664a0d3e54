#pragma once
// The countries of the calling-code pickers, from our own layer over the platform's data: the
// regions and calling codes of the phone-number library, names and alpha-3 codes from ICU,
// flags from the regional indicator letters, and a table of the North American Numbering
// Plan's area prefixes for the countries that share "+1". UI thread (ICU's display names).

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace iw::assistant {

struct CountryCode {
    QString alpha2;                      // "CN"
    QString alpha3;                      // "CHN"
    QString callingCode;                 // "86", "1"
    std::optional<QString> nanpPrefix;   // "1684" for American Samoa; none outside the plan's islands
    QString nativeName;                  // in the region's likely language
    QString flag;                        // the two regional indicator symbols

    // "+" and the NANP prefix when there is one, else the calling code: "+86", "+1684".
    QString dialCode() const { return QLatin1Char('+') + nanpPrefix.value_or(callingCode); }
};

// Every region the phone-number library supports, in alpha-2 order; built once.
const std::vector<CountryCode>& allCountryCodes();

// The region's name in the locale's language; none when ICU knows no name for it there.
std::optional<QString> countryNameIn(const QString& alpha2, const QLocale& locale);

}  // namespace iw::assistant
