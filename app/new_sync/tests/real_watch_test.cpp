// The folder watcher over real inotify with the change intake and the app database: tiny trees
// in the test's own folders, bounded real waits for the raw events, then the fake clock for the
// watcher's windows.

#include "store_fixture.h"

#include "new_sync/file_manager/file_manager.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/monitor/file_change_manager.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/utils/sync_paths.h"

#include "dir_watch/inotify_watcher.h"
#include "lib_base/guarded_context.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;
using iw::test::waitUntil;
using RawKind = dir_watch::RawEvent::Kind;

// The inotify watcher, with every raw event it delivers also kept for the test.
class RecordingSource final : public dir_watch::RawWatchSource {
public:
    // The vector stays the caller's and has to outlive the watch, since events are appended
    // through this pointer.
    explicit RecordingSource(std::vector<dir_watch::RawEvent>* seen) : seen_(seen) {}
    void start(const QString& root, Handlers handlers) override {
        Handlers recording = handlers;
        // Only onEvent is replaced; the other handlers go through as given. The event is stored
        // before it is forwarded, so whatever the service hands over in response already has its
        // raw event in the list.
        recording.onEvent = [seen = seen_, forward = handlers.onEvent](const dir_watch::RawEvent& event) {
            seen->push_back(event);
            forward(event);
        };
        inner_.start(root, std::move(recording));
    }
    void stop() override { inner_.stop(); }

private:
    dir_watch::InotifyWatcher inner_;
    std::vector<dir_watch::RawEvent>* seen_;
};

// Follows an event through three counts: raw holds what inotify delivered, handed what the service
// passed on, and taken how many of those the change intake has finished. Raw events arrive in real
// time while the service's windows run on the fake clock, so a test first waits for the raw event
// and only then advances the clock.
class RealWatchTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The local roots exist before any watch starts, so making them is not reported as a
        // user's change.
        for (const QString& name : localRoots()) QDir().mkpath(root + u'/' + name);
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        FileWatchEventFilter::instance().clear();
        service().setSourceFactory([this] { return std::make_unique<RecordingSource>(&raw); });
        service().setHandOver([this](const WatchEvent& event) {
            handed.push_back(event);
            // The intake runs detached because the hand-over callback can't wait for it; taken is
            // what tells when it is done.
            startDetached(intake(event));
        });
    }
    void TearDown() override {
        // The watch stops first so that no new event comes in. The service is a singleton that
        // outlives the fixture, so both callbacks holding this are cleared, and the detached
        // intakes are waited for because they still write to taken.
        runTask(service().stop());
        service().setSourceFactory({});
        service().setHandOver({});
        EXPECT_TRUE(waitUntil([this] { return taken == handed.size(); }));
        FileWatchEventFilter::instance().clear();
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash")).removeRecursively();
        StoreTest::TearDown();
    }
    // The event is taken by value: the coroutine may resume after the reference given to the
    // hand-over callback is gone. An intake that throws doesn't raise taken, so the waits on it
    // then fail.
    QCoro::Task<> intake(WatchEvent event) {
        co_await FileChangeManager::instance().addFileChangeEvent(event);
        ++taken;
    }

    static DirectoryWatchService& service() { return DirectoryWatchService::instance(); }
    // Starts the watch and lets its first second pass.
    void startWatching() {
        runTask(service().start());
        ASSERT_TRUE(service().watchRoot());
        ASSERT_TRUE(waitUntil([] { return DirectoryWatchService::instance().watchesReady(); }));
        // One millisecond past the full second, so a limit of exactly 1000 ms is over as well.
        clock.advance(std::chrono::milliseconds(1001));
    }
    // Searches every raw event since the test began, so one that came before the call counts too.
    // An empty relative path means the sync root itself, and a move is looked up by its old path.
    bool rawSeen(RawKind kind, const QString& relative) {
        const QString path = relative.isEmpty() ? root : disk(relative);
        return waitUntil([&] {
            return std::any_of(raw.begin(), raw.end(), [&](const dir_watch::RawEvent& e) { return e.kind == kind && e.path == path; });
        }, std::chrono::seconds(5));
    }
    // Waits (real time, bounded) until the raw layer has said all it has to say.
    void quiet() {
        std::size_t count = raw.size();
        // Each new raw event restarts the 150 ms. With one event 100 ms after the call, the wait
        // ends about 250 ms after it.
        QDeadlineTimer still(std::chrono::milliseconds(150));
        ASSERT_TRUE(waitUntil([&] {
            if (raw.size() != count) {
                count = raw.size();
                still.setRemainingTime(std::chrono::milliseconds(150));
            }
            return still.hasExpired();
        }));
    }
    // Lets every window of the watcher pass and every hand-over reach the records.
    void settle() {
        // The raw events have to be in before the fake clock moves, or their windows would open
        // only after the steps below.
        quiet();
        // Two seconds pass in four steps, with posted events delivered after each, so work posted
        // by one step runs before the next step moves the clock.
        for (int i = 0; i < 4; ++i) {
            clock.advance(std::chrono::milliseconds(500));
            QCoreApplication::sendPostedEvents();
        }
        ASSERT_TRUE(waitUntil([this] { return taken == handed.size(); }));
        // A second stretch of two seconds covers windows that opened during the first; its
        // hand-overs are waited for in turn.
        clock.advance(std::chrono::milliseconds(2000));
        ASSERT_TRUE(waitUntil([this] { return taken == handed.size(); }));
    }
    QString disk(const QString& relative) const { return root + u'/' + relative; }
    // Makes missing parent folders and appends, so writing to an existing file changes it without
    // emptying it: keep.pdf goes from "x" to "xmore". The file is closed on return.
    void write(const QString& relative, const QByteArray& bytes = "x") {
        QDir().mkpath(QFileInfo(disk(relative)).path());
        QFile file(disk(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
    }
    // Takes full disk paths, unlike write, and renames with a single call, without a copy and
    // delete to fall back on.
    static void rename(const QString& from, const QString& to) {
        ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    }

    // Never cleared during a test; the recording source appends to it through a pointer.
    std::vector<dir_watch::RawEvent> raw;
    std::vector<WatchEvent> handed;
    std::size_t taken = 0;
};

TEST_F(RealWatchTest, ARenameIsOneMoveThatKeepsTheServerId) {
    write(QStringLiteral("Note/a.note"));
    // Records name paths relative to the root with backslashes, while disk() takes forward
    // slashes.
    insert({.path = QStringLiteral("Note\\a.note"), .serverId = QStringLiteral("s1")});
    startWatching();
    rename(disk("Note/a.note"), disk("Note/b.note"));
    ASSERT_TRUE(rawSeen(RawKind::move, QStringLiteral("Note/a.note")));
    // Delivers what the raw event posted without touching the fake clock.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(handed.size(), 1u);  // at once, before any window passed
    EXPECT_EQ(handed[0], WatchEvent::move(QStringLiteral("Note\\a.note"), QStringLiteral("Note\\b.note"), false));
    settle();
    // Still one after all windows passed: no late delete or create follows the move.
    EXPECT_EQ(handed.size(), 1u);
    const std::optional<SyncRecord> moved = byPath(QStringLiteral("Note\\b.note"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->serverId, QStringLiteral("s1"));
}

TEST_F(RealWatchTest, TheEnginesOwnCopyAndDeleteAreNotHandedOver) {
    write(QStringLiteral("Note/a.note"));
    write(QStringLiteral("Note/A/B/x"));
    write(QStringLiteral("Note/A/y"));
    startWatching();
    // The flag is true for the files here and false for the folder deleted below; in WatchEvent it
    // is true for a folder.
    ASSERT_TRUE(runTask(copy(createFromPath(disk("Note/a.note"), true), createFromPath(disk("Note/c.note"), true))));
    // The raw layer did see the copy, so the empty list below shows that the event was held back
    // and not that nothing arrived.
    ASSERT_TRUE(rawSeen(RawKind::modify, QStringLiteral("Note/c.note")));
    settle();
    EXPECT_TRUE(handed.empty());

    const DeletedPaths deleted = std::make_shared<QStringList>();
    runTask(delete_(createFromPath(disk("Note/A"), false), deleted));
    // Children come before their folder, so each folder is empty by the time it goes.
    EXPECT_EQ(*deleted, (QStringList{"Note\\A\\B\\x", "Note\\A\\B", "Note\\A\\y", "Note\\A"}));
    ASSERT_TRUE(rawSeen(RawKind::delete_, QStringLiteral("Note/A")));
    settle();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(handed.empty()) << handed.front().toString().toStdString();

    // The trash got each entry one by one, under its old path.
    QStringList trashed;
    const QString info = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/info");
    for (QDirIterator it(info, {QStringLiteral("*.trashinfo")}); it.hasNext();) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        // The Path line holds the original place percent-encoded; mid(5) drops the five characters
        // of "Path=".
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("Path=")) trashed << QUrl::fromPercentEncoding(line.mid(5));
    }
    // The directory iterator promises no order, so the paths are sorted before comparing.
    trashed.sort();
    EXPECT_EQ(trashed, (QStringList{disk("Note/A"), disk("Note/A/B"), disk("Note/A/B/x"), disk("Note/A/y")}));
}

TEST_F(RealWatchTest, ACopiedFolderIsReportedWithItsContent) {
    QTemporaryDir outside;
    const QString source = outside.path() + QStringLiteral("/F");
    // The .~lock.x# file is there to be left out: it is missing from the expected content, and no
    // event may name it.
    for (const char* name : {"F/a.txt", "F/b.txt", "F/Sub/c.txt", "F/.~lock.x#"}) {
        const QString path = outside.path() + u'/' + QString::fromUtf8(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile(path).open(QIODevice::WriteOnly);
    }
    startWatching();
    // Note exists already, so cp puts the folder inside it as Note/F.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), source, disk("Note")}), 0);
    ASSERT_TRUE(rawSeen(RawKind::create, QStringLiteral("Note/F")));
    settle();
    // Capitals sort before small letters, so Sub and its file come ahead of a.txt. Only the first
    // entry is a folder, which is why the comparison below passes j == 0 as the folder flag.
    const QStringList contents{"Note\\F\\Sub", "Note\\F\\Sub\\c.txt", "Note\\F\\a.txt", "Note\\F\\b.txt"};
    // The folder's create, then its scan: the content in one run, in path order. What the raw
    // layer saw of the content (its watch races with cp's first entries) comes as creates or
    // modifies around them.
    const auto contentRun = [&]() -> std::optional<std::size_t> {
        const std::size_t runLength = static_cast<std::size_t>(contents.size());
        // Tries each start that leaves room for the four entries: with six events handed over, 0,
        // 1 and 2. Adding on the left avoids the unsigned wrap a subtraction would give for a
        // shorter list.
        for (std::size_t i = 0; i + runLength <= handed.size(); ++i) {
            bool matches = true;
            for (std::size_t j = 0; j < runLength && matches; ++j)
                matches = handed[i + j] == WatchEvent::create(contents[static_cast<qsizetype>(j)], j == 0);
            if (matches) return i;
        }
        return std::nullopt;
    };
    // The scan lists the folder on the disk worker: its run may come after the windows passed.
    std::optional<std::size_t> run;
    // The assignment keeps the position found, so the order check below uses the run that ended
    // the wait.
    ASSERT_TRUE(waitUntil([&] { return (run = contentRun()).has_value(); }));
    const auto folder = std::find(handed.begin(), handed.end(), WatchEvent::create(QStringLiteral("Note\\F"), true));
    ASSERT_NE(folder, handed.end());
    EXPECT_LT(static_cast<std::size_t>(folder - handed.begin()), *run);
    for (const WatchEvent& event : handed) {
        EXPECT_TRUE(event.kind == WatchEvent::Kind::create || event.kind == WatchEvent::Kind::modify) << event.toString().toStdString();
        EXPECT_TRUE(event.path.startsWith(QStringLiteral("Note\\F"))) << event.path.toStdString();
        EXPECT_FALSE(event.path.contains(QStringLiteral("lock"))) << event.path.toStdString();
    }
}

TEST_F(RealWatchTest, ALostRootIsNoDeletion) {
    write(QStringLiteral("Note/a.note"));
    insert({.path = QStringLiteral("Note\\a.note"), .serverId = QStringLiteral("s1")});
    insert({.path = QStringLiteral("Note"), .isFile = false});
    const SyncRecords before = all();
    QSignalSpy rescans(&service(), &DirectoryWatchService::rescanRequested);
    iw::test::LogTail log;
    startWatching();
    // The content is deleted before the root itself, so the watcher may see a.note go before it
    // learns that the root is lost. Not even that deletion may be handed over.
    ASSERT_TRUE(QDir(root).removeRecursively());
    ASSERT_TRUE(rawSeen(RawKind::rootLost, QString()));
    settle();
    EXPECT_TRUE(handed.empty());
    // The loss leads to one request for a rescan in place of deletions, and the records stay as
    // they were.
    EXPECT_EQ(rescans.count(), 1);
    EXPECT_EQ(log.matching(QStringLiteral("root lost")).size(), 1);
    EXPECT_EQ(all(), before);
}

TEST_F(RealWatchTest, AScriptOfUserActionsEndsInTheExpectedRecords) {
    write(QStringLiteral("Note/old.txt"));
    write(QStringLiteral("Document/keep.pdf"));
    insert({.path = QStringLiteral("Note\\old.txt"), .serverId = QStringLiteral("s1"), .eventType = FileEventType::noChange});
    insert({.path = QStringLiteral("Document\\keep.pdf"), .serverId = QStringLiteral("s2"), .eventType = FileEventType::noChange});
    startWatching();

    ASSERT_TRUE(QDir().mkpath(disk("Note/Work")));
    // The files are written only once the new folder's own event is in. Each action is then
    // settled before the next, so that changes don't merge in one window.
    ASSERT_TRUE(rawSeen(RawKind::create, QStringLiteral("Note/Work")));
    write(QStringLiteral("Note/Work/a.txt"));
    write(QStringLiteral("Note/Work/b.txt"));
    ASSERT_TRUE(rawSeen(RawKind::modify, QStringLiteral("Note/Work/b.txt")));
    settle();
    rename(disk("Note/old.txt"), disk("Note/renamed.txt"));
    ASSERT_TRUE(rawSeen(RawKind::move, QStringLiteral("Note/old.txt")));
    settle();
    write(QStringLiteral("Document/keep.pdf"), "more");
    ASSERT_TRUE(rawSeen(RawKind::modify, QStringLiteral("Document/keep.pdf")));
    settle();
    // This move goes from one local root to another, and the file has no server id yet; it ends as
    // a plain create at the new path.
    rename(disk("Note/Work/b.txt"), disk("Document/b.txt"));
    ASSERT_TRUE(rawSeen(RawKind::move, QStringLiteral("Note/Work/b.txt")));
    settle();
    ASSERT_TRUE(QFile::remove(disk("Note/Work/a.txt")));
    ASSERT_TRUE(rawSeen(RawKind::delete_, QStringLiteral("Note/Work/a.txt")));
    settle();

    struct Expected {
        QString path;  // the delete path for a record without a path
        bool live;
        std::optional<FileEventType> type;
        std::optional<QString> serverId;
        bool operator==(const Expected&) const = default;
    };
    std::vector<Expected> records;
    // A deleted record has no path, only a delete path. The path stands in for both here, and live
    // keeps which one it was.
    for (const SyncRecord& record : all())
        records.push_back({record.path.value_or(record.deletePath.value_or(QString())), record.path.has_value(), record.eventType, record.serverId});
    std::sort(records.begin(), records.end(), [](const Expected& a, const Expected& b) { return a.path < b.path; });
    // old.txt keeps s1 and noChange under its new name, since a rename alone is no change of
    // content. a.txt was created and deleted without ever getting a server id, yet its record
    // stays as a delete.
    const std::vector<Expected> expected{
        {"Document\\b.txt", true, FileEventType::create, std::nullopt},
        {"Document\\keep.pdf", true, FileEventType::modify, QStringLiteral("s2")},
        {"Note\\Work", true, FileEventType::create, std::nullopt},
        {"Note\\Work\\a.txt", false, FileEventType::delete_, std::nullopt},
        {"Note\\renamed.txt", true, FileEventType::noChange, QStringLiteral("s1")},
    };
    EXPECT_EQ(records.size(), expected.size());
    // Stops at the shorter list, so a wrong count is reported above and the rows both lists have
    // are still compared without reading past the end.
    for (std::size_t i = 0; i < std::min(records.size(), expected.size()); ++i) {
        EXPECT_EQ(records[i].path, expected[i].path) << i;
        EXPECT_EQ(records[i].live, expected[i].live) << records[i].path.toStdString();
        EXPECT_EQ(records[i].type, expected[i].type) << records[i].path.toStdString();
        EXPECT_EQ(records[i].serverId, expected[i].serverId) << records[i].path.toStdString();
    }
}

}  // namespace
}  // namespace iw::file_sync::test
