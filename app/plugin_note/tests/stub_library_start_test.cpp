// The start of a window's note data source against a stand-in library that logs its start-up
// and upgrade calls with the calling thread.

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/data/registered_sources.h>
#include <plugin_note/domain/repositories.h>
#include <plugin_note/domain/caches/note_page_cache.h>
#include <plugin_note/domain/usecases/upgrade_note_usecases.h>
#include <plugin_note/injection.h>

#include "thread_gates.h"

#include <core/app_paths.h>
#include <native_library/thread_library.h>
#include <note_ffi/note_ffi.h>
#include <test_support/run_task.h>
#include <test_support/wait_until.h>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace iw::note {
namespace {

using namespace test_threads;

const QString kStubFolder = QStringLiteral(IW_NOTECORE_STUB_DIR);

struct LoggedCall {
    QString name;
    qulonglong thread;
};

// The stand-in's log, read from the copy the library thread loaded.
std::vector<LoggedCall> stubLog() {
    void* handle =
        dlopen(QFile::encodeName(kStubFolder + QStringLiteral("/libnotecore.so")).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return {};
    const auto size = reinterpret_cast<int (*)()>(dlsym(handle, "stub_logSize"));
    const auto entry = reinterpret_cast<std::size_t (*)(int, char*, int)>(dlsym(handle, "stub_logEntry"));
    std::vector<LoggedCall> log;
    for (int i = 0; i < size(); ++i) {
        char name[64];
        const std::size_t thread = entry(i, name, sizeof name);
        log.push_back({QString::fromLatin1(name), thread});
    }
    dlclose(handle);
    return log;
}

QStringList namesOf(const std::vector<LoggedCall>& log) {
    QStringList names;
    for (const LoggedCall& call : log) names.append(call.name);
    return names;
}

qulonglong libraryThreadId() {
    return test::runTask(IsolateInstance::instance().invokeMethod(threadIdOp(), {})).toULongLong();
}

class StubLibraryStartTest : public ::testing::Test {
protected:
    void SetUp() override { setNativeLibraryFolder(kStubFolder); }
    void TearDown() override {
        IsolateInstance::reset();
        Global::reset();
        setNativeLibraryFolder({});
    }

    LibraryNoteDataSource::Options countingStarts() {
        return {.workerSeams = {.beforeHandshake = [starts = starts] { ++*starts; }, .endsBeforeHandshake = {}, .beforeCall = {}},
                .recognition = {},
                .beforeLibraryCall =
                    [this](const QString& operation) {
                        if (operation == QLatin1String("createInkWardenNote"))
                            logFolderBeforeContext = QFileInfo(applicationSupportDir() + "/log").isDir();
                    }};
    }

    std::shared_ptr<std::atomic<int>> starts = std::make_shared<std::atomic<int>>(0);
    bool logFolderBeforeContext = false;
};

TEST_F(StubLibraryStartTest, TheContextIsMadeOnTheLibraryThreadAfterTheHostTableWorkersAndLogFolder) {
    const auto source = LibraryNoteDataSource::create(countingStarts());
    // Sent before the start has made the context, a call that needs it fails.
    EXPECT_EQ(failureOf(IsolateInstance::instance().invokeMethod(
                  operationOf<&note_ffi::stopFileUpdate>(QStringLiteral("stopFileUpdate")), {})),
              "The note context of this thread has not been created");
    test::runTask(source->started());

    const std::vector<LoggedCall> log = stubLog();
    EXPECT_EQ(namesOf(log), (QStringList{"InitHostApiDL", "createInkWardenNote", "initNoteProcess(3)",
                                         "changeDirtyFlag(true)", "setLinkCallback"}));
    const qulonglong library = libraryThreadId();
    EXPECT_NE(library, currentThreadId());
    for (const LoggedCall& call : log) EXPECT_EQ(call.thread, library) << call.name.toStdString();
    EXPECT_TRUE(logFolderBeforeContext);
    EXPECT_TRUE(test::waitUntil([this] { return *starts == 3; }));
}

TEST_F(StubLibraryStartTest, CancellingAnUpgradeStopsThisWindowsContextOnTheLibraryThread) {
    const auto source = LibraryNoteDataSource::create();
    test::runTask(source->started());
    VerifyUpgradeNoteUseCase useCase(std::make_shared<NoteRepositoryImpl>(source));
    useCase.cancel();
    ASSERT_TRUE(test::waitUntil([] { return namesOf(stubLog()).contains("stopFileUpdate(7)"); }));
    for (const LoggedCall& call : stubLog()) {
        if (call.name == QLatin1String("stopFileUpdate(7)")) {
            EXPECT_EQ(call.thread, libraryThreadId());
        }
    }
}

TEST_F(StubLibraryStartTest, TwoLookupsOfTheRepositoryStartOneDataSource) {
    injection::Factories factories = injection::standardFactories();
    factories.noteDataSource = [this] { return std::shared_ptr<NoteDataSource>(LibraryNoteDataSource::create(countingStarts())); };
    factories.pdfEngine = [] { return static_cast<MuPdfInst*>(nullptr); };
    test::runTask(injection::init(factories));
    const auto first = injection::locator().find<NoteRepository>();
    EXPECT_EQ(injection::locator().find<NoteRepository>(), first);
    const auto source = std::dynamic_pointer_cast<LibraryNoteDataSource>(injection::locator().find<NoteDataSource>());
    ASSERT_NE(source, nullptr);
    test::runTask(source->started());
    EXPECT_TRUE(test::waitUntil([this] { return *starts == 3; }));
    EXPECT_EQ(namesOf(stubLog()).count("createInkWardenNote"), 1);
    injection::locator().remove<NoteRepository>();
    injection::locator().remove<NoteDataSource>();
    injection::locator().remove<PdfDataSource>();
    DependencyRegistry::instance().remove<NotePageCache>();
}

}  // namespace
}  // namespace iw::note
