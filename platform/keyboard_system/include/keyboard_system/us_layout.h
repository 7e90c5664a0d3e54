#pragma once
// The switch of the process's input layout to US English (the layout "00000409"), in the steps
// of the Win32 calls; tests give calls of their own, Windows gives the system's. The layout is
// never switched back.

#include <cstdint>
#include <functional>
#include <string>

namespace iw::keyboard_system {

enum class LogLevel { debug, warning, error };
using LayoutLog = std::function<void(LogLevel level, const std::string& line)>;

// The calls the switch makes; handles as numbers, 0 for none.
struct LayoutCalls {
    // GetKeyboardLayout of the calling thread.
    std::function<std::uintptr_t()> currentLayout;
    // GetKeyboardLayoutNameW: the calling thread's active layout, such as "00000409".
    std::function<std::u16string()> currentLayoutName;
    // LoadKeyboardLayoutW with the name and the flags; 0 when it failed.
    std::function<std::uintptr_t(const std::u16string& name, unsigned flags)> loadLayout;
    // GetForegroundWindow.
    std::function<std::uintptr_t()> foregroundWindow;
    // ShowWindow with a show command.
    std::function<void(std::uintptr_t window, int command)> showWindow;
};

inline constexpr char16_t kUsLayoutName[] = u"00000409";
// KLF_ACTIVATE | KLF_SETFORPROCESS.
inline constexpr unsigned kActivateForProcess = 0x101;
inline constexpr int kShowMinimized = 6;  // SW_MINIMIZE
inline constexpr int kShowRestored = 9;   // SW_RESTORE

// Nothing when the US layout is active already; otherwise loads and activates it for the
// process and minimises and restores the foreground window, so that it takes the new layout up.
// Every step is logged; a call that throws is logged, never passed on.
void switchUSKeyboard(const LayoutCalls& calls, const LayoutLog& log);

#ifdef _WIN32
// user32's calls.
LayoutCalls systemLayoutCalls();
#endif

}  // namespace iw::keyboard_system
