// The per-thread loader against a stand-in library copied into a temporary library folder.

#include "native_library/thread_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace iw {
namespace {

using AnswerFunction = std::int32_t (*)();

class ThreadLibraryTest : public testing::Test {
protected:
    void SetUp() override { setNativeLibraryFolder(folder_.path()); }
    void TearDown() override { setNativeLibraryFolder({}); }

    // A file name no thread has opened yet: the loader hands back a library it already has
    // for a path even after its file is gone.
    QString installFixture() {
        const QString name = QStringLiteral("libfixture_%1.so").arg(++installed_);
        EXPECT_TRUE(QFile::copy(QString::fromUtf8(IW_THREAD_LIBRARY_FIXTURE), folder_.filePath(name)));
        return name;
    }

    static std::string errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const NativeLibraryError& error) {
            EXPECT_EQ(error.kind(), NativeLibraryError::Kind::InvalidArgument);
            return error.what();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    QTemporaryDir folder_;
    int installed_ = 0;
};

TEST_F(ThreadLibraryTest, TheFolderIsTheProgramsUnlessSet) {
    setNativeLibraryFolder({});
    EXPECT_EQ(nativeLibraryFolder(), QCoreApplication::applicationDirPath());
    setNativeLibraryFolder(folder_.path());
    EXPECT_EQ(ThreadLibrary(QStringLiteral("libx.so")).path(), folder_.filePath(QStringLiteral("libx.so")));
}

TEST_F(ThreadLibraryTest, AFailedOpenKeepsNothingAndTheNextCallTriesAgain) {
    const QString name = QStringLiteral("libnot_yet.so");
    ThreadLibrary library(name);
    LibrarySymbol<AnswerFunction> answer("thread_library_fixture_answer");

    const std::string error = errorOf([&] { answer.resolve(library); });
    EXPECT_NE(error.find(folder_.filePath(name).toStdString()), std::string::npos) << error;
    EXPECT_FALSE(library.isOpen());

    ASSERT_TRUE(QFile::copy(QString::fromUtf8(IW_THREAD_LIBRARY_FIXTURE), folder_.filePath(name)));
    EXPECT_EQ(answer.resolve(library)(), 42);
    EXPECT_TRUE(library.isOpen());
}

TEST_F(ThreadLibraryTest, AMissingSymbolFailsEveryTimeWhileOthersWork) {
    ThreadLibrary library(installFixture());
    LibrarySymbol<AnswerFunction> missing("no_such_export");
    LibrarySymbol<AnswerFunction> answer("thread_library_fixture_answer");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string error = errorOf([&] { missing.resolve(library); });
        EXPECT_NE(error.find("no_such_export"), std::string::npos) << error;
        EXPECT_FALSE(missing.isResolved());
        EXPECT_EQ(answer.resolve(library)(), 42);
    }
}

TEST_F(ThreadLibraryTest, EachThreadOpensForItselfAndRunsTheHookOnce) {
    const QString name = installFixture();
    std::atomic<int> hookRuns = 0;
    auto useTwice = [&] {
        ThreadLibrary library(name, [&](ThreadLibrary&) { ++hookRuns; });
        LibrarySymbol<AnswerFunction> answer("thread_library_fixture_answer");
        EXPECT_EQ(answer.resolve(library)(), 42);
        library.symbol("thread_library_fixture_answer");
    };
    std::thread first(useTwice);
    std::thread second(useTwice);
    first.join();
    second.join();
    EXPECT_EQ(hookRuns, 2);
}

TEST_F(ThreadLibraryTest, AFailingHookFailsTheOpenAndTheNextCallRunsItAgain) {
    int hookRuns = 0;
    ThreadLibrary library(installFixture(), [&](ThreadLibrary& opened) {
        opened.symbol("thread_library_fixture_answer");
        if (++hookRuns == 1) throw NativeLibraryError(NativeLibraryError::Kind::InvalidArgument, QStringLiteral("set-up"));
    });
    EXPECT_EQ(errorOf([&] { library.open(); }), "set-up");
    EXPECT_FALSE(library.isOpen());
    library.open();
    EXPECT_TRUE(library.isOpen());
    EXPECT_EQ(hookRuns, 2);
}

}  // namespace
}  // namespace iw
