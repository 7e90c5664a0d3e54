// The listing with stats of the POSIX file system against the plain listing and stats it stands
// for, on a folder holding every kind of entry; its copies, flushed and unflushed, of sizes
// around its read buffer.

#include "lib_base/sync_directory/file_system_ops.h"
#include "test_support/failing_file_system_ops.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iw::test {
namespace {

// Keys the entries by name, because a directory listing has no fixed order and the two listings
// could not be compared place by place.
std::map<QString, EntryInfo> byName(std::vector<ListedEntry> listed) {
    std::map<QString, EntryInfo> found;
    for (ListedEntry& entry : listed) found.emplace(std::move(entry.name), entry.info);
    return found;
}

TEST(FileSystemOpsTest, ListingWithStatsMatchesListThenStat) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    PosixFileSystemOps posix;
    // Four kinds of entry: a file, a folder, a link to the folder and a link whose target does not
    // exist. The link targets are relative, so they are resolved from the folder that holds the
    // links.
    posix.writeFile(folder + QStringLiteral("/file"), "abc");
    posix.makeDirectory(folder + QStringLiteral("/sub"));
    ASSERT_EQ(::symlink("sub", QFile::encodeName(folder + QStringLiteral("/to sub")).constData()), 0);
    ASSERT_EQ(::symlink("gone", QFile::encodeName(folder + QStringLiteral("/dead")).constData()), 0);

    const FailingFileSystemOps listThenStat;  // the listing through list and stat
    for (const LinkMode links : {LinkMode::follow, LinkMode::noFollow}) {
        const std::map<QString, EntryInfo> direct = byName(posix.listWithInfo(folder, links));
        const std::map<QString, EntryInfo> plain = byName(listThenStat.listWithInfo(folder, links));
        ASSERT_EQ(direct.size(), 4U);
        ASSERT_EQ(plain.size(), 4U);
        for (const auto& [name, info] : direct) {
            const EntryInfo& other = plain.at(name);
            EXPECT_EQ(info.type, other.type) << name.toStdString();
            EXPECT_EQ(info.inode, other.inode) << name.toStdString();
            EXPECT_EQ(info.size, other.size) << name.toStdString();
            EXPECT_EQ(info.modified.tv_nsec, other.modified.tv_nsec) << name.toStdString();
        }
        EXPECT_EQ(direct.at(QStringLiteral("file")).type, EntryType::file);
        EXPECT_EQ(direct.at(QStringLiteral("file")).size, 3);
        // Followed, a link takes the type of its target, and a dead link is reported as missing
        // instead of being left out or failing the listing. Not followed, both links are of type
        // other.
        EXPECT_EQ(direct.at(QStringLiteral("to sub")).type, links == LinkMode::follow ? EntryType::directory : EntryType::other);
        EXPECT_EQ(direct.at(QStringLiteral("dead")).type, links == LinkMode::follow ? EntryType::missing : EntryType::other);
    }
    // Listing something that is not a directory throws and does not return an empty list.
    EXPECT_THROW(posix.listWithInfo(folder + QStringLiteral("/file"), LinkMode::follow), FileSystemError);
}

TEST(FileSystemOpsTest, CopiesKeepBytesModeAndTimesAtEverySize) {
    QTemporaryDir dir;
    PosixFileSystemOps posix;
    const qsizetype mebibyte = 1 << 20;
    // An empty file, a single byte, one byte less and more than a mebibyte, and several mebibytes
    // with a rest, so that full, short and absent last reads all occur.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), mebibyte - 1, mebibyte, mebibyte + 1, 3 * mebibyte + 7}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The second term shifts the pattern every 4096 bytes: byte 0 is 0 but byte 4096 is 1.
        // Without it the content would repeat every 256 bytes and a displaced block could go
        // unnoticed.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 4096);
        const QString from = dir.path() + QStringLiteral("/from%1").arg(size);
        posix.writeFile(from, bytes);
        // Set explicitly, so the mode does not depend on the umask of the process.
        ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0640), 0);
        // The first entry is the access time, the second the modification time, which is the one
        // checked below. They are set after the content, since writing would change them again.
        const timespec times[2] = {{1700000000, 123456789}, {1600000000, 987654321}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, 0), 0);
        for (const bool flushed : {true, false}) {
            SCOPED_TRACE(testing::Message() << size << (flushed ? " flushed" : " unflushed"));
            // Each way of copying gets its own target, so the second copy does not meet a file
            // left by the first.
            const QString to = from + (flushed ? QStringLiteral(".copy") : QStringLiteral(".unflushed"));
            if (flushed) posix.copyFile(from, to);
            else posix.copyFileUnflushed(from, to);
            EXPECT_EQ(posix.readFile(to), bytes);
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &info), 0);
            // The mask removes the file type bits from st_mode and leaves the permissions.
            EXPECT_EQ(info.st_mode & 07777, 0640u);
            EXPECT_EQ(info.st_mtim.tv_sec, 1600000000);
            EXPECT_EQ(info.st_mtim.tv_nsec, 987654321);
        }
    }
    // Called once after all the copies, since it takes a path only to find the file system to
    // flush. A path that does not exist throws.
    posix.flushFileSystem(dir.path());
    EXPECT_THROW(posix.flushFileSystem(dir.path() + QStringLiteral("/missing")), FileSystemError);
}

}  // namespace
}  // namespace iw::test
