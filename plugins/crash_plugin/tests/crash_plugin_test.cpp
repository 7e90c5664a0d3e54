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
    void SetUp() override { iw::plugins::registerCrashPlugin(); }
    void TearDown() override { channel.setMethodCallHandler({}); }

    QVariant call(const QString& method, const QVariant& arguments = {}) {
        return iw::test::runTask(channel.invokeMethod(method, arguments));
    }

    MethodChannel channel{QString::fromLatin1(iw::plugins::kCrashLoggerChannel)};
};

TEST_F(CrashPluginTest, InitializeMakesTheGivenOrTheDefaultFolder) {
    EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), QString());
    const QString given = QDir::tempPath() + QStringLiteral("/reports/nested");
    EXPECT_TRUE(call(QStringLiteral("initializeCrashLogger"), QVariantMap{{QStringLiteral("crashLogPath"), given}}).toBool());
    EXPECT_TRUE(QFileInfo(given).isDir());
    EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), given);
    const QString fallback = iw::applicationSupportDir() + QStringLiteral("/crash_logs");
    for (const QVariant& none : {QVariant(QVariantMap{{QStringLiteral("crashLogPath"), QString()}}),
                                 QVariant(QVariantMap{{QStringLiteral("crashLogPath"), QVariant()}})}) {
        EXPECT_TRUE(call(QStringLiteral("initializeCrashLogger"), none).toBool());
        EXPECT_EQ(call(QStringLiteral("getCrashLogPath")).toString(), fallback);
        EXPECT_TRUE(QFileInfo(fallback).isDir());
    }
}

TEST_F(CrashPluginTest, AnswersPlatformAndCallbackAndRefusesTheRest) {
    EXPECT_TRUE(call(QStringLiteral("getPlatformVersion")).toString().startsWith(QStringLiteral("Linux ")));
    EXPECT_GT(call(QStringLiteral("getPlatformVersion")).toString().size(), 6);
    EXPECT_FALSE(call(QStringLiteral("setCrashCallback")).toBool());
    for (const char* other : {"getCrashLogFiles", "clearCrashLogs", "nothing"})
        EXPECT_THROW(call(QString::fromLatin1(other)), iw::channels::MethodNotImplementedError) << other;
}

TEST_F(CrashPluginTest, TestCrashEndsTheProcessBySegmentationFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, SIG_DFL);  // the sanitizer's handler would turn it into an exit code
            call(QStringLiteral("triggerTestCrash"));
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
