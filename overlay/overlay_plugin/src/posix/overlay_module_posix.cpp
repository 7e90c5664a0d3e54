// Linux: modules through the dynamic loader; the runner is overlay_repair_runner beside the
// executable, its switch standing for elevation (there is no prompt, so it is never declined);
// no process of another program is ever stopped, so the file manager is not restarted.
#include "overlay_plugin/overlay_module.h"

#include "overlay_plugin/utf.h"

#include <dlfcn.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

extern char** environ;

namespace iw::overlay::module_system {

void* LoadLibraryAt(const std::u16string& absolutePath) {
    if (absolutePath.empty() || absolutePath.front() != u'/') return nullptr;
    return dlopen(WideToUtf8(absolutePath).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(void* module, const char* name) { return dlsym(module, name); }

std::u16string LoadedFileName(void* module) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return Utf8ToWide(map->l_name);
}

std::u16string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string executable(path, static_cast<std::size_t>(length));
    const std::size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::u16string() : Utf8ToWide(executable.substr(0, slash + 1));
}

std::u16string RepairRunnerPath() {
    const std::u16string folder = ExecutableFolder();
    return folder.empty() ? std::u16string() : folder + std::u16string(kRepairRunnerName);
}

long RunElevated(const std::u16string& runner, std::u16string_view parameters) {
    if (runner.empty() || runner.front() != u'/') return ENOENT;
    std::string program = WideToUtf8(runner);
    std::string elevated(kElevatedSwitch);
    std::string text = WideToUtf8(parameters);
    char* arguments[] = {program.data(), elevated.data(), text.data(), nullptr};
    pid_t child = 0;
    if (const int error = posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ); error != 0) return error;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}

void RestartFileManager() {}

}  // namespace iw::overlay::module_system
