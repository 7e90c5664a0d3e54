/*
 * Drives the crash plugin through its method channel, the way an application would. The fixture
 * registers the plugin with an engine first; after that each call is sent by name and waited for,
 * and its answer is compared with what is on disk. The cases cover how the report folder is
 * chosen, how reports are listed and cleared, and which method names are answered. The deliberate
 * crash runs in a child process, and the parent reads the report left behind.
 */
#include "crash_plugin/crash_plugin.h"

#include "core/app_paths.h"
#include "method_channels/method_channel.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using iw::channels::MethodChannel;

class CrashPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child is the test program started anew, which runs the test from its
        // beginning up to the death statement, instead of a bare fork that would inherit the
        // parent's state.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        iw::plugins::CrashLoggerPluginCApiRegisterWithRegistrar(&engine_.registrar(QStringLiteral("CrashLoggerPluginCApi")));
    }

    QVariant call(const QString& method, const QVariant& arguments = {}) {
        return iw::test::runTask(channel.invokeMethod(method, arguments));
    }

    iw::plugins::PluginEngine engine_;
    MethodChannel channel{QString::fromLatin1(iw::plugins::kCrashLoggerChannel)};
};

TEST_F(CrashPluginTest, InitializeTakesTheGivenFolderOrTheDefaultOne) {
    EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), QString());
    EXPECT_FALSE(call(QStringLiteral("setCrashCallback")).toBool()) << "before initialisation too";
    const QString given = QDir::tempPath() + QStringLiteral("/reports/nested");
    EXPECT_TRUE(call(QStringLiteral("initializeCrashLogger"), QVariantMap{{QStringLiteral("crashLogPath"), given}}).toBool());
    EXPECT_TRUE(QFileInfo(given).isDir());
    EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), given);
    const QString fallback = iw::applicationSupportDir() + QStringLiteral("/crash_logs");
    const struct {
        const char* name;
        QVariant arguments;
    } defaults[] = {
        {"no arguments", QVariant()},
        {"no crashLogPath", QVariantMap{{QStringLiteral("other"), given}}},
        {"a number", QVariantMap{{QStringLiteral("crashLogPath"), 42}}},
        {"an empty text", QVariantMap{{QStringLiteral("crashLogPath"), QString()}}},
        {"no map", QVariant(given)},
    };
    // The fallback folder is removed before each case, so finding it afterwards proves that this
    // very call created it. The last case passes the path as a bare string, which must not be
    // taken for the folder.
    for (const auto& c : defaults) {
        QDir(fallback).removeRecursively();
        EXPECT_TRUE(call(QStringLiteral("initializeCrashLogger"), c.arguments).toBool()) << c.name;
        EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), fallback) << c.name;
        EXPECT_TRUE(QFileInfo(fallback).isDir()) << c.name;
    }
}

TEST_F(CrashPluginTest, ListsAndClearsReportsAndAnswersThePlatform) {
    const QString folder = QDir::tempPath() + QStringLiteral("/listed");
    call(QStringLiteral("initializeCrashLogger"), QVariantMap{{QStringLiteral("crashLogPath"), folder}});
    QFile report(folder + QStringLiteral("/crash_20240131_235959.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();
    EXPECT_EQ(call(QStringLiteral("getCrashLogFiles")).toStringList(), QStringList{report.fileName()});
    EXPECT_TRUE(call(QStringLiteral("clearCrashLogs")).toBool());
    EXPECT_TRUE(call(QStringLiteral("getCrashLogFiles")).toStringList().isEmpty());
    EXPECT_TRUE(call(QStringLiteral("getPlatformVersion")).toString().startsWith(QStringLiteral("Linux ")));
    // Method names are matched by exact case: "getPlatformVersion" is answered above, while
    // "GetPlatformVersion" has to be refused.
    for (const char* other : {"GetPlatformVersion", "onCrash", "nothing"})
        EXPECT_THROW(call(QString::fromLatin1(other)), iw::channels::MethodNotImplementedError) << other;
}

TEST_F(CrashPluginTest, TheTestCrashNeverAnswersAndLeavesItsReport) {
    const QString folder = QDir::tempPath() + QStringLiteral("/triggered");
    QDir(folder).removeRecursively();
    // The child must die of SIGSEGV itself: a handler that ended the process normally, or a call
    // that returned and reached exit(0), would fail here.
    EXPECT_EXIT(
        {
            call(QStringLiteral("initializeCrashLogger"), QVariantMap{{QStringLiteral("crashLogPath"), folder}});
            call(QStringLiteral("triggerTestCrash"));
            std::exit(0);  // an answer would end here
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const QStringList reports = QDir(folder).entryList(QDir::Files);
    // ASSERT rather than EXPECT, because reports[0] is read next and would not exist in an empty
    // list.
    ASSERT_EQ(reports.size(), 1);
    QFile report(folder + QLatin1Char('/') + reports[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("[CRASH_POINT]"));
}

}  // namespace
