#pragma once
// The sync overlay plugin on the method channel "sync_overlay" (Linux, over the channel layer):
// every call goes to the plugin's DispatchOverlayCall, its errors as PlatformChannelError,
// unknown methods as MethodNotImplementedError. "repairOverlayIcons" runs on a worker and the
// call awaits it, so the window stays responsive while later calls wait their turn. The plugin
// is owned by the registrar and ends with its engine, which drops the snapshot.

#include "overlay_plugin/sync_overlay_plugin.h"
#include "plugin_registrar/plugin_registrar.h"

#include <memory>

namespace iw::plugins {

inline constexpr const char* kSyncOverlayChannelName = "sync_overlay";

class SyncOverlayChannelPlugin final : public Plugin {
public:
    explicit SyncOverlayChannelPlugin(overlay::OverlayPluginEnvironment environment);
    ~SyncOverlayChannelPlugin() override;

private:
    std::shared_ptr<overlay::SyncOverlayPlugin> plugin_;
};

// The registration with that environment: the overlay handlers registered once per process,
// then the channel's handler and the plugin handed to the registrar.
void RegisterOverlayPlugin(PluginRegistrar* registrar, overlay::OverlayPluginEnvironment environment);

// The plugin's entry, with the system's environment.
void SyncOverlayPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar);

}  // namespace iw::plugins
