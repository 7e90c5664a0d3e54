// The crash trigger binding against our own stand-in libraries, copied into a temporary
// application folder.

#include "lib_base/crash_trigger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <dlfcn.h>

namespace iw {
namespace {

constexpr int kSegvKind = 11;

class CrashTriggerTest : public testing::Test {
protected:
    QString libraryPath() const { return QDir(appFolder_.path()).absoluteFilePath(QStringLiteral("libcrash_logger.so")); }

    // A fresh file each time, so the loader never takes it for one it loaded before.
    void installLibrary(const char* fixture) {
        QFile::remove(libraryPath());
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(fixture), libraryPath()));
    }

    // What the stand-in loaded from the application folder last received.
    std::int32_t lastKind() const {
        void* handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return -2;
        auto lastKindOf = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, "crash_logger_fixture_last_kind"));
        const std::int32_t kind = lastKindOf();
        dlclose(handle);
        return kind;
    }

    static void expectLoaderError(CrashTriggerBinding& binding, const char* messagePart) {
        try {
            binding.triggerCrashByType(7);
            ADD_FAILURE() << "no error";
        } catch (const NativeLibraryError& error) {
            EXPECT_EQ(error.kind(), NativeLibraryError::Kind::InvalidArgument);
            EXPECT_NE(std::string(error.what()).find(messagePart), std::string::npos) << error.what();
        }
        EXPECT_FALSE(binding.isResolved());
    }

    QTemporaryDir appFolder_;
};

TEST_F(CrashTriggerTest, AMissingLibraryFailsUntilItIsCopiedIn) {
    CrashTriggerBinding binding(appFolder_.path());
    expectLoaderError(binding, "cannot open shared object file");

    installLibrary(IW_CRASH_LOGGER_FIXTURE);
    binding.triggerCrashByType(7);
    EXPECT_TRUE(binding.isResolved());
    EXPECT_EQ(lastKind(), 7);
    binding.triggerCrashByType(3);
    EXPECT_EQ(lastKind(), 3);
}

TEST_F(CrashTriggerTest, ALibraryWithoutTheFunctionFailsAndAGoodOneLaterWorks) {
    installLibrary(IW_CRASH_LOGGER_WITHOUT_TRIGGER);
    CrashTriggerBinding binding(appFolder_.path());
    expectLoaderError(binding, "trigger_crash_by_type");

    installLibrary(IW_CRASH_LOGGER_FIXTURE);
    binding.triggerCrashByType(7);
    EXPECT_EQ(lastKind(), 7);
}

TEST_F(CrashTriggerTest, TheProcessBindingLooksOnlyInTheApplicationFolder) {
    EXPECT_THROW(triggerCrashByType(7), NativeLibraryError);
}

// The loader reads LD_LIBRARY_PATH when a process starts, so the check runs in a fresh child
// started with it pointing at a folder that holds the library.
TEST_F(CrashTriggerTest, ALibraryReachableOnlyThroughTheSearchPathIsNotLoaded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir searchFolder;
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(IW_CRASH_LOGGER_FIXTURE), searchFolder.filePath(QStringLiteral("libcrash_logger.so"))));
    setenv("LD_LIBRARY_PATH", QFile::encodeName(searchFolder.path()).constData(), 1);

    EXPECT_EXIT(
        {
            CrashTriggerBinding binding(appFolder_.path());
            int code = 1;
            try {
                binding.triggerCrashByType(7);
            } catch (const NativeLibraryError&) {
                // The search would have found it: the binding just never searches.
                code = dlopen("libcrash_logger.so", RTLD_NOW) ? 0 : 2;
            }
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
    unsetenv("LD_LIBRARY_PATH");
}

TEST_F(CrashTriggerTest, AFaultOfTheLibraryEndsTheProcessItRunsIn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    installLibrary(IW_CRASH_LOGGER_FIXTURE);
    CrashTriggerBinding binding(appFolder_.path());
    EXPECT_EXIT(binding.triggerCrashByType(kSegvKind), testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace iw
