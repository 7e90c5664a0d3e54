// The folder watcher's rules on a synthetic raw source and the fake clock: one table of raw
// events at times and the changes handed over at times, then the faults of the raw layer.

#include "sync_fixture.h"

#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/utils/sync_paths.h"

#include "lib_base/sync_directory/sync_directory_globals.h"
#include "test_support/log_tail.h"
#include "test_support/synthetic_watch_source.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace iw::file_sync::test {
namespace {

using Raw = dir_watch::RawEvent;
using RawKind = dir_watch::RawEvent::Kind;

// The service and the event filter are singletons, so whatever a test sets on them would reach the
// next one. SetUp installs a synthetic source and a recorder for the changes handed over, and
// TearDown takes both out again.
class WatchServiceTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        for (const QString& name : localRoots()) QDir().mkpath(root + u'/' + name);
        FileWatchEventFilter::instance().clear();
        service().setSourceFactory([this] {
            auto source = std::make_unique<iw::test::SyntheticWatchSource>();
            // The service owns the source; the test keeps only a plain pointer to feed it. The
            // pointer is set anew whenever the factory runs, so use it only while the service is
            // started.
            this->source = source.get();
            return source;
        });
        service().setHandOver([this](const WatchEvent& event) { handed.push_back({elapsedMs(), event}); });
    }
    void TearDown() override {
        // Stopping comes first, while the callbacks are still in place. They capture this fixture,
        // so they must also be removed before it is destroyed.
        runTask(service().stop());
        service().setSourceFactory({});
        service().setHandOver({});
        syncDirectoryMigrating = false;
        FileWatchEventFilter::instance().clear();
        SyncTest::TearDown();
    }

    static DirectoryWatchService& service() { return DirectoryWatchService::instance(); }
    void startAtZero() {
        // Zero is taken just before the start, so all times in the tests count from the latest
        // start, including the first second that the watcher ignores.
        started = clock.now();
        runTask(service().start());
        ASSERT_TRUE(source && source->running());
    }
    qint64 elapsedMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - started).count(); }
    // The time is absolute, counted from the start, and the clock never moves back: for a time
    // already reached, only the posted events are delivered.
    void advanceTo(qint64 ms) {
        const auto target = started + std::chrono::milliseconds(ms);
        if (clock.now() < target) clock.advance(std::chrono::duration_cast<Microseconds>(target - clock.now()));
        QCoreApplication::sendPostedEvents();
    }
    QString disk(const QString& relative) const { return root + u'/' + relative; }
    // A path ending in "/" is a folder.
    void makeFile(const QString& relative) {
        if (relative.endsWith(u'/')) {
            QDir().mkpath(disk(relative));
            return;
        }
        // Opening a file for writing does not create missing folders, so the parent is made first.
        QDir().mkpath(QFileInfo(disk(relative)).path());
        QFile(disk(relative)).open(QIODevice::WriteOnly);
    }

    struct Handed {
        // The time is part of the comparison, so a change handed over too early or too late fails
        // as a wrong one does.
        qint64 atMs;
        WatchEvent event;
        bool operator==(const Handed&) const = default;
    };

    Raw fault(RawKind kind) const { return Raw{kind, root, {}, false, false}; }

    TimePoint started;
    iw::test::SyntheticWatchSource* source = nullptr;
    std::vector<Handed> handed;
};

// A raw event at a time, paths relative to the sync root.
struct Step {
    qint64 atMs;
    RawKind kind;
    QString path;
    QString destination = {};
    bool isDirectory = false;
    // Used for modifies only; for other kinds the test feeds false.
    bool contentChanged = true;
};

TEST_F(WatchServiceTest, RawEventsBecomeCleanChangesOnTime) {
    using W = WatchEvent;
    // The expected times follow from the delays: a lone create or delete goes out 1300 ms after
    // its event, so 1000 gives 2300, and a modify arriving after the create's buffer goes out
    // after 800 ms, so 1600 gives 2400. A move is handed over as soon as it is known, which for a
    // pair is the time of its second half.
    struct Row {
        const char* name;
        // What exists on disk decides some results: a create whose file is missing is dropped, and
        // two spellings of one name are a rename only when just one of them exists.
        QStringList onDisk;
        std::vector<Step> steps;
        std::vector<Handed> expected;
        bool paused = false;
        // Negative means that the service is not stopped early.
        qint64 stopAtMs = -1;
        std::vector<WatchFilterRegistration> announced = {};  // the engine's own writes
    } rows[] = {
        {"the first second is ignored", {"Note/a.txt"}, {{900, RawKind::create, "Note/a.txt"}}, {}},
        {"nothing while the folder migrates", {"Note/a.txt"}, {{1000, RawKind::create, "Note/a.txt"}, {1100, RawKind::delete_, "Note/b.txt"}}, {}, true},
        {"the root itself", {}, {{1000, RawKind::modify, "", {}, true}, {1000, RawKind::create, ""}}, {}},
        {"outside the six roots", {"Other/x", "x.txt"}, {{1000, RawKind::create, "Other/x"}, {1000, RawKind::create, "x.txt"}}, {}},
        {"ignored names", {"Note/.~lock.x#"}, {{1000, RawKind::create, "Note/.~lock.x#"}, {1000, RawKind::modify, "Note/~$doc.docx"}}, {}},
        {"folder modifies", {}, {{1000, RawKind::modify, "Note/F", {}, true}}, {}},
        {"a move from an ignored name is dropped", {"Note/a.txt"}, {{1000, RawKind::move, "Note/.~lock.a#", "Note/a.txt"}}, {}},
        {"a move to an ignored name is a delete", {}, {{1000, RawKind::move, "Note/a.txt", "Note/.~lock.a#"}},
         {{2300, W::remove("Note\\a.txt")}}},
        {"a raw move is handed over at once", {"Note/b.note"}, {{1000, RawKind::move, "Note/a.note", "Note/b.note"}},
         {{1000, W::move("Note\\a.note", "Note\\b.note", false)}}},
        {"delete and create pair into a move", {"Note/b.note"}, {{1000, RawKind::delete_, "Note/a.note"}, {1200, RawKind::create, "Note/b.note"}},
         {{1200, W::move("Note\\a.note", "Note\\b.note", false)}}},
        {"create and delete pair the other way", {"Note/b.note"}, {{1000, RawKind::create, "Note/b.note"}, {1100, RawKind::delete_, "Note/a.note"}},
         {{1100, W::move("Note\\a.note", "Note\\b.note", false)}}},
        {"one buffered delete pairs across folders", {"Note/y"}, {{1000, RawKind::delete_, "Document/x"}, {1100, RawKind::create, "Note/y"}},
         {{1100, W::move("Document\\x", "Note\\y", false)}}},
        {"two deletes in two folders do not pair with a third",
         {"Note/y"},
         {{1000, RawKind::delete_, "Document/x"}, {1010, RawKind::delete_, "EXPORT/z"}, {1100, RawKind::create, "Note/y"}},
         {{2300, W::remove("Document\\x")}, {2310, W::remove("EXPORT\\z")}, {2400, W::create("Note\\y", false)}}},
        {"a folder's delete and a file's create beside it stay two changes", {"Note/f.bin"},
         {{1000, RawKind::delete_, "Note/g", {}, true}, {1100, RawKind::create, "Note/f.bin"}},
         {{2300, W::remove("Note\\g", true)}, {2400, W::create("Note\\f.bin", false)}}},
        {"delete then create of one path is a move to itself", {"Note/a"}, {{1000, RawKind::delete_, "Note/a"}, {1100, RawKind::create, "Note/a"}},
         {{1100, W::move("Note\\a", "Note\\a", false)}}},
        {"a case-only rename points to the spelling on disk", {"Note/Foo.txt"},
         {{1000, RawKind::create, "Note/foo.txt"}, {1100, RawKind::create, "Note/Foo.txt"}},
         {{1100, W::move("Note\\foo.txt", "Note\\Foo.txt", false)}}},
        {"both spellings on disk are two files", {"Note/Foo.txt", "Note/foo.txt"},
         {{1000, RawKind::create, "Note/foo.txt"}, {1100, RawKind::create, "Note/Foo.txt"}},
         {{2300, W::create("Note\\foo.txt", false)}, {2400, W::create("Note\\Foo.txt", false)}}},
        {"modifies inside the create's buffer", {"Note/n"},
         {{1000, RawKind::create, "Note/n"}, {1100, RawKind::modify, "Note/n"}, {1200, RawKind::modify, "Note/n"}},
         {{2300, W::create("Note\\n", false)}}},
        {"a modify after the buffer wins", {"Note/n"}, {{1000, RawKind::create, "Note/n"}, {1600, RawKind::modify, "Note/n", {}, false, false}},
         {{2400, W::modify("Note\\n", false)}}},
        {"a create then a delete leave the delete", {}, {{1000, RawKind::create, "Note/n"}, {1600, RawKind::delete_, "Note/n"}},
         {{2900, W::remove("Note\\n")}}},
        {"a create whose file is gone is dropped", {}, {{1000, RawKind::create, "Note/gone"}}, {}},
        {"the engine's late delete does not pair with a create elsewhere", {"Document/g1/"},
         {{1000, RawKind::create, "Document/g1", {}, true}, {1100, RawKind::delete_, "EXPORT/g6", {}, true}},
         {{2300, W::create("Document\\g1", true)}}, false, -1, {{"EXPORT\\g6", FileWatchEventType::delete_}}},
        {"the engine's create does not pair with a delete elsewhere", {"EXPORT/g6/"},
         {{1000, RawKind::delete_, "Document/g1", {}, true}, {1100, RawKind::create, "EXPORT/g6", {}, true}},
         {{2300, W::remove("Document\\g1", true)}}, false, -1, {{"EXPORT\\g6", FileWatchEventType::create}}},
        {"stop with timers pending", {"Note/n", "Note/m"},
         {{1000, RawKind::create, "Note/n"}, {1100, RawKind::modify, "Note/m"}, {1600, RawKind::delete_, "Document/o"}}, {}, false, 1700},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        handed.clear();
        for (const QString& name : localRoots()) {
            // The folders are emptied for each row, since a file left by an earlier one could turn
            // a dropped create into a reported one.
            QDir(disk(name)).removeRecursively();
            QDir().mkpath(disk(name));
        }
        for (const QString& file : row.onDisk) makeFile(file);
        FileWatchEventFilter::instance().clear();
        startAtZero();
        // Registrations use the relative path with backslashes, while the raw events below carry
        // absolute paths.
        for (const auto& [path, type] : row.announced) FileWatchEventFilter::instance().addFilter(path, type);
        syncDirectoryMigrating = row.paused;
        for (const Step& step : row.steps) {
            // Time moves before the event is fed, so timers due by then fire first. In the row
            // with a create at 1000 and a modify at 1600, this is what ends the create's buffer
            // before the modify arrives.
            advanceTo(step.atMs);
            if (row.stopAtMs >= 0 && step.atMs >= row.stopAtMs) break;
            // The root is passed without a trailing slash, which joining it with an empty name
            // would add.
            const QString path = step.path.isEmpty() ? root : disk(step.path);
            const QString destination = step.destination.isEmpty() ? QString() : disk(step.destination);
            source->feed(Raw{step.kind, path, destination, step.isDirectory, step.kind == RawKind::modify && step.contentChanged});
        }
        if (row.stopAtMs >= 0) {
            advanceTo(row.stopAtMs);
            // At 1700 none of the three changes has been handed over yet, so the empty expectation
            // shows that stopping drops them.
            runTask(service().stop());
        }
        // Well past the latest expected hand-over at 2900, so an extra late change would show up
        // too.
        advanceTo(6000);
        EXPECT_EQ(handed, row.expected);
        // No registration may remain, or it could later swallow a real change at the same path.
        EXPECT_EQ(FileWatchEventFilter::instance().size(), 0u);
        syncDirectoryMigrating = false;
        // For the row that stopped early this is a second stop, which must do no harm.
        runTask(service().stop());
        // A timer still active here would fire into the next row.
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
}

TEST_F(WatchServiceTest, EngineWritesAreFilteredOut) {
    // The file has to exist, since a create without its file would be dropped anyway and the test
    // would pass without the filter.
    makeFile(QStringLiteral("Note/c.note"));
    startAtZero();
    FileWatchEventFilter& filter = FileWatchEventFilter::instance();
    filter.addFilter(QStringLiteral("Note\\c.note"), FileWatchEventType::create);
    filter.addFilter(QStringLiteral("Note\\c.note"), FileWatchEventType::modify);
    // A move is registered under its destination: the event fed below goes from b.note to d.note.
    filter.addFilter(QStringLiteral("Note\\d.note"), FileWatchEventType::move);
    advanceTo(1000);
    source->feed(Raw{RawKind::create, disk("Note/c.note"), {}, false, false});
    source->feed(Raw{RawKind::modify, disk("Note/c.note"), {}, false, true});
    source->feed(Raw{RawKind::move, disk("Note/b.note"), disk("Note/d.note"), false, false});
    // Past the 1300 ms after which an unfiltered create would have been handed over.
    advanceTo(4000);
    EXPECT_TRUE(handed.empty());
}

TEST_F(WatchServiceTest, FaultsOfTheRawLayerRequestRescans) {
    QSignalSpy rescans(&service(), &DirectoryWatchService::rescanRequested);
    iw::test::LogTail log;
    startAtZero();
    source->feed(fault(RawKind::overflow));
    source->feed(fault(RawKind::overflow));
    // Repeated overflows within one run ask for a single rescan. The request also comes at time
    // zero, so the ignored first second does not apply to faults.
    EXPECT_EQ(rescans.count(), 1);
    runTask(service().stop());
    startAtZero();
    source->feed(fault(RawKind::overflow));
    // A new start allows the next overflow to ask again, which also gives the second log line
    // counted below.
    EXPECT_EQ(rescans.count(), 2);
    EXPECT_EQ(log.matching(QStringLiteral("queue overflow")).size(), 2);

    // Too few watches: one warning, then a rescan every 300 s until the next start.
    rescans.clear();
    source->feed(fault(RawKind::watchLimit));
    source->feed(fault(RawKind::watchLimit));
    advanceTo(299'000);
    // The limit itself asks for no rescan at once; the first one comes with the full interval.
    EXPECT_EQ(rescans.count(), 0);
    advanceTo(300'000);
    EXPECT_EQ(rescans.count(), 1);
    advanceTo(600'000);
    EXPECT_EQ(rescans.count(), 2);
    EXPECT_EQ(log.matching(QStringLiteral("fs.inotify.max_user_watches")).size(), 1);
    runTask(service().stop());
    startAtZero();
    // Three intervals pass after the restart without a new fault, and the count stays at 2, so
    // stopping ended the repetition.
    advanceTo(1'000'000);
    EXPECT_EQ(rescans.count(), 2);

    // A lost root ends the watch and drops what was pending: no delete goes out.
    rescans.clear();
    // Leaves the ignored first second behind for certain, so the deletes below are taken in and
    // would go out if the root were not lost.
    advanceTo(1'001'000);
    handed.clear();
    source->feed(Raw{RawKind::delete_, disk("Note/a.note"), {}, false, false});
    source->feed(Raw{RawKind::delete_, disk("Note"), {}, false, false});
    // The loss arrives while both deletes are still pending. If they went out, a vanished root
    // would look like the removal of everything in it.
    source->feed(fault(RawKind::rootLost));
    // Work queued by the fault runs now, before the clock reaches the time at which the deletes
    // would be due.
    QCoreApplication::sendPostedEvents();
    advanceTo(1'010'000);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(rescans.count(), 1);
    // The watch ended by itself here: the test has not called stop since the last start.
    EXPECT_EQ(service().watchRoot(), std::nullopt);
    EXPECT_EQ(log.matching(QStringLiteral("root lost")).size(), 1);
}

}  // namespace
}  // namespace iw::file_sync::test
