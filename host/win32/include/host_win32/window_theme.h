#pragma once
// The title bar follows the user's app theme: dark exactly when the current user's
// "AppsUseLightTheme" (a REG_DWORD under
// "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize") is 0. Without a readable
// value the title bar keeps the system's default.

#include <windows.h>

#include <optional>

namespace iw::host {

// Whether the user's apps use the dark theme; none when the value is missing or not a REG_DWORD.
std::optional<bool> AppsUseDarkTheme();

// Sets the window's immersive dark mode attribute to match, or changes nothing.
void UpdateTheme(HWND window);

}  // namespace iw::host
