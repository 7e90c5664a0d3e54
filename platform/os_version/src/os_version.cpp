#include "os_version/os_version.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/utsname.h>
#endif

namespace iw::os_version {

#ifdef _WIN32
bool IsVersionAtLeast(unsigned major, unsigned minor, unsigned servicePackMajor) {
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    wanted.wServicePackMajor = static_cast<WORD>(servicePackMajor);
    DWORDLONG conditions = 0;
    conditions = VerSetConditionMask(conditions, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, conditions) != FALSE;
}
#endif

std::string windowsVersionText(const VersionTest& isVersionAtLeast) {
    std::string text = "Windows ";
    if (isVersionAtLeast(10, 0, 0))
        text += "10+";
    else if (isVersionAtLeast(6, 2, 0))
        text += "8";
    else if (isVersionAtLeast(6, 1, 0))
        text += "7";
    return text;
}

std::string platformVersionText() {
#ifdef _WIN32
    return windowsVersionText(&IsVersionAtLeast);
#else
    utsname system{};
    if (uname(&system) != 0) return "Linux ";
    return std::string("Linux ") + system.release;
#endif
}

}  // namespace iw::os_version
