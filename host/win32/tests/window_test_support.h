#pragma once
// Shared by the window tests: the stored placement in the current user's registry, and waiting
// on a condition while the thread's messages are dispatched.

#include "host_core/window_placement.h"
#include "registry/registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>

namespace iw::host::test {

// X, Y, Width, Height and MonitorCount.
using StoredPlacement = std::array<int, 5>;

inline constexpr std::u16string_view kPlacementValues[] = {u"X", u"Y", u"Width", u"Height", u"MonitorCount"};

inline std::optional<StoredPlacement> storedPlacement() {
    registry::Key key;
    if (registry::Key::root(registry::Hive::kCurrentUser).open(kPlacementKey, registry::kRead, key) !=
        registry::kSuccess)
        return std::nullopt;
    StoredPlacement stored{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        registry::Value value;
        if (key.queryValue(kPlacementValues[i], value) != registry::kSuccess || value.data.size() != 4)
            return std::nullopt;
        std::memcpy(&stored[i], value.data.data(), 4);
    }
    return stored;
}

inline void storePlacement(const StoredPlacement& stored) {
    registry::Key key;
    ASSERT_EQ(registry::Key::root(registry::Hive::kCurrentUser)
                  .create(kPlacementKey, registry::kRead | registry::kSetValue, key),
              registry::kSuccess);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &stored[i], 4);
        key.setDword(kPlacementValues[i], bits);
    }
}

inline void deletePlacement() { registry::Key::root(registry::Hive::kCurrentUser).deleteTree(kPlacementKey); }

inline Rect windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {int(rect.left), int(rect.top), int(rect.right), int(rect.bottom)};
}

// Dispatches the thread's messages until the condition holds or the time is up; whether it held.
inline bool pumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 30000) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::min<ULONGLONG>(end - now, 50)), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}  // namespace iw::host::test
