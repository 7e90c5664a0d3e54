// The extension's platform on Linux: the module's path from the dynamic loader; no file manager
// to tell of changes.
#include "module_platform.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace iw::overlay {
namespace {

constexpr long kFileNotFound = 2;         // ERROR_FILE_NOT_FOUND
constexpr long kInsufficientBuffer = 122;  // ERROR_INSUFFICIENT_BUFFER
constexpr std::size_t kRegistrationPathUnits = 260;

long ReadModulePath(std::u16string& path) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFileName), &info) == 0 || info.dli_fname == nullptr) return kFileNotFound;
    try {
        path = std::filesystem::absolute(info.dli_fname).u16string();
    } catch (...) {
        return kFileNotFound;
    }
    return 0;
}

}  // namespace

std::uint32_t ModuleFileName(char16_t* buffer, std::uint32_t capacity, long& error) {
    std::u16string path;
    error = ReadModulePath(path);
    if (error != 0 || capacity == 0) return 0;
    const std::size_t written = std::min<std::size_t>(path.size(), capacity - 1);
    std::copy_n(path.begin(), written, buffer);
    buffer[written] = u'\0';
    if (written < path.size()) error = kInsufficientBuffer;
    return static_cast<std::uint32_t>(written);
}

long ModulePathForRegistration(std::u16string& path) {
    const long error = ReadModulePath(path);
    if (error == 0 && path.size() >= kRegistrationPathUnits) return kInsufficientBuffer;
    return error;
}

void NotifyAssociationsChanged() {}

}  // namespace iw::overlay
