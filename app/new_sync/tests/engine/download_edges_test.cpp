// Downloads at their edges: names that never travel, an old sibling temporary file, a sibling
// that cannot be removed, and a download held by the cloud and then cancelled.

#include "engine_fixture.h"

#include "new_sync/file_manager/file_manager.h"
#include "test_support/wait_until.h"

#include <QFile>

#include <cerrno>

namespace iw::file_sync::test {
namespace {

using DownloadEdgesTest = EngineTest;

void writeRaw(const QString& diskPath, const QByteArray& bytes) {
    QFile file(diskPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(DownloadEdgesTest, MacFolderFilesNeverTravelButOtherLetterCasesDo) {
    const QString dsStore = world->cloud().write("Note\\.DS_Store", "c1");
    const QString numbered = world->cloud().write("Note\\.DS_Store(2)", "c2");
    // The drive takes names ignoring letter case, so the other spelling differs by more than case.
    const QString lower = world->cloud().write("Note\\.ds_store(4)", "c3");
    for (const QString& id : {dsStore, numbered, lower}) EXPECT_EQ(world->runCloud(id), ranWell);
    world->local().write("Note\\.DS_Store(3)", "l3");
    EXPECT_EQ(world->runLocal("Note\\.DS_Store(3)"), ranWell);
    EXPECT_FALSE(world->local().exists("Note\\.DS_Store"));
    EXPECT_FALSE(world->local().exists("Note\\.DS_Store(2)"));
    EXPECT_EQ(world->local().read("Note\\.ds_store(4)"), "c3");
    EXPECT_TRUE(world->cloud().idOf("Note\\.DS_Store(3)").isEmpty());
}

TEST_F(DownloadEdgesTest, AnOldSiblingTemporaryFileNeverReachesTheTarget) {
    const QString id = world->cloud().write("Note\\b.note", "cloud bytes");
    writeRaw(world->local().diskPath("Note\\.tmp_b.note"), "stale sibling");
    EXPECT_EQ(world->runCloud(id), ranWell);
    EXPECT_EQ(world->local().read("Note\\b.note"), "cloud bytes");
    EXPECT_EQ(world->recordOf("Note\\b.note")->lastMd5, md5Of("cloud bytes"));
    EXPECT_FALSE(world->local().exists("Note\\.tmp_b.note"));
}

TEST_F(DownloadEdgesTest, ASiblingThatCannotBeRemovedFailsTheDownloadAndLeavesTheTarget) {
    const auto ids = world->seedSynced({{"Note\\b.note", "old"}});
    world->cloud().modify("Note\\b.note", "new");
    const QString sibling = world->local().diskPath("Note\\.tmp_b.note");
    writeRaw(sibling, "stale sibling");
    const QString temporary = iw::test::runTask(createDownloadTempFile(QStringLiteral("Note\\b.note"), md5Of("new")));
    world->files().failOn(FsOp::rename, temporary, EBUSY);
    world->files().failOn(FsOp::trash, sibling, EACCES);
    world->files().failOn(FsOp::removeFile, sibling, EACCES);
    // The failed task is still at the head of its queue, so the restart the failure causes
    // cancels it too.
    EXPECT_EQ(world->runCloud(ids.at("Note\\b.note")), std::vector<S>({S::auto_running, S::auto_failed, S::auto_canceled}));
    ASSERT_EQ(world->errors().size(), 1);
    EXPECT_TRUE(world->errors()[0].contains("UNKNOWN")) << world->errors()[0].toStdString();
    EXPECT_EQ(world->local().read("Note\\b.note"), "old");
    world->files().clearFailures();
    // The failure was reported; the world's end checks no error was, so it is taken here.
    const_cast<QStringList&>(world->errors()).clear();
}

TEST_F(DownloadEdgesTest, AHeldDownloadCancelledLeavesTheTargetAndReportsCanceledOnly) {
    const auto ids = world->seedSynced({{"Note\\b.note", "old"}});
    world->cloud().modify("Note\\b.note", "new");
    world->fakeCloud().setFault("GET", "/download/", {.stall = true});
    const auto task = PathCloudResult::createTask(*[&] {
        CloudResult entry;
        entry.serverId = ids.at("Note\\b.note");
        return std::make_optional(entry);
    }(), world->newContext());
    MessageMediator<SyncRunnable>::instance().addNormalSyncTask(task);
    ASSERT_TRUE(iw::test::waitUntil([&] {
        for (const auto& request : world->fakeCloud().requests())
            if (request.path.find("download_v3") != std::string::npos) return true;
        return false;
    }));
    iw::test::waitUntil([] { return false; }, std::chrono::milliseconds(300));  // the held GET is on its way
    task->cancel();
    ASSERT_TRUE(iw::test::waitUntil([&] { return task->isFinished() && MessageMediator<SyncRunnable>::instance().pending() == 0; }));
    world->fakeCloud().releaseStalled();
    EXPECT_EQ(world->statuses(), std::vector<S>({S::auto_running, S::auto_canceled}));
    EXPECT_EQ(world->local().read("Note\\b.note"), "old");
    const QString temporary = iw::test::runTask(createDownloadTempFile(QStringLiteral("Note\\b.note"), md5Of("new")));
    EXPECT_TRUE(QFileInfo::exists(temporary)) << "the partial file stays for a later download to go on from";
    EXPECT_TRUE(world->errors().isEmpty());
}

}  // namespace
}  // namespace iw::file_sync::test
