#pragma once
// A note window's data layer over the real library for the open, page and cover tests: the
// page cache in the application registry, the library's data source wrapped so a test can
// count calls and replace answers, and notes written by the fixture builder.

#include <plugin_note/common/global.h>
#include <plugin_note/common/isolate_utils.h>
#include <plugin_note/data/note_data_source.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/domain/caches/note_page_cache.h>

#include "wrapped_note_data_source.h"

#include <plugin_note/domain/usecases/get_layer_images_usecase.h>

#include <core/clock.h>
#include <core/iw_error.h>
#include <lib_base/dependency_registry.h>
#include <test_support/fake_clock.h>
#include <native_library/thread_library.h>
#include <note_fixture/temp_folder.h>
#include <test_support/run_task.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace iw::note::test_open {

class NoteOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        cache = DependencyRegistry::instance().put(std::make_shared<NotePageCache>());
        library = LibraryNoteDataSource::create({.workerSeams = {},
                                                 .recognition = {},
                                                 .beforeLibraryCall = [this](const QString& operation) {
                                                     ++libraryCalls[operation];
                                                     if (failMd5 && operation == QLatin1String("getPageStyleMD5"))
                                                         throw IwError(QStringLiteral("md5 unreadable"));
                                                     if (libraryCallHook) libraryCallHook(operation);
                                                 }});
        source = std::make_shared<fakes::WrappedNoteDataSource>(library);
        repository = std::make_shared<NoteRepositoryImpl>(source);
        test::runTask(library->started());
    }
    void TearDown() override {
        drain();
        DependencyRegistry::instance().remove<NotePageCache>();
        repository.reset();
        source.reset();
        library.reset();
        IsolateInstance::reset();
        Global::reset();
        setNativeLibraryFolder({});
        setClock(nullptr);
    }
    // Runs what the queue holds to its end.
    void runQueue() {
        const QDeadlineTimer bound(std::chrono::seconds(30));
        for (int idleTurns = 0; idleTurns < 3 && !bound.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const bool busy = cache->taskQueue.isRunning() || cache->taskQueue.size() > 0;
            idleTurns = busy ? 0 : idleTurns + 1;
        }
    }
    // Lets the planned preloads start, then runs them to their end. A test that put the system
    // clock back waits out their delay in real time (twice over, for a timer that fires late): a
    // preload still waiting when the test ends would never run, and its frame would leak.
    void drain() {
        runQueue();
        const std::chrono::milliseconds delay(GetLayerImagesUseCase::preloadDelayMs);
        if (&iw::clock() == &clock) {
            clock.advance(delay);
        } else {
            const QDeadlineTimer passed(2 * delay);
            while (!passed.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        runQueue();
    }
    QString path(const std::string& name) const { return QString::fromStdString(folder.file(name)); }

    test::FakeClock clock;
    test::TempFolder folder;
    std::shared_ptr<NotePageCache> cache;
    std::shared_ptr<LibraryNoteDataSource> library;
    std::shared_ptr<fakes::WrappedNoteDataSource> source;
    std::shared_ptr<NoteRepositoryImpl> repository;
    QMap<QString, int> libraryCalls;
    bool failMd5 = false;  // the library's style MD5 calls fail
    // Runs before each library call with its name; what it throws fails that call.
    std::function<void(const QString& operation)> libraryCallHook;
};

}  // namespace iw::note::test_open
