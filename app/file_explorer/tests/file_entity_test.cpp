// File entities on a sync world: the path and URI factories, local deletes through the trash,
// and cloud entries over their records and local counterparts.

#include "browser_fixture.h"

#include "file_explorer/entity_watch.h"
#include "file_explorer/file_entity.h"
#include "file_explorer/file_errors.h"

#include "new_sync/file_manager/db_file_repository.h"
#include "new_sync/utils/sync_errors.h"
#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

#include <QSignalSpy>

#include <cerrno>

namespace iw::file_explorer::test {
namespace {

using EntityTest = BrowserTest;

TEST_F(EntityTest, PathAndUriFactories) {
    // The doubled slash and the "." drop out, "sub/.." cancels itself and the slash at the end
    // goes, which leaves /Note/a.pdf.
    const FileEntity file = SFile::fromPath(root + QStringLiteral("/Note//./sub/../a.pdf/"));
    EXPECT_EQ(file, FileEntity(EntityKind::localFile, root + QStringLiteral("/Note/a.pdf")));
    // The literal is the Windows long-path prefix \\?\, which is stripped before the path is kept.
    EXPECT_EQ(SFile::fromPath(QStringLiteral("\\\\?\\") + root + QStringLiteral("/Note/a.pdf")).path(), file.path());
    // A folder keeps the slash it was given, while the file above lost its own.
    EXPECT_EQ(SDirectory::fromPath(root + QStringLiteral("/Note/sub/")).path(), root + QStringLiteral("/Note/sub/"));
    EXPECT_EQ(file.uri(), QUrl::fromLocalFile(root + QStringLiteral("/Note/a.pdf")));
    EXPECT_EQ(SDirectory::fromPath(root + QStringLiteral("/Note")).uri().toString(), QStringLiteral("file://") + root + QStringLiteral("/Note/"));
    // The kind is part of equality: the same path text as a cloud file and as a local file names
    // two entities.
    EXPECT_NE(FileEntity(EntityKind::cloudFile, QStringLiteral("x")), FileEntity(EntityKind::localFile, QStringLiteral("x")));
    const FileEntity note = FileEntity::fromUri(SDirectory::fromPath(root + QStringLiteral("/Note")).uri());
    EXPECT_EQ(note, SDirectory::fromPath(root + QStringLiteral("/Note"))) << "a folder's URI comes back without its \"/\"";
    EXPECT_EQ(note.name(), QStringLiteral("Note"));

    // Nothing exists at this path, and the factory then settles on a folder. Its stat does not
    // throw but answers with size -1 and the epoch as the time, so callers have to test for these
    // values.
    const FileEntity missing = FileEntity::fromPath(root + QStringLiteral("/Note/none"));
    EXPECT_EQ(missing.kind(), EntityKind::localDirectory);
    const FileStat stat = run(missing.stat());
    EXPECT_EQ(stat.size, -1);
    EXPECT_EQ(stat.modified.toMSecsSinceEpoch(), 0);

    // The host of the URI picks the kind, cloud.dir or cloud.file. The rest becomes a cloud path:
    // the first slash is dropped, the others turn into backslashes and %20 is decoded to a space.
    EXPECT_EQ(FileEntity::fromUri(QUrl(QStringLiteral("inkwarden://cloud.dir/Note/x"))),
              FileEntity(EntityKind::cloudDirectory, QStringLiteral("Note\\x")));
    EXPECT_EQ(FileEntity::fromUri(QUrl(QStringLiteral("inkwarden://cloud.file/Note/a%20b.pdf"))),
              FileEntity(EntityKind::cloudFile, QStringLiteral("Note\\a b.pdf")));
    // Two ways to fail: a scheme that is not handled, and a file URI with nothing at its path. The
    // second differs from fromPath, which accepts a missing path as a folder.
    for (const char* uri : {"ftp://host/x", "file:///nothing/here"}) {
        try {
            FileEntity::fromUri(QUrl(QString::fromUtf8(uri)));
            ADD_FAILURE() << uri;
        } catch (const UnimplementedUriError& error) {
            EXPECT_STREQ(error.what(), "un implement");
        }
    }
    try {
        // The file factory refuses the same address with another exception type and text than
        // FileEntity::fromUri, so a handler for one does not cover the other.
        SFile::fromUri(QUrl(QStringLiteral("ftp://host/x")));
        ADD_FAILURE();
    } catch (const NotImplementedError& error) {
        EXPECT_STREQ(error.what(), "UnimplementedError");
    }
    EXPECT_EQ(toInkwardenPath(inkwardenFile(QStringLiteral("a b\\c"))), QStringLiteral("a b\\c"));
    // The way back from the cloud.file case above: backslashes become slashes and the space is
    // encoded again.
    EXPECT_EQ(FileEntity(EntityKind::cloudFile, QStringLiteral("Note\\a b.pdf")).uri(),
              QUrl(QStringLiteral("inkwarden://cloud.file/Note/a%20b.pdf")));
}

TEST_F(EntityTest, LocalDeleteGoesToTheTrashElseForGood) {
    write(QStringLiteral("Note/a.pdf"));
    run(SFile::fromPath(disk(QStringLiteral("Note/a.pdf"))).remove());
    // A trashed file leaves two traces: the file itself under files/ and its .trashinfo record
    // under info/.
    EXPECT_FALSE(exists(QStringLiteral("Note/a.pdf")));
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/a.pdf")));
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/info/a.pdf.trashinfo")));

    write(QStringLiteral("Note/b.pdf"));
    // Only the trash step for this one path fails. The delete must then fall back to removing the
    // file for good, without throwing to the caller.
    world->files().failOn(FsOp::trash, disk(QStringLiteral("Note/b.pdf")), EIO);
    // Set up ahead of the delete, whose log line it has to catch.
    const iw::test::LogTail log;
    run(SFile::fromPath(disk(QStringLiteral("Note/b.pdf"))).remove());
    EXPECT_FALSE(exists(QStringLiteral("Note/b.pdf")));
    // Gone from the folder and absent from the trash together show that the fallback removed it;
    // one log line tells of the failed first try.
    EXPECT_FALSE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/b.pdf")));
    EXPECT_EQ(log.matching(QStringLiteral("LocalFileSystem delete() windows recycle bin failed: ")).size(), 1);
}

TEST_F(EntityTest, CloudCopyRenameAndDelete) {
    // Three files known to both the sync records and the disk; dir exists only through the file
    // inside it.
    world->seedSynced({{QStringLiteral("Note\\a.pdf"), "abc"}, {QStringLiteral("Note\\b.pdf"), "bb"}, {QStringLiteral("Note\\dir\\c.pdf"), "c"}});
    const FileEntity a(EntityKind::cloudFile, QStringLiteral("Note\\a.pdf"));

    // Document\x is not there beforehand, so the copy has to make the folders of its target.
    const FileEntity copy = run(a.copy(QStringLiteral("Document\\x\\a.pdf")));
    EXPECT_EQ(copy, FileEntity(EntityKind::cloudFile, QStringLiteral("Document\\x\\a.pdf")));
    EXPECT_EQ(read(QStringLiteral("Document/x/a.pdf")), "abc");
    const std::optional<file_sync::SyncRecord> record = world->recordOf(QStringLiteral("Document\\x\\a.pdf"));
    ASSERT_TRUE(record);
    // A missing and an empty server id both mean the copy is not on the server yet, so either
    // passes.
    EXPECT_FALSE(record->serverId.has_value() && !record->serverId->isEmpty());
    EXPECT_EQ(record->lastSize, 3);
    // A folder copy answers with a path on the local disk, whereas the file copy above answered
    // with a cloud path.
    const FileEntity folderCopy = run(FileEntity(EntityKind::cloudDirectory, QStringLiteral("Note\\dir")).copy(QStringLiteral("Document\\dir2")));
    EXPECT_EQ(folderCopy.path(), disk(QStringLiteral("Document/dir2")));
    EXPECT_EQ(read(QStringLiteral("Document/dir2/c.pdf")), "c");
    // The target is relative, so resolving it against the process's working folder instead of the
    // sync folder would leave a Document folder there.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("Document")))) << "nothing in the working folder";

    // Unlike copy, rename does not make missing target folders. It throws, and the source keeps
    // its place and content.
    EXPECT_THROW(run(a.rename(QStringLiteral("Missing\\y\\a.pdf"))), FileException);
    EXPECT_EQ(read(QStringLiteral("Note/a.pdf")), "abc");

    const FileEntity b(EntityKind::cloudFile, QStringLiteral("Note\\b.pdf"));
    EXPECT_EQ(run(b.remove()), b);
    EXPECT_FALSE(exists(QStringLiteral("Note/b.pdf")));
    // The record outlives the file: its path is cleared and the old one moves to deletePath, so
    // the deletion stays known. Code that looks at records must expect one without a path.
    const std::optional<file_sync::SyncRecord> gone = world->recordOf(QStringLiteral("Note\\b.pdf"));
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->path.has_value());
    EXPECT_EQ(gone->deletePath, QStringLiteral("Note\\b.pdf"));
}

TEST_F(EntityTest, AnAddressLeavingTheSyncFolderTouchesNothing) {
    const QString outside = world->home() + QStringLiteral("/etc/x");
    QDir().mkpath(world->home() + QStringLiteral("/etc"));
    // The file has to be real, or its survival at the end would prove nothing.
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Building the entity succeeds even with ".." segments in the address. The refusal comes when
    // an operation runs, as a SyncException.
    const FileEntity escaping = FileEntity::fromUri(QUrl(QStringLiteral("inkwarden://cloud.file/../../etc/x")));
    EXPECT_THROW(run(escaping.remove()), file_sync::SyncException);
    // The target here is an ordinary one inside the sync folder, so the refusal is due to the
    // source alone.
    EXPECT_THROW(run(escaping.copy(QStringLiteral("Note\\x"))), file_sync::SyncException);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(exists(QStringLiteral("Note/x")));
}

TEST_F(EntityTest, LocalChangesOfCloudFiles) {
    world->seedSynced({{QStringLiteral("Note\\a.pdf"), "abc"}});
    const FileEntity synced(EntityKind::cloudFile, QStringLiteral("Note\\a.pdf"));
    EXPECT_FALSE(run(synced.hasLocalChange()));
    // The content goes from 3 bytes to 7 under the same path, with the record left as seeded.
    world->local().modify(QStringLiteral("Note\\a.pdf"), "changed");
    EXPECT_TRUE(run(synced.hasLocalChange()));

    // Never uploaded: changed, without a read of the file.
    write(QStringLiteral("Note/new.pdf"));
    run(file_sync::DBFileRepository::instance().create(QStringLiteral("Note\\new.pdf"), true, 1));
    // With reads set to fail, an answer of true shows that the record alone decided.
    world->files().failOn(FsOp::read, QString(), EIO);
    EXPECT_TRUE(run(FileEntity(EntityKind::cloudFile, QStringLiteral("Note\\new.pdf")).hasLocalChange()));
    world->files().clearFailures();
}

// A cloud folder is watched through its records and a local one through the disk; both report by
// the same changed signal.
TEST_F(EntityTest, ACloudFolderWatchTellsChangesBelowItButNotTheFirstList) {
    world->seedSynced({{QStringLiteral("Note\\a.pdf"), "abc"}});
    const std::unique_ptr<EntityWatch> watching = watch(FileEntity(EntityKind::cloudDirectory, QStringLiteral("Note")));
    QSignalSpy changes(watching.get(), &EntityWatch::changed);
    // Fifty turns of the event loop give a queued first list time to arrive, so a count of 0 means
    // it came without a signal, not that it is still on its way.
    for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 0);
    // Only a record is made and no file is written, so the signal must come from the records.
    run(file_sync::DBFileRepository::instance().create(QStringLiteral("Note\\sub\\b.pdf"), true, 1));
    EXPECT_TRUE(settleUntil([&] { return changes.count() > 0; }));
    // The test makes no entry for sub itself; it is counted because the path sub\b.pdf passes
    // through it. The list covers all levels, not just the direct children.
    EXPECT_EQ(watching->entities().size(), 3u) << "a.pdf, sub and sub\\b.pdf";

    QDir().mkpath(disk(QStringLiteral("Document")));
    // Document exists before the watch starts, so the folder made in it next is the first change
    // the watch can see.
    const std::unique_ptr<EntityWatch> local = watch(SDirectory::fromPath(disk(QStringLiteral("Document"))));
    QSignalSpy localChanges(local.get(), &EntityWatch::changed);
    QDir().mkpath(disk(QStringLiteral("Document/deep")));
    EXPECT_TRUE(iw::test::waitUntil([&] { return localChanges.count() > 0; }));
}

}  // namespace
}  // namespace iw::file_explorer::test
