#pragma once
// The sync overlay plugin's core: the statuses the application tells it over the channel
// "sync_overlay", published as the status snapshot after every change, the file manager told
// which items to redraw, the last 50 lines of its activity, and the registration status and
// repair of the overlay module. Plain C++, so that both platforms build it; the channel
// adapter (sync_overlay_channel.h) passes every call to DispatchOverlayCall. One thread.

#include "overlay_core/status_store.h"
#include "overlay_plugin/overlay_calls.h"
#include "overlay_plugin/overlay_module.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace iw::overlay {

inline constexpr std::size_t kRecentLogLines = 50;
inline constexpr const char* kOverlayPlatformInfo = "Windows shared-memory IPC + Shell Icon Overlay";

struct OverlayPluginEnvironment {
    // Tells the file manager to redraw that item (the path as given, not normalised), without
    // waiting for it. Windows: SHChangeNotify; Linux: no file manager listens.
    std::function<void(std::u16string_view path)> notifyItem;
    OverlayModuleEnvironment module;

    static OverlayPluginEnvironment system();
};

// 1 "synced", 2 "syncing", 3 "failed"; any other text 0.
OverlayStatusCode ParseStatusName(std::string_view status);

class SyncOverlayPlugin {
public:
    explicit SyncOverlayPlugin(OverlayPluginEnvironment environment);

    OverlayReply DispatchOverlayCall(const OverlayCall& call);

    // The end of a repair run elsewhere: logs its answer and gives it back.
    std::string FinishRepair(std::string result);

    const OverlayPluginEnvironment& environment() const { return environment_; }
    const StatusStore& store() const { return store_; }

private:
    void SetFileStatus(std::string_view path, OverlayStatusCode code);
    void ClearStatusesUnder(std::string_view path);
    void AppendRecentLog(std::string line);
    void Notify(std::string_view path);
    void NotifyWide(std::u16string_view path);

    std::string syncRootText_;
    std::deque<std::string> recentLog_;
    StatusStore store_;
    OverlayPluginEnvironment environment_;
};

}  // namespace iw::overlay
