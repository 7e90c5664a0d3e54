#pragma once
// The file manager's side of the sync-icon extension, for tests and the overlay_probe program:
// loads the module by absolute path, makes the three handlers as the file manager does
// (DllGetClassObject for each class id, CreateInstance for IShellIconOverlayIdentifier) and asks
// them about paths.

#include "overlay_icons/overlay_icons.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace iw::overlay {

// A loaded module, unloaded when the object goes; neither copied nor moved.
class OverlayModule {
public:
    explicit OverlayModule(const std::filesystem::path& absolutePath);
    ~OverlayModule();
    OverlayModule(const OverlayModule&) = delete;
    OverlayModule& operator=(const OverlayModule&) = delete;

    bool isLoaded() const { return handle_ != nullptr; }
    // The export of that name; null when the module or the export is missing.
    void* symbol(const char* name) const;

    DllGetClassObjectFunction getClassObject() const;
    DllCanUnloadNowFunction canUnloadNow() const;

private:
    void* handle_ = nullptr;
};

// What GetOverlayInfo and GetPriority answered.
struct OverlayInfo {
    HRESULT result = E_FAIL;
    std::u16string iconFile;
    int iconIndex = -1;
    DWORD flags = 0;
    int priority = -1;
};

// The three handlers of a module, in the order synced, syncing, failed.
class OverlayProbe {
public:
    static constexpr std::array<const char*, 3> kStatusNames = {"synced", "syncing", "failed"};
    static constexpr std::array<const CLSID*, 3> kClassIds = {&kSyncedOverlayClassId, &kSyncingOverlayClassId,
                                                             &kFailedOverlayClassId};

    // Makes the handlers; ready() tells whether all three were made.
    explicit OverlayProbe(const OverlayModule& module);
    // Releases the handlers.
    ~OverlayProbe();
    OverlayProbe(const OverlayProbe&) = delete;
    OverlayProbe& operator=(const OverlayProbe&) = delete;

    bool ready() const;

    // Each handler's IsMemberOf for the path.
    std::array<HRESULT, 3> memberships(std::u16string_view path) const;
    // The status of the one handler that claims the path (S_OK), else "unsynced".
    std::string status(std::u16string_view path) const;
    // The handler's icon, from a buffer of that many units.
    OverlayInfo info(std::size_t handler, int capacity = 1024) const;

private:
    std::array<IShellIconOverlayIdentifier*, 3> handlers_{};
};

}  // namespace iw::overlay
