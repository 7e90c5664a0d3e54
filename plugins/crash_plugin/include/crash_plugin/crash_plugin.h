#pragma once
// The crash logger plugin, registered as "CrashLoggerPluginCApi" (main window only): the method
// channel "crash_logger" over the process-wide crash reports (crash_reports.h). Methods, names
// compared exactly:
// - "initializeCrashLogger" {crashLogPath}: initialises with that folder, or with
//   "<application support>/crash_logs" when the arguments are no map, the key is missing or
//   its value is no text or empty; true;
// - "getCrashLogPath": the folder ("" before initialisation);
// - "getCrashLogFiles": the report files; "clearCrashLogs": whether they were all deleted;
// - "getPlatformVersion": the platform text;
// - "setCrashCallback": false (the plugin never calls the application back);
// - "triggerTestCrash": the test crash; no answer arrives;
// - anything else: not implemented.
// UI thread only.

#include "plugin_registrar/plugin_registrar.h"

namespace iw::plugins {

inline constexpr const char* kCrashLoggerChannel = "crash_logger";

class CrashLoggerPlugin final : public Plugin {
public:
    CrashLoggerPlugin();
    ~CrashLoggerPlugin() override;
};

void CrashLoggerPluginCApiRegisterWithRegistrar(PluginRegistrar* registrar);

}  // namespace iw::plugins
