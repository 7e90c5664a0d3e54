#pragma once
// The overlay extension's module reached from the application's process: found, loaded (and
// kept loaded), asked for the handlers' registration status, and asked to repair it, in an
// elevated process of the system's module runner when this process lacks the rights; a repair
// then restarts the file manager so that it loads the handlers anew.
//
// Only two files are ever loaded, each by absolute path: the synced handler's server that the
// machine's registry names, else the module's exact file name beside the executable.
// Windows: the runner is "%SystemRoot%\System32\rundll32.exe", started with the verb "runas".
// Linux: the runner is "overlay_repair_runner" beside the executable, started with its switch
// that lets it write the machine's keys (no prompt exists, so nothing declines); the file
// manager is never restarted, as no process of another program is ever stopped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace iw::overlay {

#ifdef _WIN32
inline constexpr std::u16string_view kOverlayModuleName = u"overlay_icons.dll";
#else
inline constexpr std::u16string_view kOverlayModuleName = u"liboverlay_icons.so";
#endif
// The runner's entry name; the runner tries it with "W" appended first.
inline constexpr std::u16string_view kRepairEntryName = u"RepairSyncOverlayEntry";
// The Linux runner's file name and its switch that stands for elevation.
inline constexpr std::u16string_view kRepairRunnerName = u"overlay_repair_runner";
inline constexpr std::string_view kElevatedSwitch = "--elevated";

// Win32 error codes the repair looks at.
inline constexpr long kErrorCancelled = 1223;  // ERROR_CANCELLED: the user declined elevation

// The system around the repair; tests replace the runner and the restart.
struct OverlayModuleEnvironment {
    // The executable's folder with its final separator; empty when it cannot be read.
    std::function<std::u16string()> executableFolder;
    // Runs the repair entry in an elevated runner with those parameters and waits for it: 0 when
    // it ran (or failed without a last error), else the system's last error (kErrorCancelled
    // when the user declined).
    std::function<long(std::u16string_view parameters)> runElevated;
    // Ends the file manager and starts it again.
    std::function<void()> restartFileManager;

    // The real executable folder, runner and restart.
    static OverlayModuleEnvironment system();
};

struct LoadedOverlayModule {
    void* handle = nullptr;
    std::u16string path;  // the loaded file's name, as the loader reports it
};

// Loads the registered server, else the module beside the executable; none when neither is an
// existing file or the load fails. Each call adds one to the module's load count.
std::optional<LoadedOverlayModule> LoadOverlayModule(const OverlayModuleEnvironment& environment);

// "ok", "missing" or "crowded", as the module's status export answers; "missing" without it.
std::string OverlayRegistrationStatusText(const OverlayModuleEnvironment& environment);

// "ok", "failed" or "cancelled": repaired in this process, else by the elevated runner; the file
// manager restarted unless the handlers are still missing or the user declined. Any thread.
std::string RepairOverlayIcons(const OverlayModuleEnvironment& environment);

// Calls the module's RegisterSyncOverlayHandlers once per process: a later call does nothing
// once one found the export, and tries again while none did.
void RegisterOverlayHandlersOnce(const OverlayModuleEnvironment& environment);

// The runner's parameters for that module: "\"<module>\",RepairSyncOverlayEntry"; empty when
// they exceed 1024 units.
std::u16string RepairRunnerParameters(std::u16string_view modulePath);

// The platform's part.
namespace module_system {
void* LoadLibraryAt(const std::u16string& absolutePath);
void* FindExport(void* module, const char* name);
// The file name the loader reports for a loaded module; empty when it cannot tell.
std::u16string LoadedFileName(void* module);
std::u16string ExecutableFolder();
// The system's runner (rundll32 on Windows, overlay_repair_runner beside the executable on
// Linux).
std::u16string RepairRunnerPath();
// Starts the runner at that absolute path elevated with the parameters and waits for it.
long RunElevated(const std::u16string& runner, std::u16string_view parameters);
void RestartFileManager();
}  // namespace module_system

}  // namespace iw::overlay
