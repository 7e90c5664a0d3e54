#include "os_version/os_version.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using iw::os_version::windowsVersionText;

// The test answers as a system of the given version would.
iw::os_version::VersionTest systemOf(unsigned major, unsigned minor) {
    return [=](unsigned wantedMajor, unsigned wantedMinor, unsigned) {
        return std::tie(major, minor) >= std::tie(wantedMajor, wantedMinor);
    };
}

TEST(OsVersionTest, WindowsTextNamesTheNewestFamilyTheSystemReaches) {
    const struct {
        unsigned major, minor;
        const char* text;
    } cases[] = {{10, 0, "Windows 10+"}, {11, 0, "Windows 10+"}, {6, 3, "Windows 8"}, {6, 2, "Windows 8"},
                 {6, 1, "Windows 7"},    {6, 0, "Windows "},     {5, 1, "Windows "}};
    for (const auto& c : cases) EXPECT_EQ(windowsVersionText(systemOf(c.major, c.minor)), c.text) << c.major << "." << c.minor;
}

TEST(OsVersionTest, ThisSystemsTextNamesItsFamily) {
#ifdef _WIN32
    EXPECT_EQ(iw::os_version::platformVersionText().rfind("Windows ", 0), 0u);
#else
    const std::string text = iw::os_version::platformVersionText();
    EXPECT_EQ(text.rfind("Linux ", 0), 0u);
    EXPECT_GT(text.size(), 6u);
#endif
}

}  // namespace
