// The Linux fault handlers. Everything a handler runs is async-signal-safe: the report goes
// into a buffer reserved here, frames come from backtrace (its unwinder loaded at
// installation) and dladdr, the file is made with mkdir, open and write.

#include "../crash_state.h"
#include "../signal_safe_text.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace iw::crash::detail {
namespace {

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kFaultFrames = 100;
constexpr int kSignalFrames = 50;
constexpr int kShownSignalFrames = 10;

// Reserved once: the report, the path being built, the frames and the handlers' stack.
char reportBuffer[256 * 1024];
// The longest folder that makeFolders takes has 4095 bytes; "/crash_YYYYMMDD_HHMMSS.txt" adds 26
// and the terminator one, which makes 4122 of 4160. closingSections borrows the same buffer for
// the current directory, which works because the path is built only after the report text is
// complete.
char pathBuffer[kPathBytes + 64];
// collectFrames asks backtrace for its limit plus 16 entries, so with a limit of 100 it can fill
// all 116. The 16 extra leave room for the handler's own frames, which are dropped ahead of the
// fault. Raising a limit or that margin means raising this size too.
void* frameBuffer[kFaultFrames + 16];
alignas(16) char alternateStack[256 * 1024];

// Set by the first thread that starts a report and not cleared afterwards, so the static buffers
// have a single user and a process writes at most one report.
std::atomic<bool> reporting{false};
// Local time's offset from UTC at installation: localtime_r is no call for a handler.
long utcOffsetSeconds = 0;

const char* signalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (Segmentation Violation)";
    case SIGFPE: return "SIGFPE (Floating Point Exception)";
    case SIGILL: return "SIGILL (Illegal Instruction)";
    case SIGABRT: return "SIGABRT (Abort)";
    default: return nullptr;
    }
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // A signal may interrupt the call before a byte is written, so EINTR means try again.
        // Another error, or a count of zero, gives up and leaves the file with what it has so far;
        // a short count just moves the start forward.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= std::size_t(written);
    }
}

// The folder and its parents, built in the path buffer.
void makeFolders(const char* folder) {
    const std::size_t length = std::strlen(folder);
    if (length >= kPathBytes) return;
    std::memcpy(pathBuffer, folder, length + 1);
    // Starting at 1 keeps a leading '/' from being cut to an empty path, and running up to the
    // terminator itself creates the last folder as well. For "/a/b" the calls are mkdir "/a" at i
    // = 2 and mkdir "/a/b" at i = 4. Results are ignored, since a folder that exists already is
    // reported as an error too.
    for (std::size_t i = 1; i <= length; ++i) {
        if (pathBuffer[i] != '/' && pathBuffer[i] != '\0') continue;
        const char kept = pathBuffer[i];
        pathBuffer[i] = '\0';
        ::mkdir(pathBuffer, 0755);
        pathBuffer[i] = kept;
    }
}

void twoDigits(SignalSafeText& text, int number) {
    if (number < 10) text.text("0");
    text.decimal(number);
}

// "<folder>/crash_YYYYMMDD_HHMMSS.txt" in the path buffer, from the civil date of the days.
void reportPath(const char* folder) {
    const long long local = static_cast<long long>(::time(nullptr)) + utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    // Division truncates toward zero, so a moment before 1970 leaves a negative remainder: -1
    // gives day 0 and second -1, corrected here to day -1 and second 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Moves day 0 from 1970-01-01 to 0000-03-01. With years starting in March the leap day comes
    // last, and the calendar repeats every 400 years, or 146097 days. Take 2024-01-31, day 19753:
    // it becomes 739221, era 5, day of era 8736, year of era 23, day of year 336, month index 10,
    // and so day 31.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    // Index 0 is March, so 10 and 11 are January and February and already belong to the next
    // calendar year. In the example above, index 10 gives month 1 and the year 23 + 5 * 400 + 1 =
    // 2024.
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // One byte is held back because SignalSafeText writes no terminator; it is added below, once
    // the length is known.
    SignalSafeText path(pathBuffer, sizeof pathBuffer - 1);
    path.text(folder).text("/crash_").decimal(year);
    twoDigits(path, month);
    twoDigits(path, day);
    path.text("_");
    twoDigits(path, int(seconds / 3600));
    twoDigits(path, int(seconds / 60 % 60));
    twoDigits(path, int(seconds % 60));
    path.text(".txt");
    pathBuffer[path.size()] = '\0';
}

void writeReport(const SignalSafeText& report) {
    const char* folder = state().folder;
    if (folder[0] == '\0') return;
    // makeFolders and reportPath both write to the path buffer, so the folders must be finished
    // before the file name is put there.
    makeFolders(folder);
    reportPath(folder);
    // Names resolve to one second, so a report from the same second in the same folder is
    // replaced.
    const int fd = ::open(pathBuffer, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    writeAll(fd, report.data(), report.size());
    ::close(fd);
}

// The frames from the faulting instruction on (the handler's own frames skipped when it is
// found among them).
int collectFrames(void* faultAddress, int limit) {
    const int count = ::backtrace(frameBuffer, limit + 16);
    int first = 0;
    for (int i = 0; i < count; ++i) {
        // Frames ahead of the faulting instruction belong to the handler and the signal delivery.
        // When the address is not found, first stays 0 and those frames are kept.
        if (frameBuffer[i] == faultAddress) {
            first = i;
            break;
        }
    }
    const int kept = count - first < limit ? count - first : limit;
    // Moves the kept frames to the front, where the printing functions expect them. With 40 frames
    // and the fault at index 3, 37 are kept and entries 3 to 39 become 0 to 36. Copying upward
    // works because the source is never behind the destination.
    for (int i = 0; i < kept; ++i) frameBuffer[i] = frameBuffer[first + i];
    return kept;
}

void faultFrames(SignalSafeText& report, int count) {
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frameBuffer[i]);
        Dl_info info{};
        const bool known = ::dladdr(frameBuffer[i], &info) != 0;
        report.text("  #").decimal(i);
        // dladdr knows only dynamic symbols, so a function that is not exported comes out without
        // a name. Its frame then gets the module's base, from which the offset inside the module
        // can be worked out; an address in no loaded module is printed alone.
        if (known && info.dli_sname) {
            report.text(" ").text(info.dli_sname).text(" (0x").hex(address).line(")");
            report.text("      Module: ").line(info.dli_fname);
        } else if (known && info.dli_fname) {
            report.text(" 0x").hex(address).line();
            report.text("      Module: ").line(baseName(info.dli_fname));
            report.text("      Module Path: ").line(info.dli_fname);
            report.text("      Base: 0x").hex(reinterpret_cast<std::uintptr_t>(info.dli_fbase)).line();
        } else {
            report.text(" 0x").hex(address).line();
        }
    }
}

void signalFrames(SignalSafeText& report, int count) {
    for (int i = 0; i < count && i < kShownSignalFrames; ++i) {
        Dl_info info{};
        const bool known = ::dladdr(frameBuffer[i], &info) != 0;
        report.text("  #").decimal(i).text(" ").text(known && info.dli_sname ? info.dli_sname : "Unknown");
        report.text(" (0x").hex(reinterpret_cast<std::uintptr_t>(frameBuffer[i])).line(")");
        if (known && info.dli_fname) report.text("      Module: ").line(info.dli_fname);
    }
    // No frame carries a source line, so none is known to be the application's.
    report.line();
    report.line("  Note: No application code found in stack trace.");
    report.line("  This may indicate the crash occurred in system libraries.");
    report.line("  Check if debug symbols (.pdb files) are available.");
}

// The crash context, the system and the current directory.
void closingSections(SignalSafeText& report) {
    const char* context = state().context;
    if (context[0] != '\0') {
        report.line();
        report.line("=== Crash Context ===");
        report.text("Function Chain: ").line(context);
    }
    report.line();
    report.line("=== System Info ===");
    utsname system{};
    report.text("OS Version: ").line(::uname(&system) == 0 ? system.release : "");
    report.text("Process ID: ").decimal(::getpid()).line();
    report.text("Thread ID: ").decimal(static_cast<long long>(::syscall(SYS_gettid))).line();
    report.line();
    report.line("=== Symbol Info ===");
    // The raw system call returns the length including the terminator, or -1 on failure, so a
    // positive result means that the buffer holds a terminated path.
    if (::syscall(SYS_getcwd, pathBuffer, sizeof pathBuffer) > 0)
        report.text("Current Directory: ").line(pathBuffer);
    else
        report.line("Current Directory: (get failed)");
}

void buildFaultReport(SignalSafeText& report, int signal, const siginfo_t* info, const ucontext_t* context) {
    report.line("=== Linux Crash Report ===");
    report.text("Exception Code: 0x").hex(unsigned(signal)).line();
    report.text("Exception Address: 0x").pointer(reinterpret_cast<std::uintptr_t>(info->si_addr)).line();
    report.text("Exception Flags: 0x").hex(unsigned(info->si_code)).line();
    report.line();
    report.line("=== Stack Trace ===");
#if defined(__x86_64__)
    // For a bad memory access si_addr is the data address, for example 0 for a null write, which
    // does not occur among the frames. The saved instruction pointer does, and lets collectFrames
    // find where the fault began.
    void* instruction = reinterpret_cast<void*>(context->uc_mcontext.gregs[REG_RIP]);
#else
    void* instruction = info->si_addr;
    (void)context;
#endif
    faultFrames(report, collectFrames(instruction, kFaultFrames));
    closingSections(report);
}

void buildSignalReport(SignalSafeText& report, int signal) {
    report.line("=== Linux Signal Crash Report ===");
    report.text("Signal: ").decimal(signal).line();
    const char* name = signalName(signal);
    report.text("Signal Name: ").line(name ? name : "Unknown");
    report.line();
    report.line("=== Stack Trace ===");
    // With no faulting instruction to look for, nullptr is passed and the handler's own frames
    // stay at the top of the list.
    signalFrames(report, collectFrames(nullptr, kSignalFrames));
    closingSections(report);
}

void restoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void crashSignalHandler(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    // The order matters: while reports are inactive the flag is not taken, and the handler goes
    // straight to the default action. The exchange lets exactly one of several faulting threads
    // through.
    if (state().active.load() && !reporting.exchange(true)) {
        SignalSafeText report(reportBuffer, sizeof reportBuffer);
        // A positive si_code comes from the kernel for a real fault. Signals sent by a process,
        // such as abort's, carry zero or less and have no fault address to report.
        if (info && info->si_code > 0)
            buildFaultReport(report, signal, info, static_cast<const ucontext_t*>(context));
        else
            buildSignalReport(report, signal);
        writeReport(report);
    } else if (reporting.load()) {
        // Another thread writes the one report; the process ends with it.
        const timespec pause{0, 50'000'000};
        // Waits 200 times 50 ms, about 10 seconds, so that this thread does not end the process
        // while the report is still being written. After that it goes on even if the writer is
        // stuck.
        for (int i = 0; i < 200; ++i) ::nanosleep(&pause, nullptr);
    }
    // Pending until this handler returns, then the default action ends the process.
    restoreDefault(signal);
    ::raise(signal);
    errno = savedErrno;
}

}  // namespace

void installHandlers() {
    // The unwinder is loaded on the first backtrace: never inside a handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    // The offset is taken once, so report names keep it even if daylight saving changes later. If
    // the conversion fails, the former value stays, which is 0 (UTC) on the first installation.
    const time_t now = ::time(nullptr);
    tm local{};
    if (::localtime_r(&now, &local)) utcOffsetSeconds = local.tm_gmtoff;

    // sigaltstack applies to the calling thread. There SA_ONSTACK moves the handler to this stack,
    // so it can run even when the fault is an exhausted stack; other threads run it on their own
    // stack unless they have set up an alternate one.
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    for (const int signal : kHandledSignals) {
        struct sigaction action {};
        action.sa_sigaction = &crashSignalHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace iw::crash::detail
