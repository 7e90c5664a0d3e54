/*
 * Walks a fixed list of names, picks a registration function for each and calls it with the
 * engine's registrar of that name. The registrar is requested even for a kind that installs
 * nothing, so the engine sees the whole list in order.
 */
#include "host_core/plugin_registration.h"

#include "host_core/plugin_order.h"

#include "calendar_plugin/template_plugin.h"
#include "crash_plugin/crash_plugin.h"
#include "netcards_plugin/netcards_plugin.h"
#include "overlay_plugin/sync_overlay_channel.h"

#include <string_view>

namespace iw::host {
namespace {

using plugins::PluginEngine;
using plugins::PluginRegistrar;
using plugins::PluginRegistrationEntry;

// A kind whose service needs no plugin object here.
void installsNothing(PluginRegistrar*) {}

// The plugins of this system answer their channels; every other kind installs nothing.
PluginRegistrationEntry entryOf(std::string_view registrationName) {
    // A name without a branch here falls through to installsNothing without any message, so a
    // plugin that is to answer a channel needs a branch as well as its place in the list.
    if (registrationName == plugin_names::kCrashLogger) return &plugins::CrashLoggerPluginCApiRegisterWithRegistrar;
    if (registrationName == plugin_names::kCalendar) return &ShelluiCalendarPluginCApiRegisterWithRegistrar;
    if (registrationName == plugin_names::kNetworkAdapters)
        return &plugins::NetworkAdaptersInfoPluginCApiRegisterWithRegistrar;
    if (registrationName == plugin_names::kNoteCommon) return &NoteCommonLibPluginCApiRegisterWithRegistrar;
    if (registrationName == plugin_names::kSyncOverlay) return &plugins::SyncOverlayPluginCApiRegisterWithRegistrar;
    return &installsNothing;
}

template <std::size_t Count>
void registerAll(PluginEngine& engine, const std::array<std::string_view, Count>& registrationNames) {
    // The length goes along because a string_view does not promise a closing zero.
    for (const std::string_view name : registrationNames)
        entryOf(name)(&engine.registrar(QString::fromLatin1(name.data(), qsizetype(name.size()))));
}

}  // namespace

void RegisterPlugins(PluginEngine& engine) { registerAll(engine, kMainWindowPlugins); }

// Of the five kinds that entryOf knows, this list holds three: calendar, network adapters and note
// common.
void RegisterSubWindowPlugins(PluginEngine& engine) { registerAll(engine, kSubWindowPlugins); }

}  // namespace iw::host
