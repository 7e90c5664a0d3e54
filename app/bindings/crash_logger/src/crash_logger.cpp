/*
 * Forwards the channel calls to the current platform object and does the file work on the report
 * folder itself. Listing and clearing ask the platform for the folder each time, so both follow a
 * changed path, and both pick their files through reportsIn. Errors from the platform reach the
 * caller, while errors in listing or deleting are printed through print_ and become an empty list
 * or false.
 */
#include "crash_logger/crash_logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace iw::crash_logger {
namespace {

// The crash reports of the folder in listing order; throws when the folder cannot be listed.
QStringList reportsIn(const QString& folder) {
    QDir dir(folder);
    // entryInfoList gives an empty list for a folder it cannot read, so this test is what tells a
    // failure from a folder without reports.
    if (!dir.isReadable()) throw std::runtime_error(("cannot list " + folder).toStdString());
    QStringList reports;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        // isFile() follows links, hence the separate symlink test. The suffix is case-sensitive:
        // "a.txt" counts, "a.TXT" and a folder named "b.txt" do not.
        if (entry.isFile() && !entry.isSymLink() && entry.filePath().endsWith(QLatin1String(".txt"))) reports << entry.filePath();
    }
    return reports;
}

}  // namespace

QCoro::Task<bool> CrashLogger::initializeCrashLogger(std::optional<QString> crashLogPath) {
    // Only a given path is created; without one the platform gets nullopt and no folder is touched
    // here.
    if (crashLogPath && !QFileInfo::exists(*crashLogPath) && !QDir().mkpath(*crashLogPath))
        throw std::runtime_error(("cannot create the crash log folder " + *crashLogPath).toStdString());
    auto pendingInitialize = CrashLoggerPlatform::instance().initializeCrashLogger(std::move(crashLogPath));
    co_return co_await std::move(pendingInitialize);
}

// Hands on the platform's own task, so the instance is chosen when this is called, not when the
// task is awaited.
QCoro::Task<std::optional<QString>> CrashLogger::getCrashLogPath() { return CrashLoggerPlatform::instance().getCrashLogPath(); }

QCoro::Task<QStringList> CrashLogger::getCrashLogFiles() {
    auto pendingGetCrashLogPath = getCrashLogPath();
    const std::optional<QString> folder = co_await std::move(pendingGetCrashLogPath);
    if (!folder || !QFileInfo(*folder).isDir()) co_return QStringList();
    try {
        co_return reportsIn(*folder);
    } catch (const std::exception& error) {
        print_(QStringLiteral("Error reading crash log directory: ") + QString::fromUtf8(error.what()));
        co_return QStringList();
    }
}

QCoro::Task<bool> CrashLogger::clearCrashLogs() {
    auto pendingGetCrashLogPath2 = getCrashLogPath();
    const std::optional<QString> folder = co_await std::move(pendingGetCrashLogPath2);
    if (!folder) co_return false;
    if (!QFileInfo(*folder).isDir()) co_return true;
    try {
        // The list is complete before the first deletion, so removing files does not disturb the
        // loop.
        for (const QString& report : reportsIn(*folder)) {
            QFile file(report);
            // The throw ends the loop at the first failure: if the second of three reports cannot
            // be deleted, the first is gone and the third remains.
            if (!file.remove()) throw std::runtime_error(("cannot delete " + report + ": " + file.errorString()).toStdString());
        }
        co_return true;
    } catch (const std::exception& error) {
        print_(QStringLiteral("Error clearing crash logs: ") + QString::fromUtf8(error.what()));
        co_return false;
    }
}

QCoro::Task<> CrashLogger::triggerTestCrash() { return CrashLoggerPlatform::instance().triggerTestCrash(); }

QCoro::Task<> CrashLogger::setCrashCallback(CrashCallback callback) {
    return CrashLoggerPlatform::instance().setCrashCallback(std::move(callback));
}

QCoro::Task<std::optional<QString>> CrashLogger::getPlatformVersion() { return CrashLoggerPlatform::instance().getPlatformVersion(); }

}  // namespace iw::crash_logger
