#include "crash_plugin/crash_reports.h"

#include "crash_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace iw::crash {
namespace detail {

CrashState& state() {
    static CrashState crashState;
    return crashState;
}

}  // namespace detail
namespace {

namespace fs = std::filesystem;

fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void copyBounded(char* target, std::size_t size, const std::string& text) {
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// Walks the folder's report files; false when the walk fails.
template <typename Visit>
bool forEachReport(const std::string& folder, Visit visit) {
    std::error_code error;
    fs::directory_iterator entry(pathOf(folder), error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code typeError;
        if (!entry->is_regular_file(typeError) || entry->path().extension() != ".txt") continue;
        if (!visit(entry->path())) return false;
    }
    return !error;
}

}  // namespace

void InitializeCrashLogger(const std::string& folder) {
    std::error_code error;
    if (!folder.empty()) fs::create_directories(pathOf(folder), error);
    detail::CrashState& crashState = detail::state();
    crashState.active = false;
    copyBounded(crashState.folder, sizeof crashState.folder, folder);
    detail::installHandlers();
    crashState.active = true;
}

std::string CrashLogDirectory() { return detail::state().folder; }

std::vector<std::string> ListCrashLogFiles() {
    std::vector<std::string> files;
    const std::string folder = CrashLogDirectory();
    if (folder.empty()) return files;
    forEachReport(folder, [&](const fs::path& path) {
        files.push_back(utf8Of(path));
        return true;
    });
    return files;
}

bool ClearCrashLogs() {
    const std::string folder = CrashLogDirectory();
    if (folder.empty()) return false;
    return forEachReport(folder, [](const fs::path& path) {
        std::error_code error;
        return fs::remove(path, error);
    });
}

// Sanitizers would report the write before the processor faults on it.
__attribute__((noinline, no_sanitize_address, no_sanitize_undefined)) void TriggerTestCrash() {
    detail::CrashState& crashState = detail::state();
    std::string chain = "TriggerTestCrash() -> crash_test_function_1()";
    chain += " -> crash_test_function_2()";
    chain += " -> crash_test_function_3()";
    chain += " -> crash_test_function_3() [CRASH_POINT]";
    copyBounded(crashState.context, sizeof crashState.context, chain);
    char buffer[8];
    std::strcpy(buffer, "test");
    static volatile std::uintptr_t zero = 0;
    *reinterpret_cast<volatile int*>(zero) = 42;
    __builtin_trap();
}

}  // namespace iw::crash
