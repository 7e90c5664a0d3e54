/*
 * Reads the state of the "log" folder into a map, prints it, and triggers a simulated crash after
 * such prints. checkCrashLogStatus is the shared reader: the printing functions pick keys from its
 * map, and a key that is absent after a failed reading prints as "null". A crash that works ends
 * the process, so the check before it and the check after it are linked only by what lies in the
 * folder.
 */
#include "crash_logger/crash_logger_debug.h"

#include "core/app_paths.h"
#include "core/clock.h"
#include "core/iw_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace iw::crash_logger {
namespace {

// A key absent from the map yields an invalid QVariant and prints "null", while an empty list
// prints "[]", so a failed reading can be told from an empty folder. Two entries a and b print as
// "[a, b]".
QString listText(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("null");
    return QLatin1Char('[') + value.toStringList().join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Numbers and text use QVariant's own conversion, so a count of 3 prints as "3".
QString valueText(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("null");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return value.toString();
}


}  // namespace

// Catches everything, so callers see a failure only as a map whose single key is "error".
QCoro::Task<QVariantMap> CrashLoggerDebug::checkCrashLogStatus() {
    try {
        const QString appSupport = applicationSupportDir();
        // Built from the application-support folder, not asked from the plugin, so a plugin set to
        // another path does not change what is reported here.
        const QString folder = appSupport + QStringLiteral("/log");
        const QDir dir(folder);
        const bool exists = dir.exists();
        // Stays empty when the folder does not exist, which is then reported as a count of 0 and
        // not as an error.
        QStringList files;
        if (exists) {
            // Takes every entry, subfolders and other suffixes included, so the count can be
            // higher than the number of files CrashLogger::getCrashLogFiles returns.
            for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted))
                files << entry.filePath();
        }
        co_return QVariantMap{{QStringLiteral("crashLogPath"), folder},
                              {QStringLiteral("directoryExists"), exists},
                              {QStringLiteral("fileCount"), files.size()},
                              {QStringLiteral("files"), files},
                              {QStringLiteral("appSupportPath"), appSupport}};
    } catch (...) {
        co_return QVariantMap{{QStringLiteral("error"), errorText(std::current_exception())}};
    }
}

QCoro::Task<> CrashLoggerDebug::printDebugInfo(ConsolePrinter print) {
    auto pendingCheckCrashLogStatus = checkCrashLogStatus();
    const QVariantMap status = co_await std::move(pendingCheckCrashLogStatus);
    print(QStringLiteral("=== Crash Logger Debug Info ==="));
    print(QStringLiteral("Crash Log Path: ") + valueText(status.value(QStringLiteral("crashLogPath"))));
    print(QStringLiteral("Directory Exists: ") + valueText(status.value(QStringLiteral("directoryExists"))));
    print(QStringLiteral("File Count: ") + valueText(status.value(QStringLiteral("fileCount"))));
    print(QStringLiteral("Files: ") + listText(status.value(QStringLiteral("files"))));
    print(QStringLiteral("App Support Path: ") + valueText(status.value(QStringLiteral("appSupportPath"))));
    // After a failed reading the five lines above all say "null", and this line gives the reason.
    if (status.contains(QStringLiteral("error"))) print(QStringLiteral("Error: ") + status.value(QStringLiteral("error")).toString());
    print(QStringLiteral("==============================="));
}

QCoro::Task<bool> CrashLoggerDebug::createTestCrashLog(ConsolePrinter print) {
    try {
        const QString folder = applicationSupportDir() + QStringLiteral("/log");
        // mkpath also returns true when the folder already exists, so only a real failure throws.
        if (!QDir().mkpath(folder)) throw std::runtime_error(("cannot create " + folder).toStdString());
        // One reading of clock() serves both the file name and the Timestamp line, so the two name
        // the same instant: the name in milliseconds since the epoch, the text in local time.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
        const QString path = folder + QStringLiteral("/test_crash_") + QString::number(now.toMSecsSinceEpoch()) + QStringLiteral(".txt");
        QFile file(path);
        // NewOnly makes the open fail when the file exists, so a second call within the same
        // millisecond returns false and leaves the first report as it was.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw std::runtime_error(file.errorString().toStdString());
        const QString text = QStringLiteral("=== Test Crash Log ===\nTimestamp: ") + now.toLocalTime().toString(Qt::ISODateWithMs) +
                             QStringLiteral("\nPlatform: windows\nTest: This is a test crash log file\nPath: ") + path + QLatin1Char('\n');
        if (file.write(text.toUtf8()) < 0) throw std::runtime_error(file.errorString().toStdString());
        co_return true;
    } catch (...) {
        print(QStringLiteral("Error creating test crash log: ") + errorText(std::current_exception()));
        co_return false;
    }
}

// simulator and print are taken by value, so they stay alive in the coroutine frame across the
// await.
QCoro::Task<> BufferOverflowDebug::testBufferOverflowWithDebug(NativeCrashSimulator simulator, ConsolePrinter print) {
    try {
        print(QStringLiteral("=== Buffer Overflow Debug Test ==="));
        // Read and printed before the trigger, because nothing more can be printed once the
        // process has ended.
        auto pendingCheckCrashLogStatus2 = CrashLoggerDebug::checkCrashLogStatus();
        const QVariantMap status = co_await std::move(pendingCheckCrashLogStatus2);
        print(QStringLiteral("Before crash - Directory exists: ") + valueText(status.value(QStringLiteral("directoryExists"))));
        print(QStringLiteral("Before crash - File count: ") + valueText(status.value(QStringLiteral("fileCount"))));
        print(QStringLiteral("Triggering buffer overflow crash..."));
        // Thrown errors, such as NativeLibraryError without the test library, end in the catch
        // below and are printed; they do not reach the caller.
        simulator.triggerCrashByType(4);
        // Printed only if the trigger returns normally, that is, if no crash took place.
        print(QStringLiteral("ERROR: This line should not be reached!"));
    } catch (...) {
        print(QStringLiteral("Exception caught (unexpected): ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> BufferOverflowDebug::checkBufferOverflowLogs(ConsolePrinter print) {
    try {
        print(QStringLiteral("=== Checking Buffer Overflow Logs ==="));
        // The folder is read only after this wait, so a report that appears within the two seconds
        // still counts.
        auto pendingSleep = clock().sleep(2s);
        co_await std::move(pendingSleep);
        auto pendingCheckCrashLogStatus3 = CrashLoggerDebug::checkCrashLogStatus();
        const QVariantMap status = co_await std::move(pendingCheckCrashLogStatus3);
        print(QStringLiteral("After crash - Directory exists: ") + valueText(status.value(QStringLiteral("directoryExists"))));
        print(QStringLiteral("After crash - File count: ") + valueText(status.value(QStringLiteral("fileCount"))));
        const QStringList files = status.value(QStringLiteral("files")).toStringList();
        print(QStringLiteral("After crash - Files: ") + listText(status.value(QStringLiteral("files"))));
        // An absent count converts to 0, so a failed reading also ends in the "No buffer overflow"
        // line, after lines that say "null".
        if (status.value(QStringLiteral("fileCount")).toInt() > 0) {
            print(QStringLiteral("✅ Buffer overflow crash logs found!"));
            // The last entry in listing order can be a subfolder, hence the isFile test before it
            // is opened.
            if (!files.isEmpty() && QFileInfo(files.last()).isFile()) {
                QFile latest(files.last());
                // The throw goes to the catch below, so an unreadable report prints "Error
                // checking logs: ..." after the line that logs were found.
                if (!latest.open(QIODevice::ReadOnly)) throw std::runtime_error(latest.errorString().toStdString());
                print(QStringLiteral("Latest crash log content:"));
                print(QString::fromUtf8(latest.readAll()));
            }
        } else {
            print(QStringLiteral("❌ No buffer overflow crash logs found"));
        }
    } catch (...) {
        print(QStringLiteral("Error checking logs: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> BufferOverflowDebug::runFullBufferOverflowTest(NativeCrashSimulator simulator, ConsolePrinter print) {
    print(QStringLiteral("🚀 Starting full buffer overflow test..."));
    CrashLogger logger(print);
    auto pendingInitializeCrashLogger = logger.initializeCrashLogger();
    // Only an exception stops the run at this point; an answer of false is not looked at, and the
    // crash still follows.
    co_await std::move(pendingInitializeCrashLogger);
    auto pendingPrintDebugInfo = CrashLoggerDebug::printDebugInfo(print);
    co_await std::move(pendingPrintDebugInfo);
    print(QString());
    print(QStringLiteral("💥 Triggering buffer overflow crash..."));
    print(QStringLiteral("⚠️  Application will crash - restart to check logs"));
    // Awaiting the clock suspends the coroutine instead of blocking the thread, so the UI can go
    // on working until the crash.
    auto pendingSleep2 = clock().sleep(1s);
    co_await std::move(pendingSleep2);
    // Has to stay last, since statements after a crash that works would not run.
    simulator.triggerCrashByType(4);
}

}  // namespace iw::crash_logger
