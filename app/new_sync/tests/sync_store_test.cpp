// The store's decisions: revival of deleted records, local changes, prepared writes.

#include "store_fixture.h"

#include "new_sync/db/file_sync_updater.h"
#include "new_sync/db/time_util.h"
#include "new_sync/utils/sync_paths.h"
#include "sync_tree/sync_tree.h"

#include <atomic>
#include <stdexcept>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;

using SyncStoreTest = StoreTest;

// A deleted record has no path and keeps its old one in deletePath. Recording a create for that
// path again has to reuse one such record and drop the others. The table fixes the choice: a
// record without a server id wins over a synced one, and among synced ones the last inserted wins,
// so s1, s2, s3 revive s3 at index 2.
TEST_F(SyncStoreTest, DeletedRecordsComeBackUnderTheirPath) {
    const QString p = QStringLiteral("Note\\a.pdf");
    struct Case {
        const char* name;
        std::vector<std::optional<QString>> deletedServerIds;  // in insert order
        int revived;                                           // index of the record that comes back
    } cases[] = {
        {"one synced record", {QStringLiteral("s1")}, 0},
        {"the unsynced of two", {QStringLiteral("s1"), std::nullopt}, 1},
        {"the last of three synced", {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}, 2},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty table. Rows left by the case before would sit at the
        // same path and also break the single-row count below.
        for (const SyncRecord& record : all()) runTask(dao().deleteById(record.id));
        std::vector<SyncRecord> deleted;
        for (const auto& serverId : c.deletedServerIds) deleted.push_back(insert({.path = std::nullopt, .serverId = serverId, .deletePath = p}));
        // For a revival the answer is the row as it stands after the write, with its path back and
        // deletePath cleared.
        const SyncRecord answer = runTask(store().updateOrInsert(p, FileEventType::create, true));
        EXPECT_EQ(answer.id, deleted[static_cast<std::size_t>(c.revived)].id) << c.name;
        EXPECT_EQ(answer.path, p) << c.name;
        EXPECT_EQ(answer.deletePath, std::nullopt) << c.name;
        // Revival keeps the record's own server id, which for the second case means it stays null
        // instead of taking s1 from the record that was dropped.
        EXPECT_EQ(answer.serverId, c.deletedServerIds[static_cast<std::size_t>(c.revived)]) << c.name;
        const SyncRecords rows = all();
        // The count shows that the deleted records that were not chosen are gone. It is an
        // assertion because rows[0] is read next.
        ASSERT_EQ(rows.size(), 1u) << c.name;
        EXPECT_EQ(rows[0].id, answer.id) << c.name;
    }

    // The path's live record has a server id: the deleted ones are pruned to one and stay deleted.
    for (const SyncRecord& record : all()) runTask(dao().deleteById(record.id));
    insert({.path = p, .serverId = QStringLiteral("live")});
    insert({.path = std::nullopt, .serverId = QStringLiteral("s1"), .deletePath = p});
    const SyncRecord last = insert({.path = std::nullopt, .serverId = QStringLiteral("s2"), .deletePath = p});
    // getDeleted prunes as it reads: of the three rows, s1 is removed and the last inserted
    // deleted record, s2, is answered.
    const std::optional<SyncRecord> kept = runTask(store().getDeleted(p));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, last.id);
    EXPECT_EQ(kept->path, std::nullopt);
    // The two rows left are the live one and s2.
    EXPECT_EQ(all().size(), 2u);
    // A path with no deleted record answers null.
    EXPECT_EQ(runTask(store().getDeleted(QStringLiteral("Note\\none"))), std::nullopt);
}

// The watcher's intake and a full sync's scan record one new file at once: both read no row, both
// insert, and the second insert meets the first's row, which it then updates.
TEST_F(SyncStoreTest, TwoWritersRecordingOneNewPathShareItsRow) {
    const QString p = QStringLiteral("Note\\away.note");
    // The lambda is a coroutine and reaches its captures through the closure object, so the
    // closure is a named local that lives until runTask returns.
    auto recordTwice = [&]() -> QCoro::Task<std::pair<SyncRecord, SyncRecord>> {
        // Both tasks are created before either is awaited. A QCoro task starts running when it is
        // called, so the second call can begin while the first is still waiting on the database;
        // awaiting the first at once would turn this into two writes in sequence.
        QCoro::Task<SyncRecord> intake = store().updateOrInsert(p, FileEventType::create, true);
        QCoro::Task<SyncRecord> scan = store().updateOrInsert(p, FileEventType::modify, true);
        const SyncRecord first = co_await std::move(intake);
        const SyncRecord second = co_await std::move(scan);
        co_return std::pair{first, second};
    };
    const auto [first, second] = runTask(recordTwice());
    EXPECT_EQ(first.id, second.id);
    const SyncRecords rows = all();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, p);
    // The scan's kind is the one stored, because its write came second and updated the row that
    // the intake had inserted.
    EXPECT_EQ(rows[0].eventType, FileEventType::modify);
}

// For an existing live record the answer is the row from before the update, so a caller can
// compare old values with new ones. The stored row has to be read separately to see the change.
TEST_F(SyncStoreTest, ModifyAnswersTheRecordAsItWas) {
    const SyncRecord before = insert({.path = QStringLiteral("Note\\a.pdf"), .eventType = FileEventType::noChange});
    // Moving the clock keeps an event time taken at the update apart from one taken at the insert.
    clock.advance(std::chrono::hours(1));
    // The path goes in absolute and with forward slashes, yet it must reach the row keyed by the
    // relative form with backslashes.
    const SyncRecord answer = runTask(store().updateOrInsert(root + "/Note/a.pdf", FileEventType::modify, true));
    EXPECT_EQ(answer, before);
    const SyncRecord stored = *byPath(QStringLiteral("Note\\a.pdf"));
    EXPECT_EQ(stored.eventType, FileEventType::modify);
    EXPECT_EQ(stored.eventTime.toSecsSinceEpoch(), time_util::utcTime().toSecsSinceEpoch());
}

// A prepared companion can carry both a path and an id that point to different rows. These cases
// fix the order: a live row at the path comes first, and the id counts only when the path has
// none.
TEST_F(SyncStoreTest, PreparedWritesLandOnTheRecordOfTheirPath) {
    const SyncRecord other = insert({.path = QStringLiteral("Note\\b.pdf"), .serverId = QStringLiteral("old")});
    const SyncRecord elsewhere = insert({.path = QStringLiteral("Note\\c.pdf"), .serverId = QStringLiteral("c")});
    const SyncRecord deletion = insert({.path = std::nullopt, .serverId = QStringLiteral("d"), .deletePath = QStringLiteral("Note\\d.pdf")});

    // Another record at the companion's path takes its values; the companion's id is not used.
    SyncCompanion onto = FileDBStore::createEntity(QStringLiteral("Note\\b.pdf"), FileEventType::cloud, true);
    // The id names the row of c.pdf while the path names b.pdf, so the two disagree on purpose.
    onto.id = elsewhere.id;
    onto.serverId = std::optional<QString>(QStringLiteral("new"));
    const std::optional<SyncRecord> answered = runTask(store().updateOrInsertEntity(onto));
    // The answer equals the row as inserted, still with server id "old"; the new value shows only
    // when the row is read again.
    EXPECT_EQ(answered, other);
    EXPECT_EQ(byPath(QStringLiteral("Note\\b.pdf"))->serverId, QStringLiteral("new"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\c.pdf"))->serverId, QStringLiteral("c"));

    // A companion whose id names a live row at another path moves that row.
    SyncCompanion moving = FileDBStore::createEntity(QStringLiteral("Note\\e.pdf"), FileEventType::cloud, true);
    // No row exists at e.pdf, so this time the id decides and the row of c.pdf is renamed.
    moving.id = elsewhere.id;
    const std::optional<SyncRecord> moved = runTask(store().updateOrInsertEntity(moving));
    // A move answers the row after the write, unlike the update above, which answers the earlier
    // state.
    EXPECT_EQ(moved->id, elsewhere.id);
    EXPECT_EQ(moved->path, QStringLiteral("Note\\e.pdf"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\c.pdf")), std::nullopt);

    // A deletion row keeps its missing path and its delete path.
    SyncCompanion toDeletion = FileDBStore::createEntity(QStringLiteral("Note\\f.pdf"), FileEventType::cloud, true);
    // The id leads to a row that is already deleted. Neither the companion's path nor its
    // deletePath may replace that row's own, or the write would bring the record back or lose
    // where it was.
    toDeletion.id = deletion.id;
    toDeletion.deletePath = std::optional<QString>(QStringLiteral("ignored"));
    const std::optional<SyncRecord> stillDeleted = runTask(store().updateOrInsertEntity(toDeletion));
    EXPECT_EQ(stillDeleted->path, std::nullopt);
    EXPECT_EQ(stillDeleted->deletePath, QStringLiteral("Note\\d.pdf"));
    EXPECT_EQ(stillDeleted->serverId, std::nullopt);  // absent columns take their defaults
}

TEST_F(SyncStoreTest, UpdaterWritesOnlyWhatWasSet) {
    const SyncRecord record = insert({.path = QStringLiteral("Note\\a.pdf"), .serverId = QStringLiteral("1"),
                                      .lastMd5 = QStringLiteral("ab"), .lastSize = 4});
    // Each case pairs calls on the updater with the same change made to a copy of the record. Null
    // has two meanings here: setLastMd5 writes it and clears the column, while setIsFile takes it
    // as leave unchanged.
    struct Case {
        const char* name;
        std::function<void(FileSyncUpdater&)> set;
        std::function<void(SyncRecord&)> expect;
    } cases[] = {
        {"nothing set", [](FileSyncUpdater&) {}, [](SyncRecord&) {}},
        {"md5 cleared", [](FileSyncUpdater& u) { u.setLastMd5(std::nullopt); }, [](SyncRecord& r) { r.lastMd5.reset(); }},
        {"is-file null keeps", [](FileSyncUpdater& u) { u.setIsFile(std::nullopt); }, [](SyncRecord&) {}},
        {"is-file false", [](FileSyncUpdater& u) { u.setIsFile(false); }, [](SyncRecord& r) { r.isFile = false; }},
        {"server id and size", [](FileSyncUpdater& u) { u.setServerId(QStringLiteral("2")).setLastSize(9); },
         [](SyncRecord& r) {
             r.serverId = QStringLiteral("2");
             r.lastSize = 9;
         }},
    };
    for (const Case& c : cases) {
        // Puts the original row back, so that one case's write does not leak into the next.
        runTask(dao().updateEntity(record));
        FileSyncUpdater updater = FileSyncUpdater::create(store(), record);
        c.set(updater);
        runTask(updater.update());
        SyncRecord expected = record;
        c.expect(expected);
        // The kind and the event time are written even when nothing was set, so the first case
        // still changes these two columns.
        expected.eventType = FileEventType::cloud;
        // The expected time is cut to whole seconds to match what the row gives back.
        expected.eventTime = QDateTime::fromSecsSinceEpoch(time_util::utcTime().toSecsSinceEpoch());
        EXPECT_EQ(*byPath(QStringLiteral("Note\\a.pdf")), expected) << c.name;
    }

    // Without a record: a new row of event time and kind alone.
    FileSyncUpdater blank = FileSyncUpdater::create(store(), std::nullopt);
    const std::optional<SyncRecord> created = runTask(blank.update());
    ASSERT_TRUE(created);
    EXPECT_EQ(created->path, std::nullopt);
    EXPECT_EQ(created->eventType, FileEventType::cloud);
    // Nothing set isFile, so the true comes from the column's default.
    EXPECT_TRUE(created->isFile);
    EXPECT_EQ(created->serverId, std::nullopt);

    // From a file on disk.
    iw::test::SyncTree tree(root);
    const QDateTime modified(QDate(2024, 1, 2), QTime(3, 4, 5));
    tree.file(QStringLiteral("Note/dir/x.pdf"), 123, 1, modified);
    FileSyncUpdater fromDisk = FileSyncUpdater::create(store(), std::nullopt);
    // setFile fills path, lastPath, size and modification time from the file on disk, with the
    // path made relative to the sync root.
    fromDisk.setFile(createFromPath(tree.path(QStringLiteral("Note/dir/x.pdf"))));
    const SyncRecord written = *runTask(fromDisk.update());
    EXPECT_EQ(written.path, QStringLiteral("Note\\dir\\x.pdf"));
    EXPECT_EQ(written.lastPath, QStringLiteral("Note\\dir\\x.pdf"));
    EXPECT_EQ(written.lastSize, 123);
    EXPECT_EQ(written.lastModified, modified);
    FileSyncUpdater fromFolder = FileSyncUpdater::create(store(), std::nullopt);
    fromFolder.setFile(createFromPath(tree.path(QStringLiteral("Note/dir"))));
    // The folder's updater is inspected through entity() and never run, so no row is written for
    // it. A folder carries size 0 and a null modification time.
    EXPECT_EQ(fromFolder.entity().isFile.value(), false);
    EXPECT_EQ(fromFolder.entity().lastSize.value(), 0);
    EXPECT_EQ(fromFolder.entity().lastModified.value(), std::nullopt);
}

// A whole read is taken again only while nothing was written on the same open database since
// its mark: not after a write, not after the rollback of a write that a read inside the
// transaction saw, and not on a later open of the database whose mark comes out the same.
TEST_F(SyncStoreTest, AWholeReadIsTakenAgainOnlyWhileItsDatabaseStaysUnchanged) {
    const QString a = QStringLiteral("Note\\a.pdf"), b = QStringLiteral("Note\\b.pdf"), c = QStringLiteral("Note\\c.pdf");
    insert({.path = a});
    // Atomic, so the probe can count from any thread without a data race.
    std::atomic<int> fullReads = 0;
    db::NativeConnection::setStatementProbeForTests([&fullReads](const QString& sql) {
        // The match is on the exact statement text. If the wording of the whole read changes, the
        // counter stays at 0 and the checks below fail.
        if (sql == QLatin1String("SELECT * FROM file_sync_info WHERE 1")) ++fullReads;
    });
    const auto wholeRead = [this] { return paths(runTask(store().getAllMarked()).records); };
    EXPECT_EQ(wholeRead(), QStringList{a});
    EXPECT_EQ(wholeRead(), QStringList{a});
    // Two calls, one statement: the second was answered from the first one's records.
    EXPECT_EQ(fullReads, 1);
    insert({.path = b});
    EXPECT_EQ(wholeRead(), (QStringList{a, b}));
    EXPECT_EQ(fullReads, 2);

    const auto readInsideARollback = [c](db::SqlExecutor executor) -> QCoro::Task<> {
        const db::SqlExecutor::TransactionBody body = [c](const db::SqlExecutor& inner) -> QCoro::Task<> {
            co_await FileSyncInfoDao(inner).insertOne(FileDBStore::createEntity(c, FileEventType::create, true));
            // This read runs inside the open transaction and sees a, b and the uncommitted c. It
            // is the third full read.
            const FileDBStore::MarkedRecords seen = co_await FileDBStore(FileSyncInfoDao(inner)).getAllMarked();
            EXPECT_EQ(seen.records.size(), 3u);
            // Leaving the body by an exception is what makes the transaction roll back; the caller
            // below catches it so that the test can go on.
            throw std::runtime_error("rolled back");
        };
        try {
            co_await executor.transaction(body);
        } catch (const std::runtime_error&) {
        }
    };
    runTask(readInsideARollback(database->executor()));
    EXPECT_EQ(wholeRead(), (QStringList{a, b}));
    // Two reads before, one inside the transaction and one after it make 4. Had the third been
    // reused after the rollback, c would still be listed.
    EXPECT_EQ(fullReads, 4);

    close();
    open();
    // The mark is taken right after opening, before anything is written, so it can be compared
    // with the mark of a later open.
    const ChangeMark opened = runTask(dao().changeMark());
    EXPECT_EQ(wholeRead(), (QStringList{a, b}));
    close();
    open();
    // The row is added in an open of its own. The next open then starts with the same mark but
    // different contents, which is the case where comparing marks alone would give back a stale
    // list.
    insert({.path = c});
    close();
    open();
    ASSERT_EQ(runTask(dao().changeMark()), opened) << "the two opens' marks must meet for this to show anything";
    EXPECT_EQ(wholeRead(), (QStringList{a, b, c}));
}

}  // namespace
}  // namespace iw::file_sync::test
