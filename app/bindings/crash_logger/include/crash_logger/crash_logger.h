#pragma once
// CrashLogger: the application's facade of the crash logger. The channel calls go to the
// current CrashLoggerPlatform and pass its errors on; the report files are listed and deleted
// here, in the folder the plugin names. A crash report is every file of that folder whose path
// ends in ".txt". UI thread.

#include "crash_logger/crash_logger_platform.h"
#include "lib_base/console.h"

#include <QStringList>

namespace iw::crash_logger {

class CrashLogger {
public:
    // print: where the file operations' error lines go (standard output by default).
    explicit CrashLogger(ConsolePrinter print = printToStdout) : print_(std::move(print)) {}

    // A given folder that does not exist is made with its parents first.
    QCoro::Task<bool> initializeCrashLogger(std::optional<QString> crashLogPath = std::nullopt);
    QCoro::Task<std::optional<QString>> getCrashLogPath();
    // The folder's ".txt" files in listing order (not recursive, not sorted); [] without a
    // folder or when listing fails ("Error reading crash log directory: ..." printed).
    QCoro::Task<QStringList> getCrashLogFiles();
    // Deletes those files one by one: true when done or without a folder on disk; false
    // without a folder name or when listing or a deletion fails ("Error clearing crash logs:
    // ..." printed; files deleted before stay deleted).
    QCoro::Task<bool> clearCrashLogs();
    QCoro::Task<> triggerTestCrash();
    QCoro::Task<> setCrashCallback(CrashCallback callback);
    QCoro::Task<std::optional<QString>> getPlatformVersion();

private:
    ConsolePrinter print_;
};

}  // namespace iw::crash_logger
