#pragma once
// The entries of the picker's dialog: every country with its name in the interface language
// (ICU's name there, else its own), the names of CN, HK, MO and TW fixed by the API language
// and the build flavour, its alpha-2 code and its calling code with "+". UI thread.

#include <QString>

#include <vector>

namespace iw::assistant {

struct PickerCountry {
    QString name;
    QString alpha2;
    QString dialCode;  // "+86", "+1684"

    // dialCode, a blank and the name without "[" and "]".
    QString toLongString() const;
};

// Built afresh at each call, in the country data's order.
std::vector<PickerCountry> pickerCountries();

// Whether the entry matches a search: its alpha-2 code, calling code or upper-cased name holds
// the upper-cased query; an empty query matches every entry.
bool matchesQuery(const PickerCountry& country, const QString& query);

}  // namespace iw::assistant
