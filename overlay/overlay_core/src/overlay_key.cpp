/*
 * Builds the key in one copy of the path: prefix first, then separators and case, then the tail.
 */
#include "overlay_core/overlay_key.h"

namespace iw::overlay {

std::u16string NormalizeOverlayPath(std::u16string_view path) {
    std::u16string key;
    // Must precede the shorter prefix test, which also matches: \\?\UNC\srv\a would otherwise
    // become unc\srv\a, not \\srv\a.
    if (path.starts_with(u"\\\\?\\UNC\\")) {
        key = u"\\\\";
        key += path.substr(8);
    } else if (path.starts_with(u"\\\\?\\") || path.starts_with(u"\\??\\")) {
        key = path.substr(4);
    } else {
        key = path;
    }
    for (char16_t& unit : key) {
        if (unit == u'/') {
            unit = u'\\';
        } else if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit + 0x20);
        }
    }
    while (key.size() > 3 && (key.back() == u'\\' || key.back() == u'/')) key.pop_back();
    return key;
}

}  // namespace iw::overlay
