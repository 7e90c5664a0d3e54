#include "host_core/plugin_registration.h"

#include "calendar_plugin/template_plugin.h"
#include "crash_plugin/crash_plugin.h"
#include "netcards_plugin/netcards_plugin.h"
#include "overlay_plugin/sync_overlay_channel.h"

#include <initializer_list>

namespace iw::host {
namespace {

using plugins::PluginEngine;
using plugins::PluginRegistrar;
using plugins::PluginRegistrationEntry;

// A kind whose service needs no plugin object here.
void installsNothing(PluginRegistrar*) {}

struct Registration {
    const char* name;
    PluginRegistrationEntry entry;
};

// Served by platform/updater.
constexpr Registration kAutoUpdater{"AutoUpdaterPluginCApi", &installsNothing};
// Served by the text codec (app/bindings/text_codec).
constexpr Registration kCharsetConverter{"CharsetConverterPluginCApi", &installsNothing};
constexpr Registration kConnectivity{"ConnectivityPluginCApi", &installsNothing};
constexpr Registration kCrashLogger{"CrashLoggerPluginCApi", &plugins::CrashLoggerPluginCApiRegisterWithRegistrar};
// Served by platform/multi_window.
constexpr Registration kMultiWindow{"MultiWindowPluginCApi", &installsNothing};
constexpr Registration kFileSelector{"FileSelectorPluginCApi", &installsNothing};
constexpr Registration kFirebaseCore{"FirebaseCorePluginCApi", &installsNothing};
constexpr Registration kCalendar{"ShelluiCalendarPluginCApi", &ShelluiCalendarPluginCApiRegisterWithRegistrar};
constexpr Registration kEngineContext{"EngineContextPluginCApi", &installsNothing};
constexpr Registration kNetworkAdapters{"NetworkAdaptersInfoPluginCApi",
                                        &plugins::NetworkAdaptersInfoPluginCApiRegisterWithRegistrar};
constexpr Registration kNoteCommon{"NoteCommonLibPluginCApi", &NoteCommonLibPluginCApiRegisterWithRegistrar};
constexpr Registration kPermissionHandler{"PermissionHandlerPluginCApi", &installsNothing};
constexpr Registration kNotePackage{"PluginNotePluginCApi", &installsNothing};
constexpr Registration kPrinting{"PrintingPluginCApi", &installsNothing};
constexpr Registration kScreenRetriever{"ScreenRetrieverPluginCApi", &installsNothing};
constexpr Registration kShare{"SharePluginCApi", &installsNothing};
constexpr Registration kDragAndDrop{"DragAndDropPluginCApi", &installsNothing};
constexpr Registration kSyncOverlay{"SyncOverlayPluginCApi", &plugins::SyncOverlayPluginCApiRegisterWithRegistrar};
// Served by platform/tray.
constexpr Registration kTray{"TrayManagerPluginCApi", &installsNothing};
// Served by platform/url_launcher.
constexpr Registration kUrlLauncher{"UrlLauncherPluginCApi", &installsNothing};
// Served by platform/window_manager.
constexpr Registration kWindowManager{"WindowManagerPluginCApi", &installsNothing};
// Served by the host's single instance (window 0's hand-over).
constexpr Registration kSingleInstance{"SingleInstancePluginCApi", &installsNothing};

void registerAll(PluginEngine& engine, std::initializer_list<Registration> registrations) {
    for (const Registration& registration : registrations)
        registration.entry(&engine.registrar(QString::fromLatin1(registration.name)));
}

}  // namespace

void RegisterPlugins(PluginEngine& engine) {
    registerAll(engine, {kAutoUpdater, kCharsetConverter, kConnectivity, kCrashLogger, kMultiWindow, kFileSelector,
                         kFirebaseCore, kCalendar, kEngineContext, kNetworkAdapters, kNoteCommon, kPermissionHandler,
                         kNotePackage, kPrinting, kScreenRetriever, kShare, kDragAndDrop, kSyncOverlay, kTray,
                         kUrlLauncher, kWindowManager, kSingleInstance});
}

void RegisterSubWindowPlugins(PluginEngine& engine) {
    registerAll(engine, {kCharsetConverter, kConnectivity, kFileSelector, kCalendar, kEngineContext, kNetworkAdapters,
                         kNoteCommon, kPermissionHandler, kNotePackage, kScreenRetriever, kShare, kDragAndDrop,
                         kUrlLauncher});
}

}  // namespace iw::host
