#include "keyboard_system/lock_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace iw::keyboard_system {

// A connection of its own, so the reader needs nothing of the toolkit's; the indicators' names
// are looked up once.
struct LockStateReader::Connection {
    Display* display = nullptr;
    Atom capsLock = None;
    Atom numLock = None;

    ~Connection() {
        if (display) XCloseDisplay(display);
    }
};

LockStateReader::LockStateReader(const std::string& display) : connection_(std::make_unique<Connection>()) {
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    int reason = 0;
    connection_->display = XkbOpenDisplay(display.empty() ? nullptr : display.c_str(), nullptr, nullptr, &major, &minor, &reason);
    if (!connection_->display) return;
    connection_->capsLock = XInternAtom(connection_->display, "Caps Lock", False);
    connection_->numLock = XInternAtom(connection_->display, "Num Lock", False);
}

LockStateReader::~LockStateReader() = default;

namespace {

std::optional<bool> indicator(Display* display, Atom name) {
    int index = 0;
    Bool on = False;
    Bool real = False;
    XkbIndicatorMapRec map{};
    if (!XkbGetNamedIndicator(display, name, &index, &on, &map, &real)) return std::nullopt;
    return on == True;
}

}  // namespace

std::optional<LockState> LockStateReader::read() {
    if (!connection_->display) return std::nullopt;
    const std::optional<bool> caps = indicator(connection_->display, connection_->capsLock);
    const std::optional<bool> num = indicator(connection_->display, connection_->numLock);
    if (!caps || !num) return std::nullopt;
    return LockState{.capsLock = *caps, .numLock = *num};
}

}  // namespace iw::keyboard_system
