#pragma once
// Console diagnostics of the crash test page: the state of the "log" folder under the
// application-support folder, a test report written into it, and the buffer-overflow run of
// the crash simulator. Everything prints through the given printer only. UI thread.

#include "crash_logger/crash_logger.h"
#include "crash_logger/native_crash_simulator.h"

#include <QVariantMap>

namespace iw::crash_logger {

class CrashLoggerDebug {
public:
    // {crashLogPath, directoryExists, fileCount, files (every entry, listing order),
    // appSupportPath}, or {error} when reading fails.
    static QCoro::Task<QVariantMap> checkCrashLogStatus();
    static QCoro::Task<> printDebugInfo(ConsolePrinter print = printToStdout);
    // Writes "test_crash_<ms since epoch>.txt" into the log folder; false (and a line) on error.
    static QCoro::Task<bool> createTestCrashLog(ConsolePrinter print = printToStdout);
};

class BufferOverflowDebug {
public:
    static QCoro::Task<> testBufferOverflowWithDebug(NativeCrashSimulator simulator = NativeCrashSimulator(),
                                                     ConsolePrinter print = printToStdout);
    static QCoro::Task<> checkBufferOverflowLogs(ConsolePrinter print = printToStdout);
    // Moves the plugin to its default folder, prints the debug info, then crashes after 1 s;
    // nothing is caught.
    static QCoro::Task<> runFullBufferOverflowTest(NativeCrashSimulator simulator = NativeCrashSimulator(),
                                                   ConsolePrinter print = printToStdout);
};

}  // namespace iw::crash_logger
