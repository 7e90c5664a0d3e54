// A full sync over a synced tree where nothing changed finds every record as it is: it writes
// nothing to the database, sends nothing that changes the cloud and reads the records once. The
// records it reads beside the scan still give way to what the change intake writes meanwhile.

#include "engine_fixture.h"

#include "new_sync/db/file_db_store.h"

#include "lib_base/database/native_connection.h"
#include "lib_base/dependency_registry.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <functional>
#include <semaphore>

namespace iw::file_sync::test {
namespace {

using FullSyncNoChangeTest = EngineTest;

// Rows the database's connection changed since it opened.
std::int64_t totalChanges() {
    const db::SqlExecutor executor = DependencyRegistry::instance().find<db::AppDatabase>()->executor();
    const db::SqlResult rows = iw::test::runTask(executor.select(QStringLiteral("SELECT total_changes()")));
    return std::get<std::int64_t>(rows.rows.at(0).values.at(0));
}

TEST_F(FullSyncNoChangeTest, WritesNothing) {
    world->seedSynced({{"Note\\a.note", "a"}, {"Note\\F\\b.note", "b"}, {"Document\\G\\H\\c.pdf", "c"},
                       {"Document\\G\\H\\c.mark", "m"}, {"INBOX\\d.txt", "d"}});
    world->local().mkdir("MyStyle\\empty");
    // The first run settles what the seeding left open (the roots' own records, the new folder).
    ASSERT_EQ(world->fullSync(), ranFull);
    const std::int64_t before = totalChanges();
    const std::vector<SyncRecord> records = world->records();
    const QStringList mutated = mutatingRequests();
    std::atomic<int> fullReads = 0;
    db::NativeConnection::setStatementProbeForTests([&fullReads](const QString& sql) {
        if (sql == QLatin1String("SELECT * FROM file_sync_info WHERE 1")) ++fullReads;
    });

    EXPECT_EQ(world->fullSync(), ranFull);
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_EQ(fullReads, 1);
    EXPECT_EQ(totalChanges(), before);
    EXPECT_EQ(world->records(), records);
    EXPECT_EQ(mutatingRequests(), mutated);
}

// While the scan runs (its records already read), the intake records the delete of a file that
// is back on disk by the time the scan lists it. The run works on the record as written: the
// file's entry revives it, so nothing is deleted on either side.
TEST_F(FullSyncNoChangeTest, WhatTheIntakeWritesDuringTheScanIsSeen) {
    world->seedSynced({{"Note\\a.note", "a"}, {"Note\\b.note", "b"}});
    ASSERT_EQ(world->fullSync(), ranFull);
    const SyncRecord synced = *world->recordOf(QStringLiteral("Note\\a.note"));
    const QStringList mutated = mutatingRequests();
    std::binary_semaphore written{0};
    const QString folder = world->root() + QStringLiteral("/Note");
    // The guard lists the folder on the UI thread first; the write waits for the scan's listing.
    std::function<void()> arm = [&] {
        world->files().onceAfterList(folder, [&] {
            if (QThread::currentThread() == qApp->thread()) {
                arm();
                return;
            }
            // On the scan's worker: the write goes to the UI thread, as the intake's would.
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    SyncRecord gone = synced;
                    gone.deletePath = synced.path;
                    gone.path.reset();
                    gone.eventType = db::FileEventType::delete_;
                    iw::test::runTask(FileDBStore::current().update(gone));
                    written.release();
                },
                Qt::QueuedConnection);
            written.acquire();
        });
    };
    arm();

    EXPECT_EQ(world->fullSync(), ranFull);
    const std::optional<SyncRecord> record = world->recordOf(QStringLiteral("Note\\a.note"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->path, synced.path);
    EXPECT_EQ(record->serverId, synced.serverId);
    EXPECT_EQ(mutatingRequests(), mutated);
    expectBothSides({{"Note\\a.note", "a"}, {"Note\\b.note", "b"}});
}

}  // namespace
}  // namespace iw::file_sync::test
