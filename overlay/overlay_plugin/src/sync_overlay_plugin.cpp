#include "overlay_plugin/sync_overlay_plugin.h"

#include "overlay_core/overlay_key.h"
#include "overlay_plugin/tree_markers.h"
#include "overlay_plugin/utf.h"

#include <iterator>
#include <optional>
#include <utility>

namespace iw::overlay {
namespace {

const std::string* textArgument(const OverlayCall& call, const char* name) {
    const auto found = call.arguments.find(name);
    return found == call.arguments.end() ? nullptr : std::get_if<std::string>(&found->second);
}

const StatusTexts* statusesArgument(const OverlayCall& call) {
    const auto found = call.arguments.find("statuses");
    return found == call.arguments.end() ? nullptr : std::get_if<StatusTexts>(&found->second);
}

const char* statusTextOf(const StoredStatusMap& map, const std::u16string& key) {
    const std::optional<OverlayStatusCode> found = map.find(key);
    return found ? OverlayStatusName(static_cast<std::uint8_t>(*found)) : "unsynced";
}

OverlayReply invalidArguments(const char* message) { return OverlayError{"invalid_args", message}; }
OverlayReply publishFailed() { return OverlayError{"ipc_error", "failed to publish status map"}; }

}  // namespace

OverlayStatusCode ParseStatusName(std::string_view status) {
    if (status == "synced") return OverlayStatusCode::kSynced;
    if (status == "syncing") return OverlayStatusCode::kSyncing;
    if (status == "failed") return OverlayStatusCode::kFailed;
    return OverlayStatusCode::kUnsynced;
}

SyncOverlayPlugin::SyncOverlayPlugin(OverlayPluginEnvironment environment) : environment_(std::move(environment)) {}

OverlayReply SyncOverlayPlugin::DispatchOverlayCall(const OverlayCall& call) {
    const std::string& method = call.method;
    if (method == "isSupported") return true;
    if (method == "getPlatformInfo") return std::string(kOverlayPlatformInfo);
    if (method == "setSyncRoot") {
        const std::string* path = textArgument(call, "path");
        if (!path) return invalidArguments("path required");
        syncRootText_ = *path;
        store_.root = NormalizeOverlayPath(Utf8ToWide(*path));
        PublishStatusMap(store_);
        AppendRecentLog("setSyncRoot: " + *path);
        return std::monostate{};
    }
    if (method == "getSyncRoot") return syncRootText_;
    if (method == "updateFileStatus") {
        const std::string* path = textArgument(call, "path");
        const std::string* status = textArgument(call, "status");
        if (!path || !status) return invalidArguments("path/status required");
        SetFileStatus(*path, ParseStatusName(*status));
        if (!PublishStatusMap(store_)) return publishFailed();
        Notify(*path);
        AppendRecentLog("updateFileStatus: " + *path + " -> " + *status);
        return std::monostate{};
    }
    if (method == "updateBatch") {
        const StatusTexts* statuses = statusesArgument(call);
        if (!statuses) return invalidArguments("statuses required");
        for (const auto& [path, status] : *statuses) {
            SetFileStatus(path, ParseStatusName(status));
            Notify(path);
        }
        if (!PublishStatusMap(store_)) return publishFailed();
        if (!syncRootText_.empty()) Notify(syncRootText_);
        AppendRecentLog("updateBatch: " + std::to_string(statuses->size()) + " items");
        return std::monostate{};
    }
    if (method == "getFileStatus") {
        const std::string* path = textArgument(call, "path");
        if (!path) return invalidArguments("path required");
        return std::string(statusTextOf(store_.map, NormalizeOverlayPath(Utf8ToWide(*path))));
    }
    if (method == "clearAll") {
        const std::string* given = textArgument(call, "path");
        std::string path = given ? *given : std::string();
        if (path.empty()) path = syncRootText_;
        if (path.empty()) {
            store_.map.clear();
        } else {
            ClearStatusesUnder(path);
            RefreshTreeMarkers(Utf8ToWide(path), [this](std::u16string_view item) { NotifyWide(item); });
        }
        PublishStatusMap(store_);
        AppendRecentLog("clearAll: path=" + (path.empty() ? std::string("<none>") : path));
        return std::monostate{};
    }
    if (method == "refreshShell") {
        const std::string* given = textArgument(call, "path");
        const std::string path = given ? *given : syncRootText_;
        if (!path.empty()) Notify(path);
        AppendRecentLog("refreshShell: " + path);
        return std::monostate{};
    }
    if (method == "repairOverlayIcons") return FinishRepair(RepairOverlayIcons(environment_.module));
    if (method == "getOverlayRegistrationStatus") return OverlayRegistrationStatusText(environment_.module);
    if (method == "getRecentLogs") return std::vector<std::string>(recentLog_.begin(), recentLog_.end());
    return OverlayNotImplemented{};
}

std::string SyncOverlayPlugin::FinishRepair(std::string result) {
    AppendRecentLog("repairOverlayIcons: " + result);
    return result;
}

void SyncOverlayPlugin::SetFileStatus(std::string_view path, OverlayStatusCode code) {
    std::u16string key = NormalizeOverlayPath(Utf8ToWide(path));
    if (key.empty()) return;
    if (code == OverlayStatusCode::kUnsynced) {
        store_.map.erase(key);
    } else if (key.size() > kLongestKeyUnits) {
        // An entry's key length has 16 bits: such a key could never be published.
        AppendRecentLog("key not stored: " + std::to_string(key.size()) + " units");
    } else {
        store_.map.set(key, code);
    }
}

void SyncOverlayPlugin::ClearStatusesUnder(std::string_view path) {
    const std::u16string key = NormalizeOverlayPath(Utf8ToWide(path));
    if (key.empty()) {
        store_.map.clear();
        return;
    }
    store_.map.eraseIf([&key](std::u16string_view stored, OverlayStatusCode) {
        return stored == key || (stored.size() > key.size() && stored.starts_with(key) && stored[key.size()] == u'\\');
    });
}

void SyncOverlayPlugin::AppendRecentLog(std::string line) {
    recentLog_.push_back(std::move(line));
    while (recentLog_.size() > kRecentLogLines) recentLog_.pop_front();
}

void SyncOverlayPlugin::Notify(std::string_view path) { NotifyWide(Utf8ToWide(path)); }

void SyncOverlayPlugin::NotifyWide(std::u16string_view path) {
    if (environment_.notifyItem) environment_.notifyItem(path);
}

}  // namespace iw::overlay
