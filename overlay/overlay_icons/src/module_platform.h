#pragma once
// What the extension needs of its platform: its own file's path and the file manager's notice
// that associations changed. Windows: GetModuleFileNameW on the handle kept at process attach,
// SHChangeNotify. Linux: the path the module was loaded from (dladdr), and no notice to give.

#include <cstdint>
#include <string>

namespace iw::overlay {

// Writes this module's full path into buffer, cut to capacity − 1 units, and a terminator.
// Returns the units written (without terminator), 0 when the path cannot be read, with the
// Win32 error code in error; a cut path sets error to ERROR_INSUFFICIENT_BUFFER (122).
std::uint32_t ModuleFileName(char16_t* buffer, std::uint32_t capacity, long& error);

// The module's path as registration writes it: read into 260 units, and a path that does not
// fit is an error (a Win32 error code, 0 on success).
long ModulePathForRegistration(std::u16string& path);

void NotifyAssociationsChanged();

}  // namespace iw::overlay
