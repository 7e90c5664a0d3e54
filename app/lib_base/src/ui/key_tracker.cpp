/*
 * Remembers which keys are held, in the order they were pressed, and answers from that list
 * whether the wheel should zoom.
 */
#include "lib_base/ui/key_tracker.h"

#include <algorithm>

namespace iw::ui {

KeyTracker::Key KeyTracker::keyOf(const QKeyEvent& event) {
    // Only the Control keys are told apart by side; other keys by their key code alone.
    const bool control = event.key() == Qt::Key_Control;
    return {event.key(), control ? event.nativeVirtualKey() : 0};
}

bool KeyTracker::isControl(const Key& key) {
    return key.native == leftControlKey || key.native == rightControlKey;
}

void KeyTracker::press(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return;
    const Key key = keyOf(event);
    if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
}

void KeyTracker::release(const QKeyEvent& event) {
    if (event.isAutoRepeat()) return;
    // The key is built the same way as on press, so releasing one Control key leaves the other
    // held.
    std::erase(held_, keyOf(event));
}

// Left Control counts only when held alone, right Control whenever it was pressed first: left then
// A gives false, right then A gives true.
bool KeyTracker::wheelZooms() const {
    if (held_.empty()) return false;
    if (held_.size() == 1 && held_.front().native == leftControlKey) return true;
    return held_.front().native == rightControlKey;
}

bool KeyTracker::onlyControlHeld() const { return held_.size() == 1 && isControl(held_.front()); }

}  // namespace iw::ui
