// The listing with stats of the POSIX file system against the plain listing and stats it stands
// for, on a folder holding every kind of entry.

#include "lib_base/sync_directory/file_system_ops.h"
#include "test_support/failing_file_system_ops.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

#include <unistd.h>

namespace iw::test {
namespace {

std::map<QString, EntryInfo> byName(std::vector<ListedEntry> listed) {
    std::map<QString, EntryInfo> found;
    for (ListedEntry& entry : listed) found.emplace(std::move(entry.name), entry.info);
    return found;
}

TEST(FileSystemOpsTest, ListingWithStatsMatchesListThenStat) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    PosixFileSystemOps posix;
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
        EXPECT_EQ(direct.at(QStringLiteral("to sub")).type, links == LinkMode::follow ? EntryType::directory : EntryType::other);
        EXPECT_EQ(direct.at(QStringLiteral("dead")).type, links == LinkMode::follow ? EntryType::missing : EntryType::other);
    }
    EXPECT_THROW(posix.listWithInfo(folder + QStringLiteral("/file"), LinkMode::follow), FileSystemError);
}

}  // namespace
}  // namespace iw::test
