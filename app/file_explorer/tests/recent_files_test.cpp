// The recent-files queries on the world's app database and the manager's list.

#include "browser_fixture.h"

#include "file_explorer/recent_file_manager.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"

namespace iw::file_explorer::test {
namespace {

// Exercises the recent-files table through the two classes that work on it: one records files and
// looks up their page by path, the other moves, removes and watches rows. Paths go in absolute;
// those under the world's root are stored as relative keys, while others keep the full path. Most
// checks run one task to its end and then read the table back, either by the page lookup or by a
// plain select.
class RecentFilesTest : public BrowserTest {
protected:
    db::RecentFileDao dao() const { return DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao(); }
    // Reads the table with its own select, ordered by key, so expected lists follow the keys and
    // not the order of recording.
    std::vector<db::RecentFile> rows() {
        QCoro::Task<db::SqlResult> selecting = DependencyRegistry::instance().find<db::AppDatabase>()->executor().select(
            QStringLiteral("SELECT * FROM recent ORDER BY id"));
        const db::SqlResult result = run(std::move(selecting));
        std::vector<db::RecentFile> all;
        for (std::size_t row = 0; row < result.rows.size(); ++row) all.push_back(db::RecentFilesTable::map(result, row));
        return all;
    }
    QStringList ids() {
        QStringList keys;
        for (const db::RecentFile& row : rows()) keys << row.id;
        return keys;
    }
};

TEST_F(RecentFilesTest, RecordingAPageKeepsOneRowPerFile) {
    run(dao().addLocalRecent(disk(QStringLiteral("Notes/a.pdf")), 3, 5));
    const db::RecentFile first = rows().at(0);
    world->clock().advance(std::chrono::seconds(1));
    run(dao().addLocalRecent(disk(QStringLiteral("Notes/a.pdf")), 12, 9));
    ASSERT_EQ(rows().size(), 1u);
    const db::RecentFile second = rows().at(0);
    EXPECT_EQ(second.id, QStringLiteral("Notes/a.pdf"));
    EXPECT_EQ(second.page, 12);
    // Not the value the page lookup reads: getPageNoByPath() answers 12 below, as in page, while
    // this stays 0.
    EXPECT_EQ(second.pageNo, 0);
    EXPECT_GT(second.updateTime, first.updateTime);
    EXPECT_EQ(second.createTime, first.createTime);
    EXPECT_EQ(second.fileName, QStringLiteral("a.pdf"));
    // The first call passed 5 and the second 9: recording a file again keeps the first size.
    EXPECT_EQ(second.size, 5);

    run(dao().addLocalRecent(disk(QStringLiteral("Notes/a.pdf"))));
    EXPECT_EQ(run(dao().getPageNoByPath(disk(QStringLiteral("Notes/a.pdf")))), 12) << "no page leaves the page";
    run(dao().addLocalRecent(disk(QStringLiteral("Notes/b.pdf"))));
    // A file recorded without a page answers no value, which differs from page 0.
    EXPECT_EQ(run(dao().getPageNoByPath(disk(QStringLiteral("Notes/b.pdf")))), std::nullopt);

    run(dao().addLocalRecent(QStringLiteral("/elsewhere/c.pdf"), 4));
    EXPECT_TRUE(ids().contains(QStringLiteral("/elsewhere/c.pdf")));
    EXPECT_EQ(run(dao().getPageNoByPath(QStringLiteral("/elsewhere/c.pdf"))), 4);
}

TEST_F(RecentFilesTest, KeysFollowMovesOfFilesAndFolders) {
    run(dao().addLocalRecent(disk(QStringLiteral("Notes/a.pdf")), 7));
    run(dao().addLocalRecent(disk(QStringLiteral("Notes/b.pdf")), 1));
    // The target already has a row of its own. Keys are unique, so the moved row replaces it: one
    // row is left, with page 7 from a.pdf and not 1 from b.pdf.
    run(RecentFileManager::instance().updatePathNow(SFile::fromPath(disk(QStringLiteral("Notes/a.pdf"))), disk(QStringLiteral("Notes/b.pdf"))));
    EXPECT_EQ(ids(), QStringList{"Notes/b.pdf"});
    EXPECT_EQ(run(dao().getPageNoByPath(disk(QStringLiteral("Notes/b.pdf")))), 7);

    // The names probe the prefix match. In an SQL LIKE pattern the underscore of N_tes stands for
    // any one character, so unescaped it would catch Notes too; Notes2 begins like Notes but is
    // another folder.
    for (const char* path : {"Notes/Sub/c.note", "Notes2/x.note", "N_tes/y.note"}) run(dao().addLocalRecent(disk(QString::fromUtf8(path))));
    run(RecentFileManager::instance().updatePathNow(SDirectory::fromPath(disk(QStringLiteral("N_tes"))), disk(QStringLiteral("Other"))));
    // Keys sort by character code: "Sub" precedes "b" as a capital, and "Notes/" precedes "Notes2"
    // because the slash comes before the digit.
    EXPECT_EQ(ids(), (QStringList{"Notes/Sub/c.note", "Notes/b.pdf", "Notes2/x.note", "Other/y.note"}));
    run(RecentFileManager::instance().updatePathNow(SDirectory::fromPath(disk(QStringLiteral("Notes"))), disk(QStringLiteral("Books"))));
    EXPECT_EQ(ids(), (QStringList{"Books/Sub/c.note", "Books/b.pdf", "Notes2/x.note", "Other/y.note"}));

    // Takes stored keys, not absolute paths as the calls above do.
    run(RecentFileManager::instance().removeIds({QStringLiteral("Books/b.pdf"), QStringLiteral("Other/y.note")}));
    EXPECT_EQ(ids(), (QStringList{"Books/Sub/c.note", "Notes2/x.note"}));
}

TEST_F(RecentFilesTest, TheListIsNewestFirstAndFollowsChanges) {
    std::vector<std::vector<RecentFile>> lists;
    // Declared after the vector its callback fills, so it is destroyed first and cannot call into
    // a vector that is gone.
    const std::unique_ptr<db::WatchedQuery> watching =
        RecentFileManager::instance().watch([&](const std::vector<RecentFile>& files) { lists.push_back(files); });
    run(dao().addLocalRecent(disk(QStringLiteral("Note/old.pdf")), 2));
    world->clock().advance(std::chrono::seconds(1));
    run(dao().addLocalRecent(disk(QStringLiteral("Note/new.pdf")), 5));
    // Shorter lists may arrive on the way, so the wait is for two rows and only the last list is
    // compared.
    ASSERT_TRUE(settleUntil([&] { return !lists.empty() && lists.back().size() == 2; }));
    EXPECT_EQ(lists.back()[0].id, QStringLiteral("Note/new.pdf"));
    EXPECT_EQ(lists.back()[1].fileName, QStringLiteral("old.pdf"));
}

}  // namespace
}  // namespace iw::file_explorer::test
