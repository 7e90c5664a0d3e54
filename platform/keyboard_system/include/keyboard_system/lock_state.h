#pragma once
// The lock keys' toggle state as the system keeps it, read afresh at every call:
// - Linux: the X server's XKB indicators "Caps Lock" and "Num Lock", over a connection of the
//   reader's own to the display.
// - Windows: the low bit of the calling thread's key state of VK_CAPITAL (20) and VK_NUMLOCK (144).
// One thread at a time per reader.

#include <memory>
#include <optional>
#include <string>

namespace iw::keyboard_system {

struct LockState {
    bool capsLock = false;
    bool numLock = false;

    bool operator==(const LockState&) const = default;
};

class LockStateReader {
public:
    // Linux: the X display to ask (empty: DISPLAY's). Windows: unused.
    explicit LockStateReader(const std::string& display = {});
    ~LockStateReader();
    LockStateReader(const LockStateReader&) = delete;
    LockStateReader& operator=(const LockStateReader&) = delete;

    // None when the system cannot tell: on Linux no X server, or one without XKB or without
    // either indicator.
    std::optional<LockState> read();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace iw::keyboard_system
