// The extension's platform on Windows: the module handle kept at process attach, its file name,
// and the shell's notice that associations changed.
#include "module_platform.h"

#include <windows.h>
#include <shlobj.h>

namespace iw::overlay {
namespace {

HMODULE thisModule = nullptr;
constexpr DWORD kRegistrationPathUnits = MAX_PATH;  // 260

}  // namespace

std::uint32_t ModuleFileName(char16_t* buffer, std::uint32_t capacity, long& error) {
    auto* units = reinterpret_cast<wchar_t*>(buffer);
    DWORD written = GetModuleFileNameW(thisModule, units, capacity);
    error = written == 0 ? static_cast<long>(GetLastError()) : 0;
    // A cut path fills the buffer; some systems leave it without a terminator.
    if (written != 0 && written >= capacity) {
        written = capacity - 1;
        units[written] = L'\0';
        error = ERROR_INSUFFICIENT_BUFFER;
    }
    return written;
}

long ModulePathForRegistration(std::u16string& path) {
    char16_t buffer[kRegistrationPathUnits];
    long error = 0;
    const std::uint32_t length = ModuleFileName(buffer, kRegistrationPathUnits, error);
    if (length == 0 || error != 0) return error != 0 ? error : ERROR_INSUFFICIENT_BUFFER;
    path.assign(buffer, length);
    return 0;
}

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace iw::overlay

// Keeps the module handle; thread notifications are not wanted.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        iw::overlay::thisModule = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
