#pragma once
// The text a plugin answers "getPlatformVersion" with.
// - Windows: "Windows " followed by "10+" (at least 10.0), "8" (at least 6.2), "7" (at least
//   6.1) or nothing, the version tested with VerifyVersionInfoW (the program's manifest makes
//   Windows 10 answer as itself).
// - Linux: "Linux " followed by the kernel release ("Linux " alone when it cannot be read).

#include <functional>
#include <string>

namespace iw::os_version {

// Whether the running system is at least that version (greater or equal on each of the three).
using VersionTest = std::function<bool(unsigned major, unsigned minor, unsigned servicePackMajor)>;

#ifdef _WIN32
bool IsVersionAtLeast(unsigned major, unsigned minor, unsigned servicePackMajor);
#endif

// The Windows text over a version test.
std::string windowsVersionText(const VersionTest& isVersionAtLeast);

// This system's text.
std::string platformVersionText();

}  // namespace iw::os_version
