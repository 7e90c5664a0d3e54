#pragma once
// The plugins' registration names in the order a window's engine gets them: 22 in the main
// window, 13 in a secondary window (no crash logger, multi-window host, Firebase, printing,
// sync overlay, tray, window manager, single instance or updater there). Plain C++, shared by
// the program and its Windows form.

#include <array>
#include <string_view>

namespace iw::host {
namespace plugin_names {

// Served by platform/updater.
inline constexpr std::string_view kAutoUpdater = "AutoUpdaterPluginCApi";
// Served by the text codec (app/bindings/text_codec).
inline constexpr std::string_view kCharsetConverter = "CharsetConverterPluginCApi";
inline constexpr std::string_view kConnectivity = "ConnectivityPluginCApi";
inline constexpr std::string_view kCrashLogger = "CrashLoggerPluginCApi";
// Served by platform/multi_window.
inline constexpr std::string_view kMultiWindow = "MultiWindowPluginCApi";
inline constexpr std::string_view kFileSelector = "FileSelectorPluginCApi";
inline constexpr std::string_view kFirebaseCore = "FirebaseCorePluginCApi";
inline constexpr std::string_view kCalendar = "ShelluiCalendarPluginCApi";
inline constexpr std::string_view kEngineContext = "EngineContextPluginCApi";
inline constexpr std::string_view kNetworkAdapters = "NetworkAdaptersInfoPluginCApi";
inline constexpr std::string_view kNoteCommon = "NoteCommonLibPluginCApi";
inline constexpr std::string_view kPermissionHandler = "PermissionHandlerPluginCApi";
inline constexpr std::string_view kNotePackage = "PluginNotePluginCApi";
inline constexpr std::string_view kPrinting = "PrintingPluginCApi";
inline constexpr std::string_view kScreenRetriever = "ScreenRetrieverPluginCApi";
inline constexpr std::string_view kShare = "SharePluginCApi";
inline constexpr std::string_view kDragAndDrop = "DragAndDropPluginCApi";
inline constexpr std::string_view kSyncOverlay = "SyncOverlayPluginCApi";
// Served by platform/tray.
inline constexpr std::string_view kTray = "TrayManagerPluginCApi";
// Served by platform/url_launcher.
inline constexpr std::string_view kUrlLauncher = "UrlLauncherPluginCApi";
// Served by platform/window_manager.
inline constexpr std::string_view kWindowManager = "WindowManagerPluginCApi";
// Served by the host's single instance (window 0's hand-over).
inline constexpr std::string_view kSingleInstance = "SingleInstancePluginCApi";

}  // namespace plugin_names

inline constexpr std::array<std::string_view, 22> kMainWindowPlugins{
    plugin_names::kAutoUpdater,     plugin_names::kCharsetConverter,  plugin_names::kConnectivity,
    plugin_names::kCrashLogger,     plugin_names::kMultiWindow,       plugin_names::kFileSelector,
    plugin_names::kFirebaseCore,    plugin_names::kCalendar,          plugin_names::kEngineContext,
    plugin_names::kNetworkAdapters, plugin_names::kNoteCommon,        plugin_names::kPermissionHandler,
    plugin_names::kNotePackage,     plugin_names::kPrinting,          plugin_names::kScreenRetriever,
    plugin_names::kShare,           plugin_names::kDragAndDrop,       plugin_names::kSyncOverlay,
    plugin_names::kTray,            plugin_names::kUrlLauncher,       plugin_names::kWindowManager,
    plugin_names::kSingleInstance};

inline constexpr std::array<std::string_view, 13> kSubWindowPlugins{
    plugin_names::kCharsetConverter, plugin_names::kConnectivity,     plugin_names::kFileSelector,
    plugin_names::kCalendar,         plugin_names::kEngineContext,    plugin_names::kNetworkAdapters,
    plugin_names::kNoteCommon,       plugin_names::kPermissionHandler, plugin_names::kNotePackage,
    plugin_names::kScreenRetriever,  plugin_names::kShare,            plugin_names::kDragAndDrop,
    plugin_names::kUrlLauncher};

}  // namespace iw::host
