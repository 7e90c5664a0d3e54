#include "host_win32/hand_over.h"

#include "host_win32/win32_window.h"

#include <cwchar>

namespace iw::host {

bool HandOverToRunningInstance(const wchar_t* commandLine) {
    HWND running = FindWindowW(kWindowClassName, kMainWindowTitle);
    if (!running) return false;
    const wchar_t* text = commandLine ? commandLine : L"";
    COPYDATASTRUCT record{};
    record.dwData = kHandOverId;
    record.cbData = DWORD((std::wcslen(text) + 1) * sizeof(wchar_t));
    record.lpData = const_cast<wchar_t*>(text);
    SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(running), reinterpret_cast<LPARAM>(&record));
    ShowWindow(running, SW_SHOWNORMAL);
    SetForegroundWindow(running);
    return true;
}

std::optional<std::string> HandOverText(const COPYDATASTRUCT* record) {
    if (!record || record->dwData != kHandOverId || !record->lpData) return std::nullopt;
    const auto* units = static_cast<const wchar_t*>(record->lpData);
    const std::size_t unitCount = wcsnlen(units, record->cbData / sizeof(wchar_t));
    if (unitCount == 0) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, units, int(unitCount), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, units, int(unitCount), text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace iw::host
