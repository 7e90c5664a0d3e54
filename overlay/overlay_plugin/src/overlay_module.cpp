#include "overlay_plugin/overlay_module.h"

#include "overlay_registration/overlay_registration.h"
#include "registry/registry.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace iw::overlay {
namespace {

using StatusExport = std::uint32_t (*)();
using HResultExport = std::int32_t (*)();

constexpr std::int32_t kAccessDeniedResult = static_cast<std::int32_t>(0x80070005);
constexpr std::size_t kLongestModulePath = 259;  // 260 units with the terminator
constexpr std::size_t kLongestRunnerParameters = 1023;

bool isExistingFile(const std::u16string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(path), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// The synced handler's server as the machine's registry names it: a REG_SZ naming a file by
// absolute path (a relative one would send the loader searching).
std::u16string registeredServer() {
    registry::Key key;
    const std::u16string path = u"Software\\Classes\\CLSID\\" + std::u16string(kOverlayHandlers[0].classId) + u"\\InprocServer32";
    if (registry::Key::root(registry::Hive::kLocalMachine).open(path, registry::kRead, key) != registry::kSuccess) return {};
    registry::Value value;
    if (key.queryValue(u"", value) != registry::kSuccess || value.type != static_cast<std::uint32_t>(registry::ValueType::kString))
        return {};
    std::u16string server = registry::stringOf(value);
    if (server.size() > kLongestModulePath || !std::filesystem::path(server).is_absolute() || !isExistingFile(server)) return {};
    return server;
}

// The module's exact file name beside the executable, when that file exists.
std::u16string moduleBesideExecutable(const OverlayModuleEnvironment& environment) {
    const std::u16string folder = environment.executableFolder ? environment.executableFolder() : std::u16string();
    if (folder.empty()) return {};
    std::u16string path = folder + std::u16string(kOverlayModuleName);
    if (path.size() > kLongestModulePath || !isExistingFile(path)) return {};
    return path;
}

// The error's low 16 bits, as the Win32 code an HRESULT carries.
bool carriesError(std::int64_t code, long error) { return (static_cast<std::uint64_t>(code) & 0xFFFF) == static_cast<std::uint64_t>(error); }

const char* statusText(std::uint32_t status) {
    if (status == 0) return "ok";
    if (status == 2) return "crowded";
    return "missing";
}

std::atomic<bool> handlersRegistered{false};

}  // namespace

std::optional<LoadedOverlayModule> LoadOverlayModule(const OverlayModuleEnvironment& environment) {
    std::u16string candidate = registeredServer();
    if (candidate.empty()) candidate = moduleBesideExecutable(environment);
    if (candidate.empty()) return std::nullopt;
    void* handle = module_system::LoadLibraryAt(candidate);
    if (!handle) return std::nullopt;
    std::u16string loaded = module_system::LoadedFileName(handle);
    return LoadedOverlayModule{handle, loaded.empty() ? candidate : std::move(loaded)};
}

std::string OverlayRegistrationStatusText(const OverlayModuleEnvironment& environment) {
    const std::optional<LoadedOverlayModule> module = LoadOverlayModule(environment);
    if (!module) return "missing";
    const auto status = reinterpret_cast<StatusExport>(module_system::FindExport(module->handle, "GetSyncOverlayRegistrationStatus"));
    return status ? statusText(status()) : "missing";
}

std::string RepairOverlayIcons(const OverlayModuleEnvironment& environment) {
    const std::optional<LoadedOverlayModule> module = LoadOverlayModule(environment);
    if (!module || module->path.empty()) return "failed";
    const auto status = reinterpret_cast<StatusExport>(module_system::FindExport(module->handle, "GetSyncOverlayRegistrationStatus"));
    const auto repair = reinterpret_cast<HResultExport>(module_system::FindExport(module->handle, "RepairSyncOverlayHandlers"));
    if (!status || !repair) return "failed";
    if (status() == 0) {
        environment.restartFileManager();
        return "ok";
    }
    const std::int32_t repaired = repair();
    if (repaired == kAccessDeniedResult || carriesError(repaired, 5)) {
        const std::u16string parameters = RepairRunnerParameters(module->path);
        if (parameters.empty()) return "failed";
        const long error = environment.runElevated(parameters);
        if (carriesError(error, kErrorCancelled)) return "cancelled";
        if (error != 0) return "failed";
    } else if (repaired < 0) {
        return "failed";
    }
    const std::uint32_t after = status();
    if (after == 1) return "failed";
    environment.restartFileManager();
    return after == 0 ? "ok" : "failed";
}

void RegisterOverlayHandlersOnce(const OverlayModuleEnvironment& environment) {
    if (handlersRegistered.load()) return;
    const std::optional<LoadedOverlayModule> module = LoadOverlayModule(environment);
    if (!module) return;
    const auto registerHandlers = reinterpret_cast<HResultExport>(module_system::FindExport(module->handle, "RegisterSyncOverlayHandlers"));
    if (!registerHandlers) return;
    registerHandlers();
    handlersRegistered.store(true);
}

std::u16string RepairRunnerParameters(std::u16string_view modulePath) {
    std::u16string parameters = u"\"" + std::u16string(modulePath) + u"\"," + std::u16string(kRepairEntryName);
    return parameters.size() > kLongestRunnerParameters ? std::u16string() : parameters;
}

OverlayModuleEnvironment OverlayModuleEnvironment::system() {
    return {
        .executableFolder = &module_system::ExecutableFolder,
        .runElevated = [](std::u16string_view parameters) { return module_system::RunElevated(module_system::RepairRunnerPath(), parameters); },
        .restartFileManager = &module_system::RestartFileManager,
    };
}

}  // namespace iw::overlay
