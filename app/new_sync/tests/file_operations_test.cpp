// The engine's local file operations on a real temporary sync folder: announcements to the write
// filter, the trash with its fallbacks, moves with their failures, copies and the cache folders.
// Failures come through the failing file system.

#include "sync_fixture.h"

#include "new_sync/file_manager/file_manager.h"
#include "new_sync/file_manager/sync_cache_folders.h"
#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/utils/md5_text.h"
#include "new_sync/utils/sync_paths.h"

#include "test_support/failing_file_system_ops.h"
#include "test_support/qt_printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

namespace iw::file_sync::test {
namespace {

using Type = FileWatchEventType;

// Runs the local file operations on real files and checks three places afterwards: the disk, the
// info files of the trash, and the shared filter that holds the announcements. Entities carry
// absolute paths with slashes, while announcements use paths relative to the root with
// backslashes. Consuming an announcement takes it out of the filter, so a later size of 0 shows
// that nothing else was announced. The filter, the trash and the cache folder are not part of the
// temporary root, so the fixture clears them itself.
class FileOperationsTest : public SyncTest {
protected:
    // The base runs first because the folders are made below root. The trash is removed but its
    // parent is created, so a test starts with no trashed entries.
    void SetUp() override {
        SyncTest::SetUp();
        for (const QString& name : localRoots()) QDir().mkpath(root + u'/' + name);
        filter().clear();
        QDir(trashFolder()).removeRecursively();
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    }
    // Undoes this fixture's own state first and leaves the base for last, the reverse of SetUp.
    void TearDown() override {
        filter().clear();
        QDir(trashFolder()).removeRecursively();
        QDir(syncCacheFolder()).removeRecursively();
        SyncTest::TearDown();
    }

    static FileWatchEventFilter& filter() { return FileWatchEventFilter::instance(); }
    static QString trashFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"); }
    // The original paths of what the trash holds, from its info files, sorted.
    static QStringList trashedPaths() {
        QStringList paths;
        // The trash keeps one .trashinfo file per trashed entry. Without an info folder the loop
        // finds nothing and the result is an empty list, which tests read as nothing trashed.
        for (QDirIterator it(trashFolder() + QStringLiteral("/info"), {QStringLiteral("*.trashinfo")}); it.hasNext();) {
            QFile info(it.next());
            info.open(QIODevice::ReadOnly);
            // "Path=" is five characters, so mid(5) leaves the percent-encoded original path:
            // Path=/r/a%20b becomes /r/a b.
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("Path=")) paths << QUrl::fromPercentEncoding(line.mid(5));
        }
        // Directory iteration has no fixed order, so sorting makes the lists comparable.
        paths.sort();
        return paths;
    }
    QString disk(const QString& relative) const { return root + u'/' + relative; }
    // The kind is stated by the caller and not looked up on disk, so an entity can also name
    // something that does not exist.
    LocalEntity file(const QString& relative) const { return LocalEntity{disk(relative), LocalEntity::Kind::file}; }
    LocalEntity folder(const QString& relative) const { return LocalEntity{disk(relative), LocalEntity::Kind::directory}; }
    // Creates missing parent folders and replaces existing content. ASSERT_TRUE returns from this
    // helper only, so the calling test goes on after a failed open.
    void write(const QString& relative, const QByteArray& bytes = "x") {
        QDir().mkpath(QFileInfo(disk(relative)).path());
        QFile out(disk(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A missing file reads as empty bytes, so comparing with non-empty content also proves that
    // the file exists.
    static QByteArray read(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }
};

TEST_F(FileOperationsTest, DeletingAFolderTrashesEveryEntryChildrenFirst) {
    write(QStringLiteral("Note/A/B/x"));
    write(QStringLiteral("Note/A/y"));
    const DeletedPaths deleted = std::make_shared<QStringList>();
    runTask(delete_(folder(QStringLiteral("Note/A")), deleted));
    // A folder follows everything below it: x before B, and A after both B and y.
    EXPECT_EQ(*deleted, (QStringList{"Note\\A\\B\\x", "Note\\A\\B", "Note\\A\\y", "Note\\A"}));
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/A"))));
    // Each entry is trashed on its own, so four info files exist instead of one for the whole
    // folder.
    EXPECT_EQ(trashedPaths(), (QStringList{disk("Note/A"), disk("Note/A/B"), disk("Note/A/B/x"), disk("Note/A/y")}));
    for (const QString& path : *deleted) EXPECT_TRUE(filter().consumeFilter(path, Type::delete_)) << path.toStdString();

    // A missing entity is only logged.
    runTask(delete_(folder(QStringLiteral("Note/A")), deleted));
    // The list passed in again stays at four, so a missing entity adds no path, and it leaves no
    // announcement either.
    runTask(deleteFile(file(QStringLiteral("Note/none"))));
    EXPECT_EQ(deleted->size(), 4);
    EXPECT_EQ(filter().size(), 0u);
}

TEST_F(FileOperationsTest, TrashFailuresFallBackToDeletion) {
    iw::test::FailingFileSystemOps fs;
    write(QStringLiteral("Note/a.pdf"));
    write(QStringLiteral("Note/D/inner.pdf"));
    // Stays in force until fs goes out of scope, so the deletion of kept.pdf further down meets it
    // too.
    fs.failOn(FsOp::trash, QString(), EIO);
    runTask(deleteFile(file(QStringLiteral("Note/a.pdf"))));
    // The folder still holds inner.pdf, so the fallback has to remove its content as well.
    runTask(deleteFile(folder(QStringLiteral("Note/D"))));
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/a.pdf"))));
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/D"))));
    EXPECT_TRUE(trashedPaths().isEmpty());

    write(QStringLiteral("Note/kept.pdf"));
    // With the trash already failing, this closes the second way too, and the error has to reach
    // the caller.
    fs.failOn(FsOp::removeFile, disk(QStringLiteral("Note/kept.pdf")), EIO);
    // Drops what the two successful deletions announced, so the size check below is about the
    // failed one alone.
    filter().clear();
    try {
        runTask(deleteFile(file(QStringLiteral("Note/kept.pdf"))));
        ADD_FAILURE() << "no error";
    } catch (const SyncException& error) {
        EXPECT_EQ(error.code(), ErrorCode::SYSTEM_DELETE_ERROR);
        // The error carries the absolute disk path, unlike the announcements.
        EXPECT_EQ(error.path(), disk(QStringLiteral("Note/kept.pdf")));
    }
    EXPECT_TRUE(exists(disk(QStringLiteral("Note/kept.pdf"))));
    // An announcement left behind by a failed delete would still be there to match a later,
    // genuine one.
    EXPECT_EQ(filter().size(), 0u);
}

TEST_F(FileOperationsTest, MovesAnnounceAndFailCleanly) {
    // The steps of this test build on each other: a.txt has to survive the busy case to be moved
    // next, and the trash count carries over.
    iw::test::FailingFileSystemOps fs;
    write(QStringLiteral("Note/a.txt"), "a");
    write(QStringLiteral("Note/b.txt"), "b");

    // A file in use: reported through the callback, nothing moved, nothing announced.
    fs.failOn(FsOp::rename, disk(QStringLiteral("Note/a.txt")), EBUSY);
    std::vector<std::pair<ErrorCode, QString>> reports;
    const MoveCallback report = [&reports](ErrorCode code, const QString& path, const QString& message) {
        EXPECT_TRUE(message.isEmpty());
        reports.emplace_back(code, path);
    };
    EXPECT_FALSE(runTask(moveTo(file(QStringLiteral("Note/a.txt")), file(QStringLiteral("Note/c.txt")), report)));
    // Without a callback the result is still false, and the single report below belongs to the
    // first call.
    EXPECT_FALSE(runTask(moveTo(file(QStringLiteral("Note/a.txt")), file(QStringLiteral("Note/c.txt")))));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(ErrorCode::FILE_IN_USE, disk(QStringLiteral("Note/a.txt"))));
    EXPECT_EQ(read(disk(QStringLiteral("Note/a.txt"))), "a");
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/c.txt"))));
    EXPECT_EQ(filter().size(), 0u);

    // Another file system: copied, then the source goes to the trash.
    fs.failOn(FsOp::rename, disk(QStringLiteral("Note/a.txt")), EXDEV);
    // The new error for the same path takes the place of EBUSY. Document/sub does not exist yet,
    // so the move has to create it.
    EXPECT_TRUE(runTask(moveTo(file(QStringLiteral("Note/a.txt")), file(QStringLiteral("Document/sub/c.txt")))));
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/a.txt"))));
    EXPECT_EQ(read(disk(QStringLiteral("Document/sub/c.txt"))), "a");
    EXPECT_EQ(trashedPaths(), QStringList{disk(QStringLiteral("Note/a.txt"))});

    // A download temporary file moved across file systems is deleted, not trashed.
    const QString temporary = runTask(createDownloadTempFile(QStringLiteral("Note\\d.txt"), QStringLiteral("hash")));
    // The call above yields only a path, so the test creates the file itself.
    QFile out(temporary);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("d");
    // Closing flushes the buffered byte; before that, the move could copy an empty file.
    out.close();
    fs.failOn(FsOp::rename, temporary, EXDEV);
    EXPECT_TRUE(runTask(moveTo(LocalEntity{temporary, LocalEntity::Kind::file}, file(QStringLiteral("Note/d.txt")))));
    EXPECT_FALSE(exists(temporary));
    EXPECT_EQ(read(disk(QStringLiteral("Note/d.txt"))), "d");
    // Still one entry, the a.txt from the step before.
    EXPECT_EQ(trashedPaths().size(), 1);

    // A case-only rename replaces nothing: the target's move and create, the source's delete.
    filter().clear();
    EXPECT_TRUE(runTask(moveTo(file(QStringLiteral("Note/b.txt")), file(QStringLiteral("Note/B.txt")))));
    EXPECT_EQ(read(disk(QStringLiteral("Note/B.txt"))), "b");
    // Counted before the entries are consumed, so these three are the complete set for the rename.
    EXPECT_EQ(filter().size(), 3u);
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\B.txt"), Type::move));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\B.txt"), Type::create));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\b.txt"), Type::delete_));

    // Two spellings that are two files: the move replaces the other one.
    write(QStringLiteral("Note/b.txt"), "other");
    EXPECT_TRUE(runTask(moveTo(file(QStringLiteral("Note/b.txt")), file(QStringLiteral("Note/B.txt")))));
    EXPECT_EQ(read(disk(QStringLiteral("Note/B.txt"))), "other");
    // The replaced file is announced as deleted and its path as modified, which the plain
    // case-only rename did not do.
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\B.txt"), Type::delete_));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\B.txt"), Type::modify));

    // Takes relative paths with backslashes; a missing source gives false and no exception.
    EXPECT_FALSE(runTask(moveToByPath(QStringLiteral("Note\\none"), QStringLiteral("Note\\other"))));
}

TEST_F(FileOperationsTest, AFolderIsNeverMovedBelowItself) {
    write(QStringLiteral("Note/A/sub/a.txt"), "a");
    // The target lies inside the source. The refusal is a false result, and the checks below show
    // that it comes before the disk, the trash or the filter changes.
    EXPECT_FALSE(runTask(moveTo(folder(QStringLiteral("Note/A")), folder(QStringLiteral("Note/A/sub/A")))));
    EXPECT_EQ(read(disk(QStringLiteral("Note/A/sub/a.txt"))), "a");
    EXPECT_FALSE(exists(disk(QStringLiteral("Note/A/sub/A"))));
    EXPECT_TRUE(trashedPaths().isEmpty());
    EXPECT_EQ(filter().size(), 0u);
}

TEST_F(FileOperationsTest, CopiesAndFolders) {
    write(QStringLiteral("Note/a.pdf"), "content");
    // The folder sub is missing, so the copy creates it and announces it along with the file's
    // create and modify.
    EXPECT_TRUE(runTask(copy(file(QStringLiteral("Note/a.pdf")), file(QStringLiteral("Note/sub/c.pdf")))));
    EXPECT_EQ(read(disk(QStringLiteral("Note/sub/c.pdf"))), "content");
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\sub\\c.pdf"), Type::create));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\sub\\c.pdf"), Type::modify));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\sub"), Type::create));

    EXPECT_FALSE(runTask(copy(file(QStringLiteral("Note/none.pdf")), file(QStringLiteral("Note/d.pdf")))));
    // Zero covers both calls: the three entries above were the whole set, and the failed copy
    // added none.
    EXPECT_EQ(filter().size(), 0u);
    {
        // The block limits the failures to this one copy; createFolder below needs a working
        // makeDirectory.
        iw::test::FailingFileSystemOps fs;
        for (FsOp op : {FsOp::stat, FsOp::copy, FsOp::makeDirectory}) fs.failOn(op, QString(), EIO);
        // Source and target are the same path. With stat, copy and makeDirectory failing, success
        // means that the call did not depend on any of them.
        EXPECT_TRUE(runTask(copy(file(QStringLiteral("Note/a.pdf")), file(QStringLiteral("Note/a.pdf")))));
    }

    EXPECT_TRUE(runTask(createFolder(folder(QStringLiteral("Note/New/Deep")))));
    EXPECT_TRUE(QFileInfo(disk(QStringLiteral("Note/New/Deep"))).isDir());
    // Each folder level that had to be created is announced separately, here New and Deep.
    EXPECT_EQ(filter().size(), 2u);
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\New"), Type::create));
    EXPECT_TRUE(filter().consumeFilter(QStringLiteral("Note\\New\\Deep"), Type::create));
    // A folder that already exists gives false and announces nothing.
    EXPECT_FALSE(runTask(createFolder(folder(QStringLiteral("Note/New")))));
    EXPECT_EQ(filter().size(), 0u);
}

TEST_F(FileOperationsTest, PathsOutsideTheRootAreRefused) {
    write(QStringLiteral("Note/a.pdf"));
    QTemporaryDir outside;
    const QString stranger = outside.path() + QStringLiteral("/x");
    QFile(stranger).open(QIODevice::WriteOnly);
    // True stands for PATH_ILLEGAL alone: a task that finishes or fails with another code gives
    // false. The task is moved in, so each call needs a fresh one.
    const auto refused = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (const SyncException& error) {
            return error.code() == ErrorCode::PATH_ILLEGAL;
        }
        return false;
    };
    // The text starts with the root but climbs out of it: Note/.. is the root, the next .. its
    // parent. Comparing prefixes of the raw path would let it through.
    EXPECT_TRUE(refused(createFolder(folder(QStringLiteral("Note/../../x")))));
    EXPECT_TRUE(refused(delete_(LocalEntity{stranger, LocalEntity::Kind::file}, std::make_shared<QStringList>())));
    EXPECT_TRUE(refused(copy(file(QStringLiteral("Note/a.pdf")), LocalEntity{stranger, LocalEntity::Kind::file})));
    EXPECT_TRUE(refused(moveTo(file(QStringLiteral("Note/a.pdf")), file(QStringLiteral("Note/../../x")))));
    EXPECT_TRUE(refused(copyDelete(file(QStringLiteral("Note/a.pdf")), stranger)));
    // The root itself is refused too, not just paths beyond it.
    EXPECT_TRUE(refused(deleteFile(LocalEntity{root, LocalEntity::Kind::directory})));
    EXPECT_TRUE(exists(stranger));
    EXPECT_TRUE(exists(disk(QStringLiteral("Note/a.pdf"))));
    EXPECT_FALSE(exists(outside.path() + QStringLiteral("/../x")));
}

TEST_F(FileOperationsTest, CacheFoldersAndNames) {
    const QString first = runTask(createDownloadTempFile(QStringLiteral("Note\\a.pdf"), QStringLiteral("abc")));
    EXPECT_EQ(runTask(createDownloadTempFile(QStringLiteral("Note\\a.pdf"), QStringLiteral("abc"))), first);
    // The name is the digest of the hash text, an underscore and the digest of the relative path.
    // The same pair therefore gives the same name again, and another path with the same hash gets
    // another one.
    EXPECT_EQ(first, downloadCacheFolder() + QStringLiteral("/900150983cd24fb0d6963f7d28e17f72_") +
                         md5OfCodeUnitLowBytes(QStringLiteral("Note\\a.pdf")));
    // Only the folder is created; the file is left to whoever writes to the path.
    EXPECT_FALSE(exists(first));
    EXPECT_TRUE(QFileInfo(downloadCacheFolder()).isDir());
    EXPECT_TRUE(first.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.cache_sync/download/")));
    const LocalEntity upload = runTask(getUploadTempPath());
    // Unlike the download call, this returns the folder itself and no file name.
    EXPECT_EQ(upload.path, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/.cache_sync/upload"));
    EXPECT_TRUE(QFileInfo(upload.path).isDir());

    // For plain ASCII text the low bytes are the text's own bytes, so this is the ordinary MD5.
    EXPECT_EQ(md5OfCodeUnitLowBytes(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // U+4E2D counts as its low byte 0x2D ("-").
    EXPECT_EQ(md5OfCodeUnitLowBytes(QString(QChar(0x4E2D))), md5OfCodeUnitLowBytes(QStringLiteral("-")));
}

}  // namespace
}  // namespace iw::file_sync::test
