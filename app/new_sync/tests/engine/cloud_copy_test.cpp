// A copy made in the cloud is applied by copying the local source, and the first download of a
// file for the file browser; both run as the sync manager would run them.

#include "engine_fixture.h"

#include "new_sync/task/cloud_copy_tasks.h"
#include "new_sync/utils/sync_names.h"

#include <QCryptographicHash>

#include <cerrno>

namespace iw::file_sync::test {
namespace {

using CloudCopyTest = EngineTest;

// Looks through every request the fake cloud has recorded in this world so far, not just those
// since the last step. A test that expects false therefore needs a world in which nothing earlier
// asked for a path containing "download".
bool downloaded(SyncWorld& w) {
    for (const auto& request : w.fakeCloud().requests()) {
        if (request.path.find("download") != std::string::npos) return true;
    }
    return false;
}

// The copy another device made of the entry, answered as its server id.
QString copyInCloud(SyncWorld& w, const QString& id, const QString& to) {
    // Only the cloud side changes here: the copy goes through the client's own cloud manager, and
    // the local folder learns of it when applyCopy runs. A result without a server id comes back
    // as an empty string.
    const TaskContext context = w.newContext();
    return iw::test::runTask(context.cloudMgr->copyById(id, to)).serverId.value_or(QString());
}

// Calls run() directly instead of going through the queue, so an exception of the task reaches the
// caller; the test of the copy cut off mid-write depends on that. Each call takes a fresh context,
// so a second call is a full new run with the same arguments.
void applyCopy(SyncWorld& w, const QString& sourceId, const QString& copyId, const QString& copyPath) {
    const TaskContext context = w.newContext();
    const auto task = std::make_shared<FromCloudCopyTask>(context.cloudMgr, context.store, context.listener, context.callback, sourceId,
                                                          copyId, copyPath);
    iw::test::runTask(task->run());
}

TEST_F(CloudCopyTest, FileCopyIsMadeFromTheLocalSource) {
    const auto ids = world->seedSynced({{"Note\\a.note", "abc"}});
    const QString copyId = copyInCloud(*world, ids.at("Note\\a.note"), "Note\\b.note");
    applyCopy(*world, ids.at("Note\\a.note"), copyId, "Note\\b.note");
    // Equal contents alone would not show where the bytes came from; the absence of any download
    // request shows that they were taken from the local source.
    EXPECT_FALSE(downloaded(*world));
    expectBothSides({{"Note\\a.note", "abc"}, {"Note\\b.note", "abc"}});
    // The record must describe the copy, not the source: the copy's own server id, the MD5 of
    // "abc" as hex text, and its size of 3 bytes.
    const SyncRecord record = *world->recordOf("Note\\b.note");
    EXPECT_EQ(record.serverId, copyId);
    EXPECT_EQ(record.lastMd5, QString::fromLatin1(QCryptographicHash::hash("abc", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(record.lastSize, 3);
    // Applied twice: the target already holds the copy.
    applyCopy(*world, ids.at("Note\\a.note"), copyId, "Note\\b.note");
    // The full listing would also show a conflict file, had the second run taken its own earlier
    // result for a foreign file.
    expectBothSides({{"Note\\a.note", "abc"}, {"Note\\b.note", "abc"}});
}

TEST_F(CloudCopyTest, TargetHeldByAnotherItemTakesAConflictName) {
    const auto ids = world->seedSynced({{"Note\\a.note", "abc"}});
    // Written on the local side only, so the name is taken by a file that has nothing to do with
    // the copy.
    world->local().write("Note\\b.note", "mine");
    const QString copyId = copyInCloud(*world, ids.at("Note\\a.note"), "Note\\b.note");
    applyCopy(*world, ids.at("Note\\a.note"), copyId, "Note\\b.note");
    // The stamp goes between base name and extension, so Note\b.note becomes
    // Note\b_CONFLICT_20240305140709123.note.
    const QString conflict = QStringLiteral("Note\\b_CONFLICT_20240305140709123.note");
    EXPECT_EQ(world->local().read(conflict), "abc");
    EXPECT_EQ(world->local().read("Note\\b.note"), "mine");
    // The cloud entry must carry the conflict name too, under the same id; otherwise the two sides
    // would name one file differently.
    EXPECT_EQ(world->cloud().idOf(conflict), copyId);
}

TEST_F(CloudCopyTest, ATrimmedTargetNameHeldByAnotherFileTakesAConflictName) {
    // A copy's name too long for the disk lands under its trimmed form, which another file holds.
    const auto ids = world->seedSynced({{"Note\\a.note", "abc"}});
    const QString longName = QString(300, u'n') + QStringLiteral(".note");
    // Only the file name is trimmed, 300 letters plus ".note" making 305 characters, and the
    // folder is put in front afterwards.
    const QString trimmed = QStringLiteral("Note\\") + trimFileNameToFitLength(longName);
    world->local().write(trimmed, "mine");
    const QString copyId = copyInCloud(*world, ids.at("Note\\a.note"), QStringLiteral("Note\\") + longName);
    applyCopy(*world, ids.at("Note\\a.note"), copyId, QStringLiteral("Note\\") + longName);
    EXPECT_EQ(world->local().read(trimmed), "mine");
    // The expected name is worked out after the task has already used it, so this check needs
    // generateNewPath to give the same answer for the same path again.
    const QString conflict = generateNewPath(true, trimmed);
    // If both names were equal, the read below would look at the user's file instead of the copy.
    ASSERT_NE(conflict, trimmed);
    EXPECT_EQ(world->local().read(conflict), "abc");
    ASSERT_TRUE(world->recordOf(conflict));
    EXPECT_EQ(world->recordOf(conflict)->serverId, copyId);
    EXPECT_EQ(world->cloud().idOf(conflict), copyId);
}

TEST_F(CloudCopyTest, ACopyCutOffMidWriteLeavesNothingAtItsNameAndTheNextRunCompletesIt) {
    const auto ids = world->seedSynced({{"Note\\a.note", "abcdef"}});
    const QString copyId = copyInCloud(*world, ids.at("Note\\a.note"), "Note\\b.note");
    // The failure is tied to the disk path of the source, so copies made from this file break off
    // with "no space left on device".
    world->files().cutCopiesOf(world->local().diskPath("Note\\a.note"), ENOSPC);
    EXPECT_THROW(applyCopy(*world, ids.at("Note\\a.note"), copyId, "Note\\b.note"), SyncException);
    // The half-written copy lies under an ignored name, which no scan or watcher takes up.
    EXPECT_FALSE(world->local().exists("Note\\b.note"));
    // A record left behind here would present the unfinished copy as synced.
    EXPECT_FALSE(world->recordOf("Note\\b.note"));
    // The injected failure is lifted first, so that the second run, with the same ids and path,
    // can get through.
    world->files().clearFailures();
    applyCopy(*world, ids.at("Note\\a.note"), copyId, "Note\\b.note");
    expectBothSides({{"Note\\a.note", "abcdef"}, {"Note\\b.note", "abcdef"}});
    ASSERT_TRUE(world->recordOf("Note\\b.note"));
    EXPECT_EQ(world->recordOf("Note\\b.note")->serverId, copyId);
}

TEST_F(CloudCopyTest, AFolderCopyOfTwoLevelsIsMadeParentsFirst) {
    const auto ids = world->seedSynced({{"Note\\F\\y.note", "y"}, {"Note\\F\\G\\x.note", "x"}});
    // Only files were listed for seeding, so the id of the folder above them is looked up in the
    // cloud.
    const QString source = world->cloud().idOf("Note\\F");
    const QString copyId = copyInCloud(*world, source, "Note\\H");
    applyCopy(*world, source, copyId, "Note\\H");
    expectBothSides({{"Note\\F", folder}, {"Note\\F\\y.note", "y"}, {"Note\\F\\G", folder}, {"Note\\F\\G\\x.note", "x"},
                     {"Note\\H", folder}, {"Note\\H\\y.note", "y"}, {"Note\\H\\G", folder}, {"Note\\H\\G\\x.note", "x"}});
    // Collects the finished operations under the new folder in the order they completed. Scans are
    // left out because they create nothing and would blur the order.
    QStringList order;
    for (const FileOperation& done : world->listener()->completed) {
        if (done.path().startsWith(QLatin1String("Note\\H")) && done.operationType() != OperationType::scanFile) order << done.path();
    }
    // A child can only be written into a folder that exists, so Note\H must come first and
    // Note\H\G before x.note. The joined list is printed when a check fails.
    EXPECT_EQ(order.indexOf("Note\\H"), 0) << order.join(' ').toStdString();
    EXPECT_LT(order.indexOf("Note\\H\\G"), order.indexOf("Note\\H\\G\\x.note")) << order.join(' ').toStdString();
    EXPECT_EQ(world->recordOf("Note\\H\\G\\x.note")->serverId, world->cloud().idOf("Note\\H\\G\\x.note"));
    // Files inside a copied folder get ids of their own in the cloud; the record must hold that id
    // and not the one of the source file.
    EXPECT_NE(world->cloud().idOf("Note\\H\\G\\x.note"), ids.at("Note\\F\\G\\x.note"));
}

TEST_F(CloudCopyTest, FirstDownload) {
    const auto ids = world->seedSynced({{"Note\\a.note", "old"}});
    // The local file and its record still stand at "old", so the task has something to fetch.
    world->cloud().modify("Note\\a.note", "newer");
    const TaskContext context = world->newContext();
    const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback,
                                                      QStringLiteral("Note\\a.note"));
    EXPECT_EQ(world->runQueued(task), ranWell);
    EXPECT_EQ(world->local().read("Note\\a.note"), "newer");
}

TEST_F(CloudCopyTest, FirstDownloadOfAnEntryMovedInTheCloud) {
    for (const bool twoRecords : {false, true}) {
        SCOPED_TRACE(twoRecords ? "two records" : "one record");
        // The old world is destroyed before the new one is built; a plain assignment would
        // construct the second while the first was still alive.
        world.reset();
        world = std::make_unique<SyncWorld>();
        const auto ids = world->seedSynced({{"Note\\a.note", "old"}, {"Note\\c.note", "c"}});
        if (twoRecords) {
            // Takes the record of c.note and gives it the server id of a.note, so that two records
            // now name the same cloud entry.
            SyncRecord other = *world->recordOf("Note\\c.note");
            other.serverId = ids.at("Note\\a.note");
            iw::test::runTask(FileSyncInfoDao::current().updateEntity(other));
        }
        // The move comes first because the change is addressed by the new path.
        world->cloud().move("Note\\a.note", "Note\\b.note");
        world->cloud().modify("Note\\b.note", "newer");
        const TaskContext context = world->newContext();
        const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener,
                                                          context.callback, QStringLiteral("Note\\a.note"));
        EXPECT_EQ(world->runQueued(task), ranWell);
        // The download lands at the cloud's place; with a second record of the id it is moved
        // to the requested path, with one it stays there.
        const QString at = twoRecords ? QStringLiteral("Note\\a.note") : QStringLiteral("Note\\b.note");
        EXPECT_EQ(world->local().read(at), "newer");
        EXPECT_EQ(world->local().exists("Note\\b.note"), !twoRecords);
        ASSERT_TRUE(world->recordOf(at));
        EXPECT_EQ(world->recordOf(at)->serverId, ids.at("Note\\a.note"));
        // Ends the world while this pass's trace is still in force; after the last pass the
        // fixture is left with a null world.
        world.reset();
    }
}

TEST_F(CloudCopyTest, FirstDownloadKeepsAnUnsyncedLocalChange) {
    world->seedSynced({{"Note\\a.note", "old"}});
    // Both sides now differ from the last synced state, so bringing the cloud's version down would
    // cost the user's work. The task ends well without asking for a download.
    world->local().modify("Note\\a.note", "local work");
    world->cloud().modify("Note\\a.note", "cloud");
    const TaskContext context = world->newContext();
    const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback,
                                                      QStringLiteral("Note\\a.note"));
    EXPECT_EQ(world->runQueued(task), ranWell);
    EXPECT_FALSE(downloaded(*world));
    EXPECT_EQ(world->local().read("Note\\a.note"), "local work");
}

TEST_F(CloudCopyTest, FirstDownloadCancelledBeforeItStarts) {
    world->seedSynced({{"Note\\a.note", "old"}});
    const TaskContext context = world->newContext();
    const auto task = std::make_shared<FirstSyncTask>(context.cloudMgr, context.store, context.listing, context.listener, context.callback,
                                                      QStringLiteral("Note\\a.note"));
    // The task was never queued, so cancel alone has to bring it to its finished state.
    task->cancel();
    EXPECT_TRUE(task->isFinished());
    EXPECT_TRUE(mutatingRequests().isEmpty());
}

}  // namespace
}  // namespace iw::file_sync::test
