#include "keyboard_system/lock_state.h"

#include <windows.h>

namespace iw::keyboard_system {

struct LockStateReader::Connection {};

LockStateReader::LockStateReader(const std::string&) {}

LockStateReader::~LockStateReader() = default;

std::optional<LockState> LockStateReader::read() {
    // The low bit is the toggle; the high bit only tells whether the key is down.
    return LockState{.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0, .numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0};
}

}  // namespace iw::keyboard_system
