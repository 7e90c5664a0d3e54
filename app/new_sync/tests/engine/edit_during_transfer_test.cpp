// A local change made while a transfer of the same file is in flight: the cloud holds the
// transfer's request while the user writes, then lets it go on. A download never replaces the
// user's bytes, an upload never leaves them recorded as synced nor the cloud naming other bytes
// by their hash; the tasks the watcher's events queue (run here) end with every version on both
// sides.

#include "engine_fixture.h"

#include "new_sync/task/cloud_copy_tasks.h"

namespace iw::file_sync::test {
namespace {

using EditDuringTransferTest = EngineTest;

// Used in the expected trees between base name and extension, as in Note\a + stamp + .note.
const QString stamp = QStringLiteral("_CONFLICT_20240305140709123");
constexpr const char* heldDownload = "/download/";

// Every cloud file's hash is the hash of the bytes it holds (in the model or the object store).
void expectCloudHashesTrue(SyncWorld& w) {
    // The entries are read inside the callback that the fake cloud runs on its model.
    w.fakeCloud().withModel([&w](iw::test::fake_cloud::CloudModel& model) {
        for (const auto& entry : model.entries) {
            // Folders hold no bytes that a hash could be compared with.
            if (entry.isFolder) continue;
            // An object may lie in the model or in the object store. If neither has it, the bytes
            // count as empty, and the check fails unless the entry's hash is that of empty
            // content.
            const auto stored = model.objects.find(entry.objectKey);
            const QByteArray bytes = stored != model.objects.end() ? QByteArray::fromStdString(stored->second)
                                                                   : w.objectStore().object("test-bucket", entry.objectKey).value_or(QByteArray());
            EXPECT_EQ(QString::fromStdString(entry.md5), md5Of(bytes)) << entry.fileName;
        }
    });
}

// Each row plays its scenario in act, with checks between the steps, and names in tree the files
// that both sides must hold once the queued tasks have run.
TEST_F(EditDuringTransferTest, TheLocalChangeIsKept) {
    struct Row {
        const char* name;
        std::function<void(SyncWorld&)> act;
        TreeSnapshot tree;
    } rows[] = {
        {"a synced file edited while its cloud change comes down",
         [](SyncWorld& w) {
             const QString id = w.seedSynced({{"Note\\a.note", "old"}}).at("Note\\a.note");
             // The cloud's version is set before the task starts, so the edit made during the
             // transfer is the second change since the last sync.
             w.cloud().modify("Note\\a.note", "cloud");
             {
                 // The inner block bounds the life of the hold: it is in place before the task
                 // starts and gone before the results are checked.
                 const ChangeWhileHeld during(w, "GET", heldDownload, [](SyncWorld& c) { c.local().modify("Note\\a.note", "local edit"); });
                 // Success is expected although the target was not replaced: meeting a local edit
                 // is no error for the download.
                 EXPECT_EQ(w.runCloud(id), std::vector<S>({S::auto_running, S::auto_success}));
             }
             EXPECT_EQ(w.local().read("Note\\a.note"), "local edit");
             EXPECT_FALSE(w.local().exists("Note\\.tmp_a.note")) << "the download went back to the download folder";
             // Stands for the task that the watcher's event would queue. It settles the two
             // versions: the local edit keeps the name and "cloud" goes to the conflict name.
             w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "local edit"}, {"Note\\a" + stamp + ".note", "cloud"}}},
        {"a first download of a file edited while it comes down",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.cloud().modify("Note\\a.note", "cloud");
             const TaskContext context = w.newContext();
             // The same conflict as in the row above, but reached through the file browser's first
             // download, which must guard the user's bytes just as well.
             const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener,
                                                               context.callback, QStringLiteral("Note\\a.note"));
             {
                 const ChangeWhileHeld during(w, "GET", heldDownload, [](SyncWorld& c) { c.local().modify("Note\\a.note", "local edit"); });
                 EXPECT_EQ(w.runQueued(task), std::vector<S>({S::auto_running, S::auto_success}));
             }
             EXPECT_EQ(w.local().read("Note\\a.note"), "local edit");
             w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "local edit"}, {"Note\\a" + stamp + ".note", "cloud"}}},
        {"a file made here at a new cloud file's name while it comes down",
         [](SyncWorld& w) {
             // Nothing is seeded, so there is no earlier synced state for this name. The outcome
             // is the reverse of the rows with a synced file: the cloud's file keeps the name and
             // the local one takes the conflict name.
             const QString id = w.cloud().write("Note\\n.note", "cloud");
             {
                 const ChangeWhileHeld during(w, "GET", heldDownload, [](SyncWorld& c) { c.local().write("Note\\n.note", "local"); });
                 w.runCloud(id);
             }
             EXPECT_EQ(w.local().read("Note\\n.note"), "local");
             // The local task runs before the cloud one; the tree is checked only after both, when
             // each version has reached both sides.
             w.runLocal("Note\\n.note");
             w.runCloud(id);
         },
         {{"Note\\n.note", "cloud"}, {"Note\\n" + stamp + ".note", "local"}}},
        {"a file deleted here written again while the cloud's version comes back",
         [](SyncWorld& w) {
             const QString id = w.seedSynced({{"Note\\a.note", "old"}}).at("Note\\a.note");
             // The removal is not run as a local task, so the record is still there when the
             // cloud's change arrives and brings the file back.
             w.local().remove("Note\\a.note");
             w.cloud().modify("Note\\a.note", "cloud");
             {
                 const ChangeWhileHeld during(w, "GET", heldDownload, [](SyncWorld& c) { c.local().write("Note\\a.note", "new here"); });
                 w.runCloud(id);
             }
             EXPECT_EQ(w.local().read("Note\\a.note"), "new here");
             w.runLocal("Note\\a.note");
             w.runCloud(id);
         },
         {{"Note\\a.note", "new here"}, {"Note\\a" + stamp + ".note", "cloud"}}},
        {"a file edited while its upload goes up: the next task uploads the edit",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "first");
             {
                 // The edit lands while the request that finishes the upload is held, after the
                 // upload of "first" has begun.
                 const ChangeWhileHeld during(w, "POST", "file/2/files/upload/finish",
                                              [](SyncWorld& c) { c.local().modify("Note\\a.note", "second edit"); });
                 w.runLocal("Note\\a.note");
             }
             // If the record already held the hash of "second edit", the file would look synced
             // and the edit would never go up.
             EXPECT_NE(w.recordOf("Note\\a.note")->lastMd5, md5Of("second edit"));
             w.runLocal("Note\\a.note");
             EXPECT_EQ(w.recordOf("Note\\a.note")->lastMd5, md5Of("second edit"));
         },
         {{"Note\\a.note", "second edit"}}},
        {"a file edited before its upload's copy is made: the cloud's hash is that of its bytes",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "first");
             {
                 // Held at an earlier request than in the row above, before the upload's copy of
                 // the file exists. A hash taken from "first" must not end up on an entry that
                 // holds the bytes of "second edit".
                 const ChangeWhileHeld during(w, "POST", "file/3/files/upload/apply",
                                              [](SyncWorld& c) { c.local().modify("Note\\a.note", "second edit"); });
                 w.runLocal("Note\\a.note");
             }
             // Checked before the second run, because that run uploads the file again and could
             // cover up a wrong hash left by the first.
             expectCloudHashesTrue(w);
             w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "second edit"}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows reuse the same paths and expect exact trees, so files or records left by one
        // row would spoil the next.
        freshWorld();
        row.act(*world);
        expectBothSides(row.tree);
        // Checked for every row, since conflict copies also reach the cloud with a hash of their
        // own.
        expectCloudHashesTrue(*world);
    }
}

// The first download lands at the entry's new cloud place; with a second record of its id it is
// then moved onto the requested path, which the user wrote meanwhile: the move must not replace it.
TEST_F(EditDuringTransferTest, AFirstDownloadIsNotMovedOverAFileWrittenAtTheRequestedPath) {
    const auto ids = world->seedSynced({{"Note\\a.note", "old"}, {"Note\\c.note", "c"}});
    // Points the record of c.note at the server id of a.note; this second record is what makes the
    // task move its download to the requested path.
    SyncRecord other = *world->recordOf("Note\\c.note");
    other.serverId = ids.at("Note\\a.note");
    iw::test::runTask(FileSyncInfoDao::current().updateEntity(other));
    // The entry now lives at Note\b.note in the cloud, while the task below still asks for
    // Note\a.note.
    world->cloud().move("Note\\a.note", "Note\\b.note");
    world->cloud().modify("Note\\b.note", "newer");
    const TaskContext context = world->newContext();
    const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback,
                                                      QStringLiteral("Note\\a.note"));
    {
        // The edit hits the requested path, not the place where the download lands, so the
        // conflict shows up only at the later move.
        const ChangeWhileHeld during(*world, "GET", heldDownload, [](SyncWorld& c) { c.local().modify("Note\\a.note", "local edit"); });
        EXPECT_EQ(world->runQueued(task), std::vector<S>({S::auto_running, S::auto_success}));
    }
    EXPECT_EQ(world->local().read("Note\\a.note"), "local edit");
    // With the move given up, the downloaded version stays at the cloud's place and neither
    // version is lost.
    EXPECT_EQ(world->local().read("Note\\b.note"), "newer");
}

}  // namespace
}  // namespace iw::file_sync::test
