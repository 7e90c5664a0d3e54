// The crash logger test page over a fake plugin: reports listed and cleared, the test report,
// the crash buttons with and without the native library.

#include "assistant/ui/page/crash_test/crash_logger_test_page.h"
#include "core/app_paths.h"
#include "crash_logger/crash_logger_platform.h"
#include "method_channels/method_channel.h"
#include "page_fixture.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <dlfcn.h>

namespace iw::assistant::test {
namespace {

using channels::MethodCall;
using channels::MethodChannel;

class CrashTestPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the reports go: the application log in the same folder stays open.
        QDir().mkpath(logDir());
        for (const QString& report : QDir(logDir()).entryList({QStringLiteral("*.txt")}, QDir::Files)) QFile::remove(QDir(logDir()).filePath(report));
        channel.setMethodCallHandler([](MethodCall call) -> QCoro::Task<QVariant> {
            if (call.method == QLatin1String("getPlatformVersion")) co_return QStringLiteral("Linux 6.1");
            if (call.method == QLatin1String("getCrashLogPath")) co_return logDir();
            if (call.method == QLatin1String("triggerTestCrash")) {
                std::raise(SIGSEGV);
            }
            co_return false;
        });
    }
    void TearDown() override {
        channel.setMethodCallHandler({});
        channel.setCallbackHandler({});
    }

    MethodChannel channel{QStringLiteral("crash_logger")};
    QStringList printed;
    ConsolePrinter print = [this](const QString& line) { printed << line; };
};

TEST_F(CrashTestPageTest, ReportsAreCreatedListedAndCleared) {
    CrashLoggerTestPage page(crash_logger::NativeCrashSimulator(), print);
    ASSERT_TRUE(iw::test::waitUntil([&] { return printed.contains(QStringLiteral("崩溃捕获器初始化成功")) && page.platformLabel()->text().endsWith(QStringLiteral("Linux 6.1")); }));
    EXPECT_TRUE(page.crashLogFiles().isEmpty());
    page.button(QStringLiteral("创建测试日志"))->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return !QDir(logDir()).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty(); }));
    page.button(QStringLiteral("刷新日志"))->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.crashLogFiles().size() == 1; }));
    EXPECT_TRUE(QFileInfo(page.crashLogFiles()[0]).fileName().startsWith(QStringLiteral("test_crash_")));

    iw::test::runTask(channel.invokeCallback(QStringLiteral("onCrash"), QStringLiteral("SIGSEGV in test")));
    ASSERT_NE(page.latestCrashCard(), nullptr);
    page.resize(520, 900);
    saveScreenshot(page, QStringLiteral("crash_test_page.png"));
    page.button(QStringLiteral("清理日志"))->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.latestCrashCard() == nullptr; }));
    EXPECT_TRUE(page.crashLogFiles().isEmpty());
    EXPECT_TRUE(QDir(logDir()).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
}

TEST_F(CrashTestPageTest, TheFfiCrashWithAndWithoutTheLibrary) {
    QTemporaryDir appFolder;
    CrashTriggerBinding binding(appFolder.path());
    CrashLoggerTestPage page(crash_logger::NativeCrashSimulator(&binding), print);
    page.crashTypes()->setCurrentIndex(7);
    emit page.crashTypes()->activated(7);
    page.button(QStringLiteral("触发FFI C崩溃"))->click();
    ASSERT_GE(printed.size(), 2);
    EXPECT_TRUE(printed.contains(QStringLiteral("触发 Double Free 崩溃...")));
    EXPECT_TRUE(printed.last().startsWith(QStringLiteral("触发FFI崩溃时出错: "))) << printed.last().toStdString();

    const QString library = QDir(appFolder.path()).filePath(QString::fromLatin1(CrashTriggerBinding::kLibraryName));
    ASSERT_TRUE(QFile::copy(QStringLiteral(IW_CRASH_LOGGER_FIXTURE), library));
    page.button(QStringLiteral("触发FFI C崩溃"))->click();
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto lastKind = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, "crash_logger_fixture_last_kind"));
    EXPECT_EQ(lastKind(), 8);
    dlclose(handle);
}

TEST_F(CrashTestPageTest, TheNativeCrashEndsAForkedChild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, SIG_DFL);  // the sanitizer's handler would turn it into an exit code
            CrashLoggerTestPage page(crash_logger::NativeCrashSimulator(), print);
            page.button(QStringLiteral("触发原生层崩溃"))->click();
            for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace iw::assistant::test
