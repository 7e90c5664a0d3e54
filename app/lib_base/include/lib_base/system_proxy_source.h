#pragma once
// The current user's system proxy, as the Windows Internet Settings keep it. The registry is
// reached through InternetSettingsRegistry so a Windows implementation can stand beside the
// others; Linux has none, and tests give their own values.

#include "lib_base/console.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace iw {

// The registry key "Software\Microsoft\Windows\CurrentVersion\Internet Settings" of the
// current user, opened for reading.
class InternetSettingsRegistry {
public:
    virtual ~InternetSettingsRegistry() = default;
    // False when the key cannot be opened.
    virtual bool open() = 0;
    // A REG_DWORD value; absent when the read fails.
    virtual std::optional<std::uint32_t> readDword(const QString& name) = 0;
    // A REG_SZ value into a buffer of bufferUnits UTF-16 units (terminator included); absent
    // when the read fails, also when the value does not fit.
    virtual std::optional<QString> readString(const QString& name, int bufferUnits) = 0;
    virtual void close() = 0;
};

class WindowsProxyHelper {
public:
    // The registry's proxy: "DIRECT", "PROXY " + the stored text, or absent when the key cannot
    // be read or anything fails (printed).
    static std::optional<QString> getProxyFromRegistry(InternetSettingsRegistry& registry,
                                                       const ConsolePrinter& print = printToStdout);
};

// This platform's Internet Settings, or nullptr where there are none (Linux).
InternetSettingsRegistry* systemInternetSettings();

}  // namespace iw
