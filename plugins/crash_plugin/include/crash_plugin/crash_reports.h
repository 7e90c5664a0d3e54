#pragma once
// The crash logger's process-wide part: once initialised, a fatal fault or signal of the
// process leaves one plain-text report, "crash_YYYYMMDD_HHMMSS.txt" (local time; a second
// report within the same second replaces the first), in the log folder, and the process ends
// as the fault would have ended it.
// - Linux: SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, handled on an alternate stack. A fault
//   the processor raised (si_code > 0) gets the fault report "=== Linux Crash Report ===" with
//   code (the signal), address (si_addr, 16 upper-case digits) and flags (si_code); a sent
//   signal gets the signal report "=== Linux Signal Crash Report ===" with its number and name
//   and the note block (frames carry no source lines). The report is built with
//   async-signal-safe calls only, into a buffer reserved here, and written with write(2), so a
//   fault inside the allocator or the loader still ends with its report.
// - Windows: the unhandled-exception filter (frames by StackWalk64; the process ends with the
//   exception's code) and the C runtime's SIGABRT (mingw-w64's runtime would hand processor
//   faults to SIGSEGV, SIGILL and SIGFPE handlers before the filter, so those are left to it).
// Frames are addresses with their module and, when the module exports one, their symbol.
// Plain C++: the folder and the crash context are set from the UI thread only.

#include <string>
#include <vector>

namespace iw::crash {

// Makes the folder with its parents, installs the handlers and turns reporting on. Again: the
// last folder wins. A folder that cannot be made is kept all the same (reports then fail
// silently).
void InitializeCrashLogger(const std::string& folder);
// The folder ("" before initialisation).
std::string CrashLogDirectory();
// The folder's regular files whose extension is exactly ".txt", in listing order; a walk that
// fails ends the list there.
std::vector<std::string> ListCrashLogFiles();
// Deletes those files: false without a folder or when the walk or a deletion fails.
bool ClearCrashLogs();
// Sets the crash context "TriggerTestCrash() -> ... [CRASH_POINT]" and writes to address
// zero: the fault report follows and the process ends.
[[noreturn]] void TriggerTestCrash();

}  // namespace iw::crash
