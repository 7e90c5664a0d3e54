#pragma once
// The registration side of the file manager's overlay extension: the three handlers' subkeys
// under the machine's overlay identifier key, their class keys naming the extension's module,
// the registration status (the file manager uses only the first 15 identifiers, in the
// registry's order, and more leading spaces list first), and the repair that renames our
// subkeys to more leading spaces. Plain C++ over the registry layer, so it runs the same on the
// Linux hives and on Windows; the module's exports call these. Nothing is logged, no state is
// kept between calls, and no exception leaves a call.

#include "registry/registry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iw::overlay {

using HResult = std::int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005);
// HRESULT_FROM_WIN32.
constexpr HResult HResultFromWin32(long error) {
    return error <= 0 ? static_cast<HResult>(error)
                      : static_cast<HResult>((static_cast<std::uint32_t>(error) & 0xFFFF) | 0x80070000u);
}

inline constexpr std::u16string_view kIdentifierKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers";

struct OverlayHandler {
    std::u16string_view baseName;
    std::u16string_view classId;  // with braces
    std::u16string_view temporaryName;
    std::u16string_view secondTemporaryName;
};

// Synced, syncing and failed, in this order.
inline constexpr OverlayHandler kOverlayHandlers[3] = {
    {u".InkwardenSyncSynced", u"{8F4D2A10-3C5B-4E21-9A7F-1B2C3D4E5F60}", u"__tmp_inkwarden_synced",
     u"__tmp_inkwarden_synced2"},
    {u".InkwardenSyncSyncing", u"{8F4D2A10-3C5B-4E21-9A7F-1B2C3D4E5F61}", u"__tmp_inkwarden_syncing",
     u"__tmp_inkwarden_syncing2"},
    {u".InkwardenSyncFailed", u"{8F4D2A10-3C5B-4E21-9A7F-1B2C3D4E5F62}", u"__tmp_inkwarden_failed",
     u"__tmp_inkwarden_failed2"},
};

// The spaces before a base name when registering, and the most any rename gives.
inline constexpr int kRegisteredSpaces = 7;
inline constexpr int kMostSpaces = 64;

enum class OverlayRegistrationStatus : std::uint32_t { kOk = 0, kMissing = 1, kCrowded = 2 };

// What the registration needs of its module and its system.
struct RegistrationEnvironment {
    // The module's own file path; a Win32 error code when it cannot be read.
    std::function<long(std::u16string& path)> modulePath;
    // Tells the file manager that associations changed (SHCNE_ASSOCCHANGED); Linux: nothing.
    std::function<void()> notifyAssociationsChanged = [] {};
    // The system's key rename of a direct subkey; tests make it fail to reach the copy path.
    std::function<long(const registry::Key& parent, std::u16string_view oldName, std::u16string_view newName)>
        renameSubkey = [](const registry::Key& parent, std::u16string_view oldName, std::u16string_view newName) {
            return parent.renameSubkey(oldName, newName);
        };
};

// One listed subkey of the identifier key.
struct OverlayIdentifier {
    std::u16string name;
    std::u16string classId;  // its default value
    std::uint32_t position = 0;
};

// Lists the identifiers whose default value reads, with the largest number of leading spaces of
// every listed name; false when the key cannot be opened.
bool EnumOverlayIdentifiers(std::vector<OverlayIdentifier>& identifiers, int* largestSpaces = nullptr);

// N spaces and the base name; empty when N is over 64.
std::u16string PadOverlayName(int spaces, std::u16string_view baseName);

// The exports' bodies.
HResult RegisterSyncOverlayHandlers(const RegistrationEnvironment& environment);
HResult UnregisterSyncOverlayHandlers(const RegistrationEnvironment& environment);
OverlayRegistrationStatus GetSyncOverlayRegistrationStatus();
HResult RepairSyncOverlayHandlers(const RegistrationEnvironment& environment);

}  // namespace iw::overlay
