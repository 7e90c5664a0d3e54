#pragma once
// The crash logger plugin: answers the method channel "crash_logger". It keeps the folder for
// crash reports and says which platform runs; it installs no crash handlers yet, so a crash
// writes no report. Methods:
// - "initializeCrashLogger" {crashLogPath}: creates the folder (none or empty: "crash_logs"
//   in the application-support folder) with its parents and keeps it; true;
// - "getCrashLogPath": the kept folder ("" before the first initializeCrashLogger);
// - "getPlatformVersion": "Linux " + the kernel release;
// - "setCrashCallback": false (the plugin never calls "onCrash");
// - "triggerTestCrash": raises SIGSEGV; no answer arrives;
// - anything else: not implemented.
// UI thread only.

#include <QString>

namespace iw::plugins {

inline constexpr const char* kCrashLoggerChannel = "crash_logger";

// Installs the plugin's handler on the channel (the host does it before start-up).
void registerCrashPlugin();

}  // namespace iw::plugins
