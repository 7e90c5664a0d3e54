/*
 * Builds footer keys from fixed-width pieces, taking the page from an old key and the position
 * from a rectangle text.
 */
#include "IwProcess/IwFileProcess/iwdatafile/footer_keys.h"

#include "IwProcess/iwgenericsfunction/text_split.h"

#include <vector>

namespace notecore {
namespace {

constexpr std::size_t kPageDigits = 4;
constexpr std::string_view kMissingField = "0000";

}  // namespace

std::string pageDigitsOf(const std::string& key, std::size_t prefixLength) {
    // The length test is needed because substr throws when its start lies past the end of the key.
    const std::string digits = key.size() > prefixLength ? key.substr(prefixLength, kPageDigits) : std::string();
    return intToPaddedString(atoiLike(digits), NegativeNumber::Keep);
}

std::string rectFieldOf(const std::string& rect, std::size_t index, NegativeNumber negative) {
    const std::vector<std::string> fields = splitString(rect, ",");
    // A short text such as "100,20" has no width, so index 2 gives "0000".
    if (index >= fields.size()) return std::string(kMissingField);
    return numberTextToPaddedString(fields[index], negative);
}

std::string rectFooterKey(std::string_view prefix, const std::string& sourceKey, const std::string& rect,
                          std::initializer_list<RectField> fields, NegativeNumber negative) {
    std::string key = std::string(prefix) + pageDigitsOf(sourceKey, prefix.size());
    // For page 3 and "100,20,300,40", the fields Y then X add "0020" and "0100" after "0003".
    for (const RectField field : fields) key += rectFieldOf(rect, field, negative);
    return key;
}

}  // namespace notecore
