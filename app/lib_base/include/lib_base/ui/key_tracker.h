#pragma once
// The keys held in a window, in the order they were pressed; the left and the right Control key
// are told apart by the platform's native key (offscreen platforms give none, tests set it).
// Two wheel rules read it: the note window zooms when the only key held is the left Control key,
// or when the earliest key still held is the right Control key; the document readers zoom only
// when exactly one key is held and it is a Control key. Both scroll when no key is held.

#include <QKeyEvent>

#include <vector>

namespace iw::ui {

class KeyTracker {
public:
    // Native keys of the two Control keys.
    static constexpr quint32 leftControlKey = 0xffe3;
    static constexpr quint32 rightControlKey = 0xffe4;

    void press(const QKeyEvent& event);
    void release(const QKeyEvent& event);
    // Focus left the window: no key is known to be held any more.
    void clear() { held_.clear(); }

    // The note window's rule.
    bool wheelZooms() const;
    // The readers' rule: one key held, the left or the right Control key.
    bool onlyControlHeld() const;
    bool noKeyHeld() const { return held_.empty(); }

private:
    struct Key {
        int key;
        quint32 native;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const QKeyEvent& event);
    static bool isControl(const Key& key);
    std::vector<Key> held_;
};

}  // namespace iw::ui
