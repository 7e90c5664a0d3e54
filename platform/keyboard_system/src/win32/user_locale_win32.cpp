#include "keyboard_system/user_locale.h"

#include <windows.h>

namespace iw::keyboard_system {

std::string userDefaultLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int units = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (units < 1) return "Unknown";
    // The count includes the terminating zero; the name is ASCII in practice, UTF-8 in any case.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, units - 1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, units - 1, text.data(), bytes, nullptr, nullptr);
    return text;
}

}  // namespace iw::keyboard_system
