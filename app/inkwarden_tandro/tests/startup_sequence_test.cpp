/*
 * Replays the program's start with recording services and checks its order, its log lines and its
 * behaviour on bad arguments and failing services. start() calls the shell's main, which returns
 * while the sequence may still be waiting, then turns the event loop until the closing entry
 * appears in the journal. Delays are driven by a fake clock, so tests about timers advance it by
 * hand, while waits for worker threads use real deadlines. The registry and the stores are shared
 * by the whole process, so TearDown ends the program as the host would.
 */
#include "inkwarden_tandro/main_com.h"
#include "core/app_paths.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"
#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/key_value_store.h"
#include "lib_base/local_paths.h"
#include "lib_base/log_writer.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "method_channels/method_channel.h"
#include "app/my_app.h"
#include "ui/home/home_page.h"
#include "startup_fakes.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

using test::Recorder;

// Both ends are included: steps(5, 6) gives "step 5" and "step 6".
QStringList steps(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list << QStringLiteral("step %1").arg(i);
    return list;
}

class StartupSequenceTest : public ::testing::Test {
protected:
    // The handler answers true at once, so the crash logger holds nothing up; a test that needs
    // another answer sets its own handler over this one.
    void SetUp() override {
        clock.install();
        // The host's crash logger plugin, as the program installs it before start-up.
        crashLogger.setMethodCallHandler([](channels::MethodCall) -> QCoro::Task<QVariant> { co_return true; });
    }
    void TearDown() override {
        crashLogger.setMethodCallHandler({});
        // Delivers what is still posted before endProcess closes the objects those events may be
        // addressed to.
        QCoreApplication::sendPostedEvents();
        // The started program's end, as the host runs it after its loop: every registered entry
        // closes while what it calls still lives (the to-do tab's controller stops its push
        // socket subscription on the process's socket client).
        endProcess();
    }

    // A throwAt left empty matches no fake, so nothing fails. Each call makes a fresh Recorder,
    // but the registry carries over from one start to the next within a test.
    std::shared_ptr<Recorder> start(const QStringList& arguments, const QString& throwAt = {}) {
        auto recorder = std::make_shared<Recorder>();
        recorder->throwAt = throwAt;
        main(arguments, test::recordingServices(recorder));
        finish(*recorder);
        return recorder;
    }

    // Runs the loop until the sequence has ended (the database opens on a worker), and takes
    // the journal's closing entry off.
    static void finish(Recorder& recorder) {
        // The bound is in real time, because the worker does not follow the fake clock.
        QDeadlineTimer deadline(iw::test::kWaitBound);
        // "end" closes a sequence that ran through and "failed" one that was broken off; both stop
        // the wait.
        auto ended = [&] {
            return !recorder.journal.isEmpty() &&
                   (recorder.journal.last() == QStringLiteral("end") || recorder.journal.last() == QStringLiteral("failed"));
        };
        while (!ended() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(ended()) << "the start-up sequence did not end";
        // With the closing entry gone, last() names the last step or service reached. After a
        // timeout the ASSERT above has already left this function and the journal stays whole.
        recorder.journal.removeLast();
    }

    const channels::MethodChannel crashLogger{QStringLiteral("crash_logger")};
    // Real time: the settings store's log upkeep compares file times with the clock's today.
    iw::test::FakeClock clock{std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now())};
};

TEST_F(StartupSequenceTest, RunsEveryStepInOrderWithTheDatabaseBeforeTheSyncFolderService) {
    iw::test::LogTail log;
    auto recorder = start({});

    // A service's place among the numbers tells when it is called: "textCodec.init" must come
    // after step 4 and before step 5. The whole lists are compared, so an additional, missing or
    // repeated call fails as well.
    QStringList expected = steps(1, 4);
    expected << QStringLiteral("textCodec.init") << steps(5, 6) << QStringLiteral("windowManager.init") << steps(7, 8)
             << QStringLiteral("AuthService") << QStringLiteral("SettingsService") << QStringLiteral("AppDatabase")
             << QStringLiteral("SyncDirectoryService") << QStringLiteral("AppMeta")
             << QStringLiteral("assistantCallbacks") << steps(9, 10) << QStringLiteral("KnowledgeCacheManager")
             << steps(11, 12) << QStringLiteral("LinkDeviceStorage") << QStringLiteral("step 13")
             << QStringLiteral("UpgradeService") << QStringLiteral("step 14") << QStringLiteral("noteViewerRegistry")
             << QStringLiteral("step 15") << QStringLiteral("MessageMediator") << steps(16, 17)
             << QStringLiteral("windowManager.setMinimumSize 800x600") << QStringLiteral("step 18")
             << QStringLiteral("windowChannel") << steps(19, 20) << QStringLiteral("runMain")
             << QStringLiteral("fileDropHandler") << steps(21, 23) << QStringLiteral("initRegist")
             << QStringLiteral("step 24");
    EXPECT_EQ(recorder->journal, expected);
    // These two names are registered by the real assistant callbacks, which the recording
    // installer runs after writing its entry.
    EXPECT_TRUE(FileOpenServiceFactory::instance().isRegistered(QStringLiteral("pickSyncDirectory")));
    EXPECT_TRUE(FileOpenServiceFactory::instance().isRegistered(QStringLiteral("changeSyncDir")));
    // A remove without force must be refused. The refusal leaves the entries in place, so the
    // lookup of the sync folder service below still finds one.
    EXPECT_THROW(DependencyRegistry::instance().remove<db::AppDatabase>(), RegistryError) << "registered permanent";
    EXPECT_THROW(DependencyRegistry::instance().remove<SyncDirectoryService>(), RegistryError) << "registered permanent";
    EXPECT_EQ(DependencyRegistry::instance().find<SyncDirectoryService>()->state(), SyncDirectoryState::notConfigured)
        << "a fresh user is asked at the first readiness check, not during start-up";

    const QStringList lines = log.lines();
    const QStringList wanted{QStringLiteral("main phase: begin"), QStringLiteral("main phase: textCodec ready"),
                             QStringLiteral("main phase: windowManager ready"),
                             QStringLiteral("main phase: initServices done"),
                             QStringLiteral("app version: " IW_TEST_VERSION "+" IW_TEST_BUILD_NUMBER),
                             QStringLiteral("main phase: runApp before"), QStringLiteral("main phase: runApp after"),
                             QStringLiteral("----------start main----------"),
                             QStringLiteral("main phase: initRegist done")};
    // Each search begins just after the line found before it, which enforces the order while other
    // lines may stand between. Comparing line ends skips whatever the log puts in front of the
    // text.
    qsizetype at = 0;
    for (const QString& text : wanted) {
        const auto found = std::find_if(lines.begin() + at, lines.end(), [&](const QString& l) { return l.endsWith(text); });
        ASSERT_NE(found, lines.end()) << "missing or out of order: " << text.toStdString() << "\nlog:\n"
                                      << lines.join(QLatin1Char('\n')).toStdString();
        at = found - lines.begin() + 1;
    }
    EXPECT_TRUE(log.matching(QStringLiteral("FAILED")).isEmpty());
}

// The cache index a former run left: one readable entry, then one the manager cannot read, whose
// error in the log shows the step itself made the manager and loaded the index (the test asks
// the manager for its information only afterwards).
TEST_F(StartupSequenceTest, TheKnowledgeCacheStepMakesTheCacheManagerWhichLoadsItsCacheInformation) {
    // Its fields are compared one by one at the end, so each must survive the way through JSON;
    // the time of 1000 ms is a whole second.
    const knowledge_base::CacheFileInfo kept{QStringLiteral("/marks/a.mark"), 12, QDateTime::fromMSecsSinceEpoch(1000),
                                             QStringLiteral("0cc175b9c0f1b6a831c399e269772661")};
    // ordered_json keeps the order of insertion, so "a.mark" stands before "b.mark" in the stored
    // text. The second value is a string where file information is expected, which is what causes
    // the error waited for below.
    const nlohmann::ordered_json index{{"a.mark", kept.toJson()}, {"b.mark", "no file information"}};
    auto cache = iw::test::runTask(KeyValueStore::open(QStringLiteral("cache"), applicationSupportDir(), std::nullopt));
    // The write is waited for before the start, so the index is in place when the cache step looks
    // for it.
    iw::test::runTask(cache->write(QStringLiteral("knowledge_cache_info"), index.dump()).wait());
    const iw::test::LogTail log(QStringLiteral("knowledge"));

    auto recorder = start({});
    // Directly after step 10. A missing name has index -1, which can never equal an index plus
    // one, so absence fails too.
    EXPECT_EQ(recorder->journal.indexOf(QStringLiteral("KnowledgeCacheManager")),
              recorder->journal.indexOf(QStringLiteral("step 10")) + 1);
    // The sequence may end before the index has been loaded, so the log is watched for a while
    // longer.
    QDeadlineTimer deadline(iw::test::kWaitBound);
    while (log.matching(QStringLiteral("KnowledgeCacheManager: 加载缓存信息失败")).isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(log.matching(QStringLiteral("KnowledgeCacheManager: 加载缓存信息失败")).size(), 1) << "the index was not loaded";

    // By now the log has shown that loading took place, so this call reads a manager that already
    // exists. The readable entry must have been kept in spite of the bad one.
    const auto& loaded = knowledge_base::KnowledgeCacheManager::instance().cacheInfo();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].first, QStringLiteral("a.mark"));
    EXPECT_EQ(loaded[0].second.filePath, kept.filePath);
    EXPECT_EQ(loaded[0].second.size, kept.size);
    EXPECT_EQ(loaded[0].second.lastAccess, kept.lastAccess);
    EXPECT_EQ(loaded[0].second.md5, kept.md5);
}

TEST_F(StartupSequenceTest, ACrashLoggerThatNeverAnswersDelaysNothing) {
    // The plugin takes the folder and answers only when the test lets it (the gate goes).
    QVariantMap asked;
    // The future of a started promise stays unfinished until finish() is called, so a handler that
    // awaits it hangs for as long as the test wants.
    QPromise<void> gate;
    gate.start();
    const QFuture<void> opened = gate.future();
    crashLogger.setMethodCallHandler([&asked, opened](channels::MethodCall call) -> QCoro::Task<QVariant> {
        // Stored before the wait, so the test can check the request while the answer is still
        // outstanding.
        asked = call.arguments.toMap();
        co_await opened;
        co_return true;
    });
    auto recorder = start({});
    // start() has returned although the gate is still closed: had the sequence awaited the crash
    // logger, finish() would have run into its deadline.
    EXPECT_EQ(recorder->journal.last(), QStringLiteral("step 24")) << "the sequence ended";
    EXPECT_EQ(asked.value(QStringLiteral("crashLogPath")).toString(), applicationSupportDir() + QStringLiteral("/log"));
    // Now it answers, so the waiting start of the crash logger ends with the test.
    gate.finish();
    QDeadlineTimer deadline(iw::test::kWaitBound);
    while (!asked.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (opened.isFinished()) break;
    }
    // Resuming the handler takes turns of the event loop. It must get to its end here, before
    // TearDown replaces the handler and the test's locals go.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(StartupSequenceTest, TheApplicationFolderIsTheOwnersAloneAndSoAreTheLogAndTheDatabase) {
    start({});
    // Writes out what the log still holds, so the file is there when its mode is read.
    LogWriter::instance().flush();
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        // A file that cannot be examined yields 01000, a value the mask 0777 can never leave, so a
        // missing file fails each comparison and is not mistaken for one with no rights.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 01000;
    };
    EXPECT_EQ(modeOf(applicationSupportDir()), 0700u);
    // The log file's name depends on the time, so the test asks with the same clock the program
    // ran on.
    EXPECT_EQ(modeOf(LogWriter::fileNameFor({}, clock.now())), 0600u) << "the log";
    EXPECT_EQ(modeOf(db::encryptedDatabasePath(util::getUserId())), 0600u) << "the database";
}

TEST_F(StartupSequenceTest, ArgumentsAndFailures) {
    // One row is one complete start. The last journal entry shows how far it came: a failing fake
    // is itself the last entry, while bad window arguments are noticed after step 20 has been
    // noted.
    struct Row {
        const char* scenario;
        QStringList arguments;
        QString throwAt;
        bool failed;
        QString lastJournalEntry;
        std::optional<int> secondaryWindow;
    };
    const QString json = QStringLiteral(R"({"business":"file_open","path":"/n/a.note","page":1})");
    const std::vector<Row> rows{
        {"a file path opens the main window on it", {QStringLiteral("/tmp/a b.note")}, {}, false, "step 24", {}},
        {"a failing store ends the sequence", {}, QStringLiteral("LinkDeviceStorage"), true, "LinkDeviceStorage", {}},
        {"a failing window manager is logged and start-up goes on", {}, QStringLiteral("windowManager.init"), false,
         "step 24", {}},
        {"a secondary window", {QStringLiteral("multi_window"), QStringLiteral("3"), json}, {}, false, "step 24", 3},
        {"a window id that is no number", {QStringLiteral("multi_window"), QStringLiteral("x"), json}, {}, true,
         "step 20", {}},
        {"a secondary window without its JSON", {QStringLiteral("multi_window"), QStringLiteral("3")}, {}, true,
         "step 20", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scenario);
        iw::test::LogTail log;
        // All rows run within one test, without a TearDown between them, so each start meets the
        // permanent entries of the one before and the fakes must replace them.
        auto recorder = start(row.arguments, row.throwAt);
        EXPECT_EQ(recorder->journal.last(), row.lastJournalEntry);

        // Each argument is logged once under its index, as in "main()0 /tmp/a b.note". A row
        // without arguments skips the loop.
        for (int i = 0; i < row.arguments.size(); ++i)
            EXPECT_EQ(log.matching(QStringLiteral("INFO startup_sequence(")).filter(
                          QStringLiteral(") -  main()%1 %2").arg(i).arg(row.arguments[i])).size(), 1);
        // Both messages must appear once for a failed start and not at all otherwise; the failing
        // window manager belongs to the second kind.
        EXPECT_EQ(log.matching(QStringLiteral("main init FAILED before/during startup: ")).size(), row.failed ? 1 : 0);
        const QStringList reported = log.matching(QStringLiteral("runZonedGuarded uncaught error: "));
        EXPECT_EQ(reported.size(), row.failed ? 1 : 0);
        if (row.failed) {
            const QStringList all = log.lines();
            const qsizetype first = all.indexOf(reported.first());
            // Counts the lines between the error and the next log entry. An entry starts with its
            // date, hence with "20", and trace lines do not; when no entry follows, the count runs
            // to the end of the log.
            const qsizetype traceLines = std::find_if(all.begin() + first + 1, all.end(),
                                                      [](const QString& l) { return l.startsWith(QStringLiteral("20")); }) -
                                         (all.begin() + first + 1);
            EXPECT_EQ(traceLines, 8) << "the first 8 lines of the trace";
        }
        // This failure is caught at its own step, so it has a message of its own and the start
        // still reaches step 24.
        if (row.throwAt == QStringLiteral("windowManager.init")) {
            EXPECT_EQ(log.matching(QStringLiteral("main windowManager init failed: fake failure")).size(), 1);
        }

        // Two empty optionals are equal, so this also checks that rows without a window number
        // opened no secondary window.
        EXPECT_EQ(recorder->secondaryWindowId, row.secondaryWindow);
        // Neither a secondary nor a failed start may run the main window, accept dropped files or
        // ask for the first frame; the three checks below share this one condition.
        const bool mainWindow = !row.secondaryWindow && !row.failed;
        EXPECT_EQ(recorder->mainWindowRun, mainWindow);
        EXPECT_EQ(recorder->journal.contains(QStringLiteral("fileDropHandler")), mainWindow);
        EXPECT_EQ(static_cast<bool>(recorder->pendingFrame), mainWindow) << "first-frame check only for the main window";
    }
}

TEST_F(StartupSequenceTest, TheFirstFrameCheckWarnsOnceWhenNoFrameCameWithinFiveSeconds) {
    struct Row {
        const char* scenario;
        std::chrono::milliseconds frameAt;
        int warnings;
    };
    // At 6 s the limit of 5 s has passed before the frame comes, so one warning is due. At 1 s the
    // frame comes in time, and the 10 s that follow must not bring a warning after all.
    for (const Row& row : {Row{"a frame after 6 s", 6s, 1}, Row{"a frame after 1 s", 1s, 0}}) {
        SCOPED_TRACE(row.scenario);
        iw::test::LogTail log;
        auto recorder = start({});
        clock.advance(row.frameAt);
        // An empty std::function would throw when called, so the test stops here if the start
        // asked for no frame.
        ASSERT_TRUE(recorder->pendingFrame);
        recorder->pendingFrame();
        // Goes well beyond the limit after the frame, to show that the check neither fires late
        // nor repeats.
        clock.advance(10s);

        EXPECT_EQ(log.matching(QStringLiteral("main no first frame within 5 s")).size(), row.warnings);
        // The route and the dialog state come from the recording application: "/" for a start
        // without arguments, and never an open dialog. The line is written when the frame comes,
        // late or not.
        const QStringList frame = log.matching(QStringLiteral(" - main first frame route=/ isLogin=false isDialogOpen=false"));
        ASSERT_EQ(frame.size(), 1);
        EXPECT_TRUE(frame.first().contains(QStringLiteral("INFO"))) << "a normal step";
    }
}

TEST_F(StartupSequenceTest, FileTasksRunOneSecondLaterAndTheirErrorsNeverReachTheSequence) {
    iw::test::LogTail log;
    auto recorder = start({}, QStringLiteral("fileAssociations.register"));
    EXPECT_EQ(recorder->journal.last(), QStringLiteral("step 24"));
    EXPECT_FALSE(recorder->journal.contains(QStringLiteral("fileAssociations.register")));
    // The limit is tested from both sides: nothing after 999 ms, and the task with the next
    // millisecond, at 1000 ms in all.
    clock.advance(999ms);
    EXPECT_FALSE(recorder->journal.contains(QStringLiteral("fileAssociations.register")));
    clock.advance(1ms);
    // The fake writes its name before it throws, so the entry proves that the task ran and failed,
    // while the log below must show no failed start.
    EXPECT_TRUE(recorder->journal.contains(QStringLiteral("fileAssociations.register")));
    EXPECT_TRUE(log.matching(QStringLiteral("main init FAILED")).isEmpty());
}

TEST_F(StartupSequenceTest, PagesAreBuiltAfterTheShellRegisteredItsCallbacks) {
    // Looks for the callback at the moment the controller is initialized. found stays false both
    // when that comes too early and when it never comes, so the final check covers both.
    struct ProbingController : Lifecycle {
        void onInit() override { found = FileOpenServiceFactory::instance().isRegistered(QStringLiteral("probe")); }
        bool found = false;
    };
    auto controller = std::make_shared<ProbingController>();
    auto recorder = std::make_shared<Recorder>();
    StartupServices services = test::recordingServices(recorder);
    // This hook belongs to the HomePage class and not to one page, so it must be set before the
    // start and cleared again at the end for the tests that follow.
    HomePage::setControllerRegistration([controller] { DependencyRegistry::instance().put(controller); });
    // The real application is needed here, as the recording one builds no pages.
    services.application = [] { return std::make_unique<MyApp>(); };
    // Here the installer really registers something. runMain comes before this step in the
    // sequence, so the probe is found just when the page is built in a later turn of the event
    // loop.
    services.shellRegistrations = [recorder] {
        return std::make_unique<test::RecordingInstaller>(recorder, QStringLiteral("initRegist"), [] {
            FileOpenServiceFactory::instance().registerCallback(QStringLiteral("probe"), [] {});
        });
    };
    main({}, std::move(services));
    finish(*recorder);
    // Further turns after the sequence's end, so that page building still queued takes place
    // before the check.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(controller->found);
    HomePage::setControllerRegistration({});
    // Takes out the controller that the hook registered, so the registry does not keep this test's
    // local type.
    DependencyRegistry::instance().remove<ProbingController>();
}

}  // namespace
}  // namespace iw::shell
