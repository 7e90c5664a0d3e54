#pragma once
// A second start hands its command line to the running instance and ends. The running instance
// is found by its main window's class and title (hidden or not); the text travels in a
// WM_COPYDATA record with the id 1, UTF-16 with its terminating NUL, its size in bytes
// including the NUL. The send is synchronous: it returns once the first instance handled it.

#include <windows.h>

#include <optional>
#include <string>

namespace iw::host {

inline constexpr wchar_t kMainWindowTitle[] = L"Inkwarden Tandro";
inline constexpr ULONG_PTR kHandOverId = 1;

// Sends the command-line text to the running instance's main window, then shows it in the
// normal state and brings it to the foreground; false when no instance runs.
bool HandOverToRunningInstance(const wchar_t* commandLine);

// The text of a hand-over record as UTF-8: the units up to the first NUL, never past the
// record's size, an invalid sequence replaced. None for another id or a record without data.
std::optional<std::string> HandOverText(const COPYDATASTRUCT* record);

}  // namespace iw::host
