/*
 * Checks path splitting, existence, MD5, folder creation, rename, copy and delete on real files.
 * Each test that touches the disk makes its own QTemporaryDir, which goes away at the end of the
 * test, so no files are shared. The two helpers use QFile directly, so that a fault in FileUtils
 * can't hide in the setup or the check. Helpers that return a task are run to their end with
 * runTask.
 */
#include <plugin_note/common/utils/file_utils.h>

#include <test_support/log_tail.h>
#include <test_support/run_task.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace iw::note {
namespace {

using test::runTask;

// Replaces what the file held. ASSERT_TRUE leaves only this function, so after a failed open the
// calling test still goes on. The bytes are on disk on return, because the QFile destructor closes
// the file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that can't be opened reads as empty, the same as an empty file, so compare with non-empty
// content.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileUtilsTest, NamesAndFoldersOfPaths) {
    // In both columns nullopt means that the part was not found, and an empty string that it was
    // found with nothing in it.
    struct Row {
        const char* path;
        std::optional<QString> name;
        std::optional<QString> dir;
    };
    // The name lies between the last separator and the last dot after it: in "a/b.c.d" these are
    // at 1 and 5, which gives "b.c". In "/a" the separator is at 0, so the folder is empty but
    // present.
    const Row rows[] = {
        {"a/b.c.d", "b.c", "a"},
        {"a\\b.c", "b", "a"},
        {"a.b/c", std::nullopt, "a.b"},  // the only "." is in a folder name
        {"/a", std::nullopt, ""},
        {"a", std::nullopt, std::nullopt},
        {"x/.note", "", "x"},
        {"My_Note.note", "My_Note", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FileUtils::getFileName(row.path), row.name);
        EXPECT_EQ(FileUtils::getFileDir(row.path), row.dir);
    }
    EXPECT_EQ(FileUtils::formatFilePath("a\\b\\c/d"), "a/b/c/d");
}

TEST(FileUtilsTest, ExistenceNeedsANonEmptyFile) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    const QString full = dir.filePath("full");
    writeFile(empty, {});
    writeFile(full, "x");
    EXPECT_FALSE(FileUtils::isFileExistsSync(empty));
    EXPECT_FALSE(runTask(FileUtils::isFileExists(empty)));
    EXPECT_TRUE(FileUtils::isFileExistsSync(full));
    EXPECT_TRUE(runTask(FileUtils::isFileExists(full)));
    EXPECT_FALSE(FileUtils::isFileExistsSync(""));
    EXPECT_FALSE(FileUtils::isFileExistsSync(dir.path()));
}

TEST(FileUtilsTest, Md5OfContentOrEmptyWhenMissing) {
    QTemporaryDir dir;
    writeFile(dir.filePath("abc"), "abc");
    EXPECT_EQ(runTask(FileUtils::getFileMD5(dir.filePath("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    // A missing file gives an empty string and no exception, unlike copyFile with a missing
    // source.
    EXPECT_EQ(runTask(FileUtils::getFileMD5(dir.filePath("missing"))), "");
}

TEST(FileUtilsTest, MkDirCreatesParentsAndLeavesAFileAlone) {
    QTemporaryDir dir;
    FileUtils::mkDir(dir.filePath("a/b/c"));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/c")).isDir());
    writeFile(dir.filePath("plain"), "keep");
    // The path is taken by a file, so no folder can be made; the call must neither throw nor
    // replace the file.
    FileUtils::mkDir(dir.filePath("plain"));
    EXPECT_TRUE(QFileInfo(dir.filePath("plain")).isFile());
    EXPECT_EQ(readFile(dir.filePath("plain")), "keep");
}

TEST(FileUtilsTest, RenameOfAMissingFileAnswersFalseAndLogs) {
    QTemporaryDir dir;
    test::LogTail log;
    EXPECT_FALSE(FileUtils::renameFile(dir.filePath("missing"), dir.filePath("new")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new")));
    EXPECT_EQ(log.matching("rename oldFilePath" + dir.filePath("missing") + ", newFilePath:" + dir.filePath("new"))
                  .size(),
              1);
    // The failed rename left the target free, so the same target serves for the successful one.
    writeFile(dir.filePath("old"), "x");
    EXPECT_TRUE(FileUtils::renameFile(dir.filePath("old"), dir.filePath("new")));
    EXPECT_EQ(readFile(dir.filePath("new")), "x");
}

TEST(FileUtilsTest, CopyOverALongerFileLeavesExactlyTheSourceBytes) {
    QTemporaryDir dir;
    writeFile(dir.filePath("src"), "short");
    // 25 bytes against the 5 of the source: a copy that didn't truncate would leave "shorth longer
    // old content".
    writeFile(dir.filePath("dst"), "a much longer old content");
    EXPECT_TRUE(FileUtils::copyFile(dir.filePath("src"), dir.filePath("dst")));
    EXPECT_EQ(readFile(dir.filePath("dst")), "short");
    // Neither new nor new/folder exists yet, so the copy has to create the parents.
    EXPECT_TRUE(FileUtils::copyFile(dir.filePath("src"), dir.filePath("new/folder/dst")));
    EXPECT_EQ(readFile(dir.filePath("new/folder/dst")), "short");
}

TEST(FileUtilsTest, CopyOfAMissingSourceThrows) {
    QTemporaryDir dir;
    EXPECT_ANY_THROW(FileUtils::copyFile(dir.filePath("missing"), dir.filePath("dst")));
}

TEST(FileUtilsTest, DeleteDirRemovesALinkNotItsTarget) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("outside"));
    writeFile(dir.filePath("outside/kept"), "x");
    QDir().mkpath(dir.filePath("doomed"));
    // A recursive delete that followed this link would erase outside/kept. Without the link the
    // test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("doomed/link")));
    FileUtils::deleteDir(dir.filePath("doomed"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("doomed")));
    EXPECT_EQ(readFile(dir.filePath("outside/kept")), "x");
    writeFile(dir.filePath("file"), "x");
    FileUtils::deleteFile(dir.filePath("file"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("file")));
}

}  // namespace
}  // namespace iw::note
