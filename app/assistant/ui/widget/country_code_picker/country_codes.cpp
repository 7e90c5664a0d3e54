/*
 * Joins the phone-number library's regions with ICU's names into one list that is built on the
 * first call and then shared. For each region countryOf gathers the codes, the flag and a native
 * name, with fallbacks so that the name is not left empty. Names in other languages are not
 * stored: countryNameIn asks ICU at each call through the same displayCountry helper.
 */
#include "assistant/ui/widget/country_code_picker/country_codes.h"

#include <phonenumbers/phonenumberutil.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <set>
#include <string>

namespace iw::assistant {
namespace {

// The "+1" countries besides the United States and Canada, by their area prefix.
const std::map<std::string, const char*>& nanpPrefixes() {
    // Each value holds the leading 1 and the area code, so it replaces the calling code instead of
    // following it: Barbados dials "+1246", not "+11246".
    static const std::map<std::string, const char*> prefixes = {
        {"AG", "1268"}, {"AI", "1264"}, {"AS", "1684"}, {"BB", "1246"}, {"BM", "1441"}, {"BS", "1242"},
        {"DM", "1767"}, {"DO", "1809"}, {"GD", "1473"}, {"GU", "1671"}, {"JM", "1876"}, {"KN", "1869"},
        {"KY", "1345"}, {"LC", "1758"}, {"MP", "1670"}, {"MS", "1664"}, {"PR", "1787"}, {"SX", "1721"},
        {"TC", "1649"}, {"TT", "1868"}, {"VC", "1784"}, {"VG", "1284"}, {"VI", "1340"},
    };
    return prefixes;
}

QString fromIcu(const icu::UnicodeString& text) {
    // Both sides hold UTF-16, so the units are copied as they are. The length is passed because
    // ICU's buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU answers a region it cannot name with the code itself.
std::optional<QString> displayCountry(const std::string& alpha2, const icu::Locale& language) {
    icu::UnicodeString name;
    icu::Locale("", alpha2.c_str()).getDisplayCountry(language, name);
    const QString text = fromIcu(name);
    // Reporting the echoed code as no name lets the callers go on to their next fallback.
    if (text.isEmpty() || text == QString::fromStdString(alpha2)) return std::nullopt;
    return text;
}

QString flagOf(const std::string& alpha2) {
    QString flag;
    for (const char letter : alpha2) {
        // Needs capital letters A to Z. For "CN", C is 2 past A and gives U+1F1E8, N is 13 past
        // and gives U+1F1F3; the pair shows as the flag.
        const char32_t symbol = U'\U0001F1E6' + static_cast<char32_t>(letter - 'A');
        flag += QString::fromUcs4(&symbol, 1);
    }
    return flag;
}

CountryCode countryOf(const std::string& alpha2) {
    const auto& util = *i18n::phonenumbers::PhoneNumberUtil::GetInstance();
    CountryCode country;
    country.alpha2 = QString::fromStdString(alpha2);
    const icu::Locale region("", alpha2.c_str());
    country.alpha3 = QString::fromLatin1(region.getISO3Country());
    country.callingCode = QString::number(util.GetCountryCodeForRegion(alpha2));
    // Regions outside the table keep no prefix, so the United States and Canada stay at "+1".
    if (const auto prefix = nanpPrefixes().find(alpha2); prefix != nanpPrefixes().end()) country.nanpPrefix = QString::fromLatin1(prefix->second);
    UErrorCode status = U_ZERO_ERROR;
    // "und" with a region lets ICU fill in the likely language: "und_CN" becomes Chinese in
    // simplified script. If that fails, the name is asked for in English; the alpha-2 code is the
    // last resort.
    icu::Locale likely = icu::Locale::createFromName(("und_" + alpha2).c_str());
    likely.addLikelySubtags(status);
    country.nativeName = displayCountry(alpha2, U_SUCCESS(status) ? likely : icu::Locale::getEnglish())
                             .value_or(displayCountry(alpha2, icu::Locale::getEnglish()).value_or(country.alpha2));
    country.flag = flagOf(alpha2);
    return country;
}

}  // namespace

const std::vector<CountryCode>& allCountryCodes() {
    static const std::vector<CountryCode> countries = [] {
        // The ordered set is what puts the list in alpha-2 order.
        std::set<std::string> regions;
        i18n::phonenumbers::PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
        std::vector<CountryCode> list;
        for (const std::string& region : regions) list.push_back(countryOf(region));
        return list;
    }();
    return countries;
}

std::optional<QString> countryNameIn(const QString& alpha2, const QLocale& locale) {
    return displayCountry(alpha2.toStdString(), icu::Locale::createFromName(locale.name().toStdString().c_str()));
}

}  // namespace iw::assistant
