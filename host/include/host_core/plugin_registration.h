#pragma once
// The plugins a window's engine gets, each through the registrar of its registration name, in a
// fixed order: 22 in the main window, 13 in a secondary window. Plugins of this system answer
// their channels (crash logger, the two template builds, network adapters, sync overlay); a
// kind another layer of ours serves names that layer, and the rest are named stubs: neither
// installs anything. UI thread only.

#include "plugin_registrar/plugin_registrar.h"

namespace iw::host {

void RegisterPlugins(plugins::PluginEngine& engine);
void RegisterSubWindowPlugins(plugins::PluginEngine& engine);

}  // namespace iw::host
