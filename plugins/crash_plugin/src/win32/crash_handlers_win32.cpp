// The Windows fault handlers: the unhandled-exception filter and the C runtime's signals. The
// report is built into a buffer reserved here; frames come from StackWalk64 over the process's
// symbol handler (module names only for code without a PDB).

#include "../crash_state.h"
#include "../signal_safe_text.h"

#include <windows.h>
#include <dbghelp.h>

#include <csignal>
#include <cstring>

namespace iw::crash::detail {
namespace {

constexpr int kFaultFrames = 100;
constexpr int kSignalFrames = 50;
constexpr int kShownSignalFrames = 10;
constexpr DWORD kSymbolOptions = 0x2016;  // undecorated names, deferred loads, lines, 32-bit modules
constexpr std::size_t kMaxSymbolName = 2000;

char reportBuffer[256 * 1024];
// The folder may take up to kPathBytes units, terminator included; the other 64 hold the file name
// that writeReport appends.
wchar_t widePath[kPathBytes + 64];
char utf8Buffer[kPathBytes];
// SYMBOL_INFO ends in a one-character name array, and DbgHelp writes the rest of the name into the
// bytes behind it. Being static, the buffer takes no room on the faulting thread's stack.
alignas(SYMBOL_INFO) char symbolBuffer[sizeof(SYMBOL_INFO) + kMaxSymbolName];

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (Segmentation Violation)";
    case SIGFPE: return "SIGFPE (Floating Point Exception)";
    case SIGILL: return "SIGILL (Illegal Instruction)";
    case SIGABRT: return "SIGABRT (Abort)";
    default: return nullptr;
    }
}

// The folder's UTF-16 form in the wide path buffer; false when it has none.
bool wideFolder() {
    // The length -1 converts the terminator too and counts it. An empty folder therefore gives 1
    // and a failed conversion 0, so only more than 1 means that there is a path.
    const int units = MultiByteToWideChar(CP_UTF8, 0, state().folder, -1, widePath, int(kPathBytes));
    return units > 1;
}

void makeFolders() {
    // Cuts the path at each separator in turn and puts the separator back. For "C:\a\b" the loop
    // tries "C:" and "C:\a", and the call after it makes "C:\a\b". Failures are ignored, because a
    // folder that exists already counts as one; a folder that is really missing shows when the
    // file cannot be created.
    for (wchar_t* at = widePath; *at; ++at) {
        if (*at != L'\\' && *at != L'/') continue;
        const wchar_t kept = *at;
        *at = L'\0';
        CreateDirectoryW(widePath, nullptr);
        *at = kept;
    }
    CreateDirectoryW(widePath, nullptr);
}

void appendWide(const wchar_t* text) {
    // Appends at the current terminator, so widePath must already hold a terminated string, which
    // wideFolder provides. The bound keeps one unit for the new terminator and cuts off what does
    // not fit.
    std::size_t length = wcslen(widePath);
    while (*text && length + 1 < sizeof widePath / sizeof widePath[0]) widePath[length++] = *text++;
    widePath[length] = L'\0';
}

void appendTwoDigits(unsigned number) {
    const wchar_t digits[3] = {wchar_t(L'0' + number / 10 % 10), wchar_t(L'0' + number % 10), L'\0'};
    appendWide(digits);
}

// Written in text mode: each line break as CR LF.
void writeReport(const SignalSafeText& report) {
    if (state().folder[0] == '\0' || !wideFolder()) return;
    makeFolders();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    appendWide(L"\\crash_");
    // The year goes out as two pairs: 2024 gives "20" and "24".
    appendTwoDigits(now.wYear / 100);
    appendTwoDigits(now.wYear % 100);
    appendTwoDigits(now.wMonth);
    appendTwoDigits(now.wDay);
    appendWide(L"_");
    appendTwoDigits(now.wHour);
    appendTwoDigits(now.wMinute);
    appendTwoDigits(now.wSecond);
    appendWide(L".txt");
    // CREATE_ALWAYS replaces a report with the same name, that is, one written within the same
    // second.
    const HANDLE file = CreateFileW(widePath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const char* data = report.data();
    std::size_t start = 0;
    // Running to i == size writes a last line that has no break. For "ab\n\ncd" it writes "ab" and
    // CR LF at i = 2, only CR LF at i = 3, and "cd" without a break at i = 6.
    for (std::size_t i = 0; i <= report.size(); ++i) {
        if (i < report.size() && data[i] != '\n') continue;
        DWORD written = 0;
        if (i > start) WriteFile(file, data + start, DWORD(i - start), &written, nullptr);
        if (i < report.size()) WriteFile(file, "\r\n", 2, &written, nullptr);
        start = i + 1;
    }
    CloseHandle(file);
}

const char* symbolOf(DWORD64 address) {
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(symbolBuffer);
    // The buffer is shared by all lookups, so a returned name holds only until the next call and
    // must be appended to the report before then. Both sizes have to be set after clearing:
    // DbgHelp checks the first and limits the name by the second.
    std::memset(symbolBuffer, 0, sizeof symbolBuffer);
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = kMaxSymbolName;
    DWORD64 displacement = 0;
    return SymFromAddr(GetCurrentProcess(), address, &displacement, symbol) ? symbol->Name : nullptr;
}

bool lineOf(DWORD64 address, IMAGEHLP_LINE64& line) {
    std::memset(&line, 0, sizeof line);
    line.SizeOfStruct = sizeof line;
    // Receives how far the address lies past the start of its line; a return address is seldom
    // exactly on that start, so the distance is accepted and dropped.
    DWORD displacement = 0;
    return SymGetLineFromAddr64(GetCurrentProcess(), address, &displacement, &line) != FALSE;
}

// Walks from the context; calls visit(number, address) until it answers false or the walk ends.
template <typename Visit>
void walk(CONTEXT context, int limit, Visit visit) {
    STACKFRAME64 frame{};
    // StackWalk64 needs the instruction, stack and frame pointers as its starting point; these
    // registers, like the machine type below, are those of x64. It also changes the context as it
    // goes, which is why walk works on a copy.
    frame.AddrPC.Offset = context.Rip;
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrStack.Offset = context.Rsp;
    frame.AddrStack.Mode = AddrModeFlat;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrFrame.Mode = AddrModeFlat;
    for (int i = 0; i < limit; ++i) {
        // The walk names the current thread, so the context has to come from the thread that runs
        // it.
        if (!StackWalk64(IMAGE_FILE_MACHINE_AMD64, GetCurrentProcess(), GetCurrentThread(), &frame, &context, nullptr,
                         SymFunctionTableAccess64, SymGetModuleBase64, nullptr))
            return;
        // What visit returns is not used: a return inside a visitor ends the work on that one
        // frame, and the walk goes on to the limit or until StackWalk64 fails.
        visit(i, frame.AddrPC.Offset);
    }
}

void faultFrames(SignalSafeText& report, const CONTEXT& context) {
    walk(context, kFaultFrames, [&](int i, DWORD64 address) {
        report.text("  #").decimal(i);
        if (const char* name = symbolOf(address)) {
            report.text(" ").text(name).text(" (0x").hex(address).line(")");
            IMAGEHLP_LINE64 line;
            if (lineOf(address, line)) {
                report.text("      Module: ").line(line.FileName);
                report.text("      Line: ").decimal(line.LineNumber).line();
            }
            // The frame is complete once it has a name, with or without a source line. The module
            // details below are for addresses without a symbol, where base and address together
            // give the offset inside the module.
            return;
        }
        IMAGEHLP_MODULE64 module{};
        module.SizeOfStruct = sizeof module;
        report.text(" 0x").hex(address).line();
        if (SymGetModuleInfo64(GetCurrentProcess(), address, &module)) {
            report.text("      Module: ").line(module.ModuleName);
            report.text("      Module Path: ").line(module.LoadedImageName);
            report.text("      Base: 0x").hex(module.BaseOfImage).line();
            report.text("      Size: 0x").hex(module.ImageSize).line();
        }
    });
}

bool isApplicationFile(const char* file) {
    for (const char* part : {"crash_logger", "shellui", "example"}) {
        // A case-sensitive search in the whole path, so a folder name counts as well:
        // "C:\src\example\main.cpp" matches through "example".
        if (std::strstr(file, part)) return true;
    }
    return false;
}

void signalFrames(SignalSafeText& report) {
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    // A C runtime signal handler gets no context, so the walk starts from here and its first
    // frames are the handler's own.
    RtlCaptureContext(&context);
    bool application = false;
    walk(context, kSignalFrames, [&](int i, DWORD64 address) {
        const char* symbol = symbolOf(address);
        const char* name = symbol ? symbol : "Unknown";
        IMAGEHLP_LINE64 line;
        const bool hasLine = lineOf(address, line);
        // Application frames are printed at whatever depth the walk reaches, up to 50, while the
        // others stop after the first 10. The number counts all frames, so an application frame at
        // position 2 leaves "#1" followed by "#3". One such frame is enough to drop the closing
        // note.
        if (hasLine && isApplicationFile(line.FileName)) {
            application = true;
            report.text("  at ").text(name).text("(").text(line.FileName).text(":").decimal(line.LineNumber).line(")");
            return;
        }
        if (i >= kShownSignalFrames) return;
        report.text("  #").decimal(i).text(" ").text(name).text(" (0x").hex(address).text(")");
        if (hasLine) report.text(" at ").text(line.FileName).text(":").decimal(line.LineNumber);
        report.line();
    });
    if (application) return;
    report.line();
    report.line("  Note: No application code found in stack trace.");
    report.line("  This may indicate the crash occurred in system libraries.");
    report.line("  Check if debug symbols (.pdb files) are available.");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void osVersion(SignalSafeText& report) {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // Windows answers according to the application's manifest, so the version may be lower than
    // the system's real one. The structure starts out zeroed, so a failed call prints 0.0.0.
    GetVersionExW(&version);
    report.text("OS Version: ").decimal(version.dwMajorVersion).text(".").decimal(version.dwMinorVersion).text(".");
    report.decimal(version.dwBuildNumber).line();
}
#pragma GCC diagnostic pop

void closingSections(SignalSafeText& report) {
    const char* context = state().context;
    if (context[0] != '\0') {
        report.line();
        report.line("=== Crash Context ===");
        report.text("Function Chain: ").line(context);
    }
    report.line();
    report.line("=== System Info ===");
    osVersion(report);
    report.text("Process ID: ").decimal(GetCurrentProcessId()).line();
    report.text("Thread ID: ").decimal(GetCurrentThreadId()).line();
    report.line();
    report.line("=== Symbol Info ===");
    wchar_t directory[MAX_PATH];
    const DWORD units = GetCurrentDirectoryW(MAX_PATH, directory);
    // Zero means failure; when the buffer is too small the call returns the size it needs instead,
    // so a result of MAX_PATH or more leaves no usable text either.
    if (units == 0 || units >= MAX_PATH)
        report.line("Current Directory: (get failed)");
    else if (WideCharToMultiByte(CP_UTF8, 0, directory, -1, utf8Buffer, sizeof utf8Buffer, nullptr, nullptr) <= 0)
        report.line("Current Directory: (conversion failed)");
    else
        report.text("Current Directory: ").line(utf8Buffer);
    report.text("Symbol Options: ").hex(SymGetOptions()).line();
}

void writeExceptionReport(const EXCEPTION_POINTERS& pointers) {
    SignalSafeText report(reportBuffer, sizeof reportBuffer);
    const EXCEPTION_RECORD& record = *pointers.ExceptionRecord;
    report.line("=== Windows Crash Report ===");
    report.text("Exception Code: 0x").hex(record.ExceptionCode).line();
    report.text("Exception Address: 0x").pointer(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress)).line();
    report.text("Exception Flags: 0x").hex(record.ExceptionFlags).line();
    report.line();
    report.line("=== Stack Trace ===");
    // Without a context there is nothing to walk from; the heading then stands alone and the rest
    // of the report still follows.
    if (pointers.ContextRecord) faultFrames(report, *pointers.ContextRecord);
    closingSections(report);
    writeReport(report);
}

LONG WINAPI TopLevelExceptionFilter(EXCEPTION_POINTERS* pointers) {
    if (state().active.load() && pointers && pointers->ExceptionRecord) writeExceptionReport(*pointers);
    // Ends the process without the system's own error dialog, whether or not a report was written.
    return EXCEPTION_EXECUTE_HANDLER;
}

void CrashSignalHandler(int signal) {
    if (state().active.load()) {
        SignalSafeText report(reportBuffer, sizeof reportBuffer);
        report.line("=== Windows Signal Crash Report ===");
        report.text("Signal: ").decimal(signal).line();
        const char* name = signalName(signal);
        report.text("Signal Name: ").line(name ? name : "Unknown");
        report.line();
        report.line("=== Stack Trace ===");
        signalFrames(report);
        closingSections(report);
        writeReport(report);
    }
    // The default action has to be back before the signal is raised again, otherwise raise would
    // enter this handler once more instead of ending the process.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void installHandlers() {
    // The options come first because SymInitialize, called with TRUE, goes through the loaded
    // modules at once and should already defer loading their symbols.
    SymSetOptions(kSymbolOptions);
    SymInitialize(GetCurrentProcess(), nullptr, TRUE);
    wchar_t directory[MAX_PATH];
    const DWORD units = GetCurrentDirectoryW(MAX_PATH, directory);
    if (units > 0 && units < MAX_PATH &&
        WideCharToMultiByte(CP_UTF8, 0, directory, -1, utf8Buffer, sizeof utf8Buffer, nullptr, nullptr) > 0) {
        // Cut short rather than overflow when the directory is long.
        char searchPath[1040];
        SignalSafeText path(searchPath, sizeof searchPath - 1);
        // Three places separated by semicolons: the current directory, its debug runner folder and
        // its plugin folder. If the directory cannot be read or converted, the search path is left
        // as SymInitialize set it.
        path.text(utf8Buffer).text(";").text(utf8Buffer).text("\\build\\windows\\x64\\runner\\Debug;").text(utf8Buffer);
        path.text("\\build\\windows\\x64\\plugins\\crash_logger");
        searchPath[path.size()] = '\0';
        SymSetSearchPath(GetCurrentProcess(), searchPath);
    }
    // Installed after the symbol handler is ready, since the filter looks up names and lines
    // through it.
    SetUnhandledExceptionFilter(&TopLevelExceptionFilter);
    // Only SIGABRT: mingw-w64's runtime hands a processor fault to a SIGSEGV, SIGILL or SIGFPE
    // handler before the unhandled-exception filter, so with those installed a fault would get
    // the signal report without its exception record; left to the filter, it gets the fault
    // report.
    std::signal(SIGABRT, &CrashSignalHandler);
}

}  // namespace iw::crash::detail
