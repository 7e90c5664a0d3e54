#pragma once
// Told on the application's event bus (eventBus()) when the home window shows another tab
// (0 files, 1 to-do, 2 digest); here so that the packages below the shell can hear it.

namespace iw {

struct HomeTabChangeEvent {
    int index = 0;
    bool operator==(const HomeTabChangeEvent&) const = default;
};

}  // namespace iw
