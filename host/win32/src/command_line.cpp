#include "host_win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace iw::host {

std::string Utf8FromUtf16(const wchar_t* text) {
    if (!text) return {};
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string converted(std::size_t(size - 1), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, int(wcslen(text)), converted.data(), size - 1, nullptr,
                            nullptr) == 0)
        return {};
    return converted;
}

std::vector<std::string> GetCommandLineArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return {};
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i) converted.push_back(Utf8FromUtf16(arguments[i]));
    LocalFree(arguments);
    return converted;
}

}  // namespace iw::host
