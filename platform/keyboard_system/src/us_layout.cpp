#include "keyboard_system/us_layout.h"

#include <exception>

namespace iw::keyboard_system {

void switchUSKeyboard(const LayoutCalls& calls, const LayoutLog& log) {
    log(LogLevel::warning, " switchUSKeyboard()");
    try {
        log(LogLevel::debug, "switchUSKeyboard() current_hkl " + std::to_string(calls.currentLayout()));
        if (calls.currentLayoutName() == kUsLayoutName) {
            log(LogLevel::error, "switchUSKeyboard() already using US keyboard");
            return;
        }
        if (calls.loadLayout(kUsLayoutName, kActivateForProcess) == 0) {
            log(LogLevel::error, "switchUSKeyboard() failed to switch layout");
            return;
        }
        log(LogLevel::debug, "switchUSKeyboard() layout switched to US keyboard");
        const std::uintptr_t window = calls.foregroundWindow();
        calls.showWindow(window, kShowMinimized);
        calls.showWindow(window, kShowRestored);
    } catch (const std::exception& error) {
        log(LogLevel::error, std::string(" switchUSKeyboard() error ") + error.what());
    }
}

}  // namespace iw::keyboard_system
