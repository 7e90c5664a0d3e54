#include "crash_logger/crash_logger.h"
#include "crash_logger/crash_logger_debug.h"
#include "crash_logger/native_crash_simulator.h"

#include "core/app_paths.h"
#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace iw::crash_logger {
namespace {

using channels::MethodCall;
using channels::MethodChannel;

// The plugin's side of the channel: names the given folder, records what it was asked.
class FakePlugin {
public:
    explicit FakePlugin(QVariant folder) {
        channel_.setMethodCallHandler([this, folder](MethodCall call) -> QCoro::Task<QVariant> {
            calls << call.method;
            if (call.method == QLatin1String("getCrashLogPath")) co_return folder;
            if (call.method == QLatin1String("initializeCrashLogger")) {
                initializedWith = call.arguments.toMap().value(QStringLiteral("crashLogPath"));
                co_return true;
            }
            co_return false;
        });
    }
    ~FakePlugin() {
        channel_.setMethodCallHandler({});
        channel_.setCallbackHandler({});
    }

    QStringList calls;
    QVariant initializedWith;

private:
    MethodChannel channel_{QString::fromLatin1(MethodChannelCrashLogger::kChannelName)};
};

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(CrashLoggerTest, ListsAndClearsOnlyTheTextReportsOfThePluginsFolder) {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    for (const char* name : {"a.log", "logs_2024-01-01.zip", "crash_20240101_101010.txt", "test_crash_1.txt"})
        touch(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("x.txt")));
    QStringList expected;
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (name.endsWith(QLatin1String(".txt"))) expected << dir.filePath(name);
    ASSERT_EQ(expected.size(), 2);

    FakePlugin plugin(folder.path());
    CrashLogger logger;
    EXPECT_EQ(test::runTask(logger.getCrashLogFiles()), expected);
    EXPECT_TRUE(test::runTask(logger.clearCrashLogs()));
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("a.log"), QStringLiteral("logs_2024-01-01.zip"), QStringLiteral("x.txt")}));
}

TEST(CrashLoggerTest, WithoutAFolderOrAPlugin) {
    {
        FakePlugin plugin{QVariant()};
        CrashLogger logger;
        EXPECT_EQ(test::runTask(logger.getCrashLogFiles()), QStringList());
        EXPECT_FALSE(test::runTask(logger.clearCrashLogs()));
    }
    CrashLogger logger;
    EXPECT_THROW(test::runTask(logger.getCrashLogFiles()), channels::MissingPluginError);
    EXPECT_THROW(test::runTask(logger.initializeCrashLogger(QStringLiteral("/nonexistent-never"))), std::exception);
    EXPECT_THROW(test::runTask(logger.getPlatformVersion()), channels::MissingPluginError);
}

TEST(CrashLoggerTest, InitializeMakesTheFolderAndOnCrashReachesTheCallback) {
    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/a/b");
    FakePlugin plugin{QVariant()};
    CrashLogger logger;
    EXPECT_TRUE(test::runTask(logger.initializeCrashLogger(folder)));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(plugin.initializedWith.toString(), folder);
    EXPECT_TRUE(test::runTask(logger.initializeCrashLogger()));
    EXPECT_TRUE(plugin.initializedWith.isNull());

    QStringList received;
    test::runTask(logger.setCrashCallback([&received](const QString& info) { received << info; }));
    EXPECT_TRUE(plugin.calls.contains(QStringLiteral("setCrashCallback")));
    const MethodChannel channel(QString::fromLatin1(MethodChannelCrashLogger::kChannelName));
    EXPECT_TRUE(test::runTask(channel.invokeCallback(QStringLiteral("onCrash"), QStringLiteral("SIGSEGV at 0x0"))).isNull());
    EXPECT_TRUE(test::runTask(channel.invokeCallback(QStringLiteral("onCrash"), 7)).isNull());
    EXPECT_TRUE(test::runTask(channel.invokeCallback(QStringLiteral("other"), QStringLiteral("x"))).isNull());
    EXPECT_EQ(received, QStringList{QStringLiteral("SIGSEGV at 0x0")});
}

TEST(CrashLoggerDebugTest, TestReportAndStatusOfTheLogFolder) {
    QStringList printed;
    const ConsolePrinter print = [&printed](const QString& line) { printed << line; };
    ASSERT_TRUE(test::runTask(CrashLoggerDebug::createTestCrashLog(print)));
    const QVariantMap status = test::runTask(CrashLoggerDebug::checkCrashLogStatus());
    EXPECT_EQ(status.value(QStringLiteral("crashLogPath")).toString(), logDir());
    EXPECT_TRUE(status.value(QStringLiteral("directoryExists")).toBool());
    const QStringList files = status.value(QStringLiteral("files")).toStringList();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QFileInfo(files[0]).fileName().startsWith(QStringLiteral("test_crash_")));
    QFile report(files[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(report.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("=== Test Crash Log ==="));
    EXPECT_EQ(lines[2], QStringLiteral("Platform: windows"));
    EXPECT_EQ(lines[4], QStringLiteral("Path: ") + files[0]);
    test::runTask(CrashLoggerDebug::printDebugInfo(print));
    EXPECT_EQ(printed.first(), QStringLiteral("=== Crash Logger Debug Info ==="));
    EXPECT_EQ(printed.last(), QStringLiteral("==============================="));
    EXPECT_TRUE(printed.contains(QStringLiteral("File Count: 1")));
}

TEST(NativeCrashSimulatorTest, TypesAndTheTriggerThroughTheLibrary) {
    const std::vector<CrashType> types = NativeCrashSimulator::getSupportedCrashTypes();
    ASSERT_EQ(types.size(), 8u);
    EXPECT_EQ(types[3].name, QStringLiteral("Buffer Overflow"));
    EXPECT_EQ(types[7].id, 8);
    EXPECT_EQ(types[7].name, QStringLiteral("Double Free"));

    QTemporaryDir appFolder;
    CrashTriggerBinding binding(appFolder.path());
    QStringList printed;
    test::runTask(BufferOverflowDebug::testBufferOverflowWithDebug(NativeCrashSimulator(&binding),
                                                                   [&printed](const QString& line) { printed << line; }));
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_TRUE(printed.last().startsWith(QStringLiteral("Exception caught (unexpected): "))) << printed.last().toStdString();

    const QString library = QDir(appFolder.path()).filePath(QString::fromLatin1(CrashTriggerBinding::kLibraryName));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IW_CRASH_LOGGER_FIXTURE), library));
    NativeCrashSimulator(&binding).triggerCrashByType(8);
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto lastKind = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, "crash_logger_fixture_last_kind"));
    EXPECT_EQ(lastKind(), 8);
    dlclose(handle);
}

}  // namespace
}  // namespace iw::crash_logger
