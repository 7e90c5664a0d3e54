// Windows: modules through LoadLibraryW; the elevated runner is rundll32 from the system folder
// started with the verb "runas"; the file manager is ended with the system's taskkill and
// started again from the Windows folder, every tool by absolute path.
#include "overlay_plugin/overlay_module.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace iw::overlay::module_system {
namespace {

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string units(const wchar_t* text, std::size_t length) { return std::u16string(text, text + length); }

// The system folder ("C:\Windows\System32") and the Windows folder, without a final separator.
std::wstring systemFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(folder, length);
}
std::wstring windowsFolder() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(folder, length);
}

}  // namespace

void* LoadLibraryAt(const std::u16string& absolutePath) { return LoadLibraryW(wide(absolutePath).c_str()); }

void* FindExport(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

std::u16string LoadedFileName(void* module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::u16string() : units(path, length);
}

std::u16string ExecutableFolder() {
    const std::u16string executable = LoadedFileName(nullptr);
    const std::size_t separator = executable.rfind(u'\\');
    return separator == std::u16string::npos ? std::u16string() : executable.substr(0, separator + 1);
}

std::u16string RepairRunnerPath() {
    const std::wstring folder = systemFolder();
    return folder.empty() ? std::u16string() : units(folder.c_str(), folder.size()) + u"\\rundll32.exe";
}

long RunElevated(const std::u16string& runner, std::u16string_view parameters) {
    const std::wstring file = wide(runner);
    const std::wstring text = wide(parameters);
    SHELLEXECUTEINFOW execute {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpVerb = L"runas";
    execute.lpFile = file.c_str();
    execute.lpParameters = text.c_str();
    execute.nShow = SW_HIDE;
    if (!ShellExecuteExW(&execute)) return static_cast<long>(GetLastError());
    if (execute.hProcess) {
        WaitForSingleObject(execute.hProcess, INFINITE);
        CloseHandle(execute.hProcess);
    }
    return 0;
}

void RestartFileManager() {
    const std::wstring system = systemFolder();
    if (!system.empty()) {
        std::wstring commandLine = L"\"" + system + L"\\taskkill.exe\" /F /IM explorer.exe";
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                           &process)) {
            WaitForSingleObject(process.hProcess, 15000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    Sleep(500);
    const std::wstring windows = windowsFolder();
    if (windows.empty() || windows.size() + 13 >= MAX_PATH) return;
    const std::wstring explorer = windows + L"\\explorer.exe";
    ShellExecuteW(nullptr, L"open", explorer.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    Sleep(1000);
}

}  // namespace iw::overlay::module_system
