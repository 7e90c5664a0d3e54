#pragma once
// The ids under which the shell's navigators can be found (Navigator::withId).

namespace iw::shell {

// The main window's navigator.
inline constexpr int kMainNavigatorId = 0;
// The one nested navigator of the adapter dialog and the adaptive view; one of them shows at a time.
inline constexpr int kNestedNavigatorId = 123;

}  // namespace iw::shell
