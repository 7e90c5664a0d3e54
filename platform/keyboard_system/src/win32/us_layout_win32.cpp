#include "keyboard_system/us_layout.h"

#include <windows.h>

namespace iw::keyboard_system {

LayoutCalls systemLayoutCalls() {
    return LayoutCalls{
        .currentLayout = [] { return reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(GetCurrentThreadId())); },
        .currentLayoutName =
            [] {
                wchar_t name[KL_NAMELENGTH] = {};
                if (!GetKeyboardLayoutNameW(name)) return std::u16string();
                return std::u16string(reinterpret_cast<const char16_t*>(name));
            },
        .loadLayout =
            [](const std::u16string& name, unsigned flags) {
                return reinterpret_cast<std::uintptr_t>(LoadKeyboardLayoutW(reinterpret_cast<const wchar_t*>(name.c_str()), flags));
            },
        .foregroundWindow = [] { return reinterpret_cast<std::uintptr_t>(GetForegroundWindow()); },
        .showWindow = [](std::uintptr_t window, int command) { ShowWindow(reinterpret_cast<HWND>(window), command); },
    };
}

}  // namespace iw::keyboard_system
