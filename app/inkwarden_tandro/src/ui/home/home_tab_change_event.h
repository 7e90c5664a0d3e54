#pragma once
// Told on the application's event bus when the home window shows another tab (0 files,
// 1 to-do, 2 digest).

namespace iw::shell {

struct HomeTabChangeEvent {
    int index = 0;
    bool operator==(const HomeTabChangeEvent&) const = default;
};

}  // namespace iw::shell
