// The browser's record repository on the real database: folder listings by pattern, renames,
// copies, creates, deletes and the folder watch.

#include "store_fixture.h"

#include "new_sync/file_manager/db_file_repository.h"

#include "test_support/wait_until.h"

namespace iw::file_sync::test {
namespace {

using db::FileEventType;

// Runs the record repository on a database and checks which rows are left and what they hold; the
// paths are rows and no files are touched. A test inserts records, runs one repository task to its
// end and reads the table back through the fixture's helpers. Deleted records stay as rows with a
// null path and the old path in deletePath, so listings have to skip them. Time comes from a clock
// that the tests advance by hand, which lets them tell new stamps from old ones.
class FileRepositoryTest : public StoreTest {
protected:
    DBFileRepository& repository() { return DBFileRepository::instance(); }
    QStringList listed(const QString& folder, bool recursive) {
        // Sorted here so that the expected lists do not depend on the order in which the query
        // returns rows.
        QStringList list = paths(runTask(repository().listFile(folder, recursive)));
        list.sort();
        return list;
    }
};

TEST_F(FileRepositoryTest, ListingsHoldTheFolderContentOnly) {
    // The names are chosen to catch loose matching. Note\AB shares the prefix of Note\A. Read as a
    // regular expression, a+b(1)[x].pdf would match aab1x.pdf, and without an end anchor the .bak
    // name would match as well.
    for (const char* path : {"Note", "Document", "Note\\A", "Note\\A\\x.pdf", "Note\\A\\B", "Note\\A\\B\\y.pdf", "Note\\AB\\z.pdf",
                             "Note\\a+b(1)[x].pdf", "Note\\a+b(1)[x].pdf.bak", "Note\\aab1x.pdf"})
        insert({.path = QString::fromUtf8(path)});
    insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\A\\gone.pdf")});

    // y.pdf is missing because it sits one level deeper, in B.
    const QStringList direct{"Note\\A\\B", "Note\\A\\x.pdf"};
    struct Case {
        const char* name;
        QString folder;
        bool recursive;
        QStringList expected;
    } cases[] = {
        {"direct children", QStringLiteral("Note\\A"), false, direct},
        {"trailing separator", QStringLiteral("Note\\A\\"), false, direct},
        {"recursive", QStringLiteral("Note\\A"), true, {"Note\\A\\B", "Note\\A\\B\\y.pdf", "Note\\A\\x.pdf"}},
        {"top level", QString(), false, {"Document", "Note"}},
        {"dot is the top level", QStringLiteral("."), false, {"Document", "Note"}},
    };
    for (const Case& c : cases) EXPECT_EQ(listed(c.folder, c.recursive), c.expected) << c.name;
    // The ten inserted paths; the deleted record does not count.
    EXPECT_EQ(runTask(repository().listFile(QString(), true)).size(), 10u);

    // Pattern characters in a name match themselves only.
    EXPECT_EQ(paths(runTask(FileDao::current().deleteDir(QStringLiteral("Note\\a+b(1)[x].pdf")))), QStringList{"Note\\a+b(1)[x].pdf"});
    EXPECT_TRUE(byPath(QStringLiteral("Note\\a+b(1)[x].pdf.bak")));
    EXPECT_TRUE(byPath(QStringLiteral("Note\\aab1x.pdf")));
}

TEST_F(FileRepositoryTest, RenamesGuardTheirTargetAndRewriteExactlyTheFolder) {
    insert({.path = QStringLiteral("Note"), .isFile = false});
    insert({.path = QStringLiteral("Note\\a.pdf"), .serverId = QStringLiteral("s1")});
    insert({.path = QStringLiteral("Note\\b.pdf")});
    // A snapshot of the whole table, to show that the refused rename changed no row.
    const SyncRecords before = all();
    try {
        runTask(repository().renameFile(QStringLiteral("Note\\a.pdf"), QStringLiteral("Note\\b.pdf")));
        ADD_FAILURE() << "renamed onto a taken path";
    } catch (const FileRecordError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("target file exist ,Note\\b.pdf"));
        // The error's path is the source, while the target appears in the message.
        EXPECT_EQ(error.path(), QStringLiteral("Note\\a.pdf"));
    }
    EXPECT_EQ(all(), before);
    // No record exists for the folder Missing, so the target has no parent to go into.
    EXPECT_THROW(runTask(repository().renameFile(QStringLiteral("Note\\a.pdf"), QStringLiteral("Missing\\a.pdf"))), FileRecordError);

    clock.advance(std::chrono::hours(1));
    // Differs from the old path in case only, and the record must not count as its own taken
    // target.
    const SyncRecord renamed = runTask(repository().renameFile(QStringLiteral("Note\\a.pdf"), QStringLiteral("Note\\A.pdf")));
    EXPECT_EQ(renamed.path, QStringLiteral("Note\\A.pdf"));
    EXPECT_EQ(renamed.serverId, QStringLiteral("s1"));
    EXPECT_EQ(renamed.eventType, FileEventType::rename);
    // Both sides are cut to whole seconds, so a difference below one second does not matter.
    EXPECT_EQ(renamed.eventTime.toMSecsSinceEpoch() / 1000, std::chrono::duration_cast<std::chrono::seconds>(clock.now().time_since_epoch()).count());

    // A folder rename moves its children, keeping their times, and nothing that only looks alike.
    const SyncRecord child = insert({.path = QStringLiteral("Note\\a_b\\x")});
    insert({.path = QStringLiteral("Note\\a_b"), .isFile = false});
    // In an SQL LIKE pattern "_" stands for any one character, so an unescaped Note\a_b would
    // catch this row too.
    insert({.path = QStringLiteral("Note\\aXb\\x")});
    // Differs in case only. A folder rename matches the exact spelling, although other lookups
    // here ignore case.
    insert({.path = QStringLiteral("note\\A_B\\y")});
    const SyncRecord folder = runTask(repository().renameDir(QStringLiteral("Note\\a_b"), QStringLiteral("Note\\C")));
    EXPECT_EQ(folder.path, QStringLiteral("Note\\C"));
    EXPECT_EQ(folder.eventType, FileEventType::rename);
    const std::optional<SyncRecord> moved = byPath(QStringLiteral("Note\\C\\x"));
    ASSERT_TRUE(moved);
    // The same id shows that the row was updated in place and not replaced by a new one.
    EXPECT_EQ(moved->id, child.id);
    EXPECT_EQ(moved->eventType, FileEventType::rename);
    EXPECT_EQ(moved->eventTime, child.eventTime);
    EXPECT_TRUE(byPath(QStringLiteral("Note\\aXb\\x")));
    EXPECT_TRUE(byPath(QStringLiteral("note\\A_B\\y")));

    // Deleting a path without a record throws NoElementError, not the FileRecordError used for
    // renames.
    EXPECT_THROW(runTask(repository().deleteFile(QStringLiteral("Note\\none.pdf"))), NoElementError);
}

TEST_F(FileRepositoryTest, CopiesAndCreatesMakeNewRecords) {
    insert({.path = QStringLiteral("Note"), .isFile = false});
    insert({.path = QStringLiteral("Note\\s.pdf"), .serverId = QStringLiteral("s1"), .lastMd5 = QStringLiteral("m"), .lastSize = 5});
    // Called with false and no size, the copy keeps s1 and the size 5, and its lastPath is the new
    // path.
    const SyncRecord shared = runTask(repository().copyFile(QStringLiteral("Note\\s.pdf"), QStringLiteral("Note\\t.pdf"), false, std::nullopt));
    EXPECT_EQ(shared.serverId, QStringLiteral("s1"));
    EXPECT_EQ(shared.lastSize, 5);
    EXPECT_EQ(shared.lastPath, QStringLiteral("Note\\t.pdf"));
    // Called with true and 9, the copy loses the server id and takes 9 as its size, but still
    // carries the digest m.
    const SyncRecord local = runTask(repository().copyFile(QStringLiteral("Note\\s.pdf"), QStringLiteral("Note\\u.pdf"), true, 9));
    EXPECT_EQ(local.serverId, std::nullopt);
    EXPECT_EQ(local.lastSize, 9);
    EXPECT_EQ(local.lastMd5, QStringLiteral("m"));
    EXPECT_THROW(runTask(repository().copyFile(QStringLiteral("Note\\none"), QStringLiteral("Note\\v"), true, 0)), FileRecordError);

    // Moves the time past the copies above, so the stamp check further down can tell an updated
    // record from an untouched one.
    clock.advance(std::chrono::hours(1));
    const SyncRecord created = runTask(repository().create(QStringLiteral("Note\\A\\B\\f.pdf"), true, 12));
    EXPECT_EQ(created.path, QStringLiteral("Note\\A\\B\\f.pdf"));
    EXPECT_EQ(created.lastSize, 12);
    // Neither folder had a record, so creating the file adds both, and their lastPath is the
    // file's path, not their own.
    for (const char* folder : {"Note\\A\\B", "Note\\A"}) {
        const std::optional<SyncRecord> record = byPath(QString::fromUtf8(folder));
        ASSERT_TRUE(record) << folder;
        EXPECT_FALSE(record->isFile);
        EXPECT_EQ(record->lastPath, QStringLiteral("Note\\A\\B\\f.pdf"));
    }
    // Every record below the nearest recorded folder is stamped now, the earlier copies included.
    EXPECT_EQ(byPath(QStringLiteral("Note\\s.pdf"))->eventTime, created.eventTime);
    try {
        // Another spelling of a recorded path counts as taken, and the error names the recorded
        // spelling, not the requested one.
        runTask(repository().create(QStringLiteral("note\\s.PDF"), true));
        ADD_FAILURE() << "created a second spelling";
    } catch (const FileRecordError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("file already exist"));
        EXPECT_EQ(error.path(), QStringLiteral("Note\\s.pdf"));
    }
    EXPECT_TRUE(runTask(repository().exist(QStringLiteral("NOTE\\A"), false)));
    // The second argument has to agree with the record's kind: Note\A is a folder, so asking for a
    // file gives false.
    EXPECT_FALSE(runTask(repository().exist(QStringLiteral("Note\\A"), true)));
}

TEST_F(FileRepositoryTest, DeletesLeaveMarkers) {
    const SyncRecord folder = insert({.path = QStringLiteral("Note\\A"), .isFile = false});
    insert({.path = QStringLiteral("Note\\A\\x.pdf")});
    insert({.path = QStringLiteral("Note\\A\\B\\y.pdf")});
    insert({.path = QStringLiteral("Note\\AB")});
    const SyncRecord first = runTask(repository().deleteDir(QStringLiteral("Note\\A")));
    // The returned record is the folder as it was before the deletion.
    EXPECT_EQ(first, folder);
    // The three rows of the subtree remain as markers, and Note\AB, which only shares the prefix,
    // keeps its path.
    EXPECT_EQ(paths(all()), (QStringList{"<null>", "<null>", "<null>", "Note\\AB"}));
    for (const SyncRecord& record : all()) {
        if (record.path) continue;
        EXPECT_EQ(record.eventType, FileEventType::delete_);
        EXPECT_TRUE(record.deletePath->startsWith(QStringLiteral("Note\\A"))) << record.deletePath->toStdString();
    }
    const SyncRecord file = runTask(repository().deleteFile(QStringLiteral("note\\ab")));
    // The marker takes the caller's spelling, not the recorded Note\AB. Unlike deleteDir above,
    // this call returns the record after the change.
    EXPECT_EQ(file.deletePath, QStringLiteral("note\\ab"));
    EXPECT_EQ(file.path, std::nullopt);
}

TEST_F(FileRepositoryTest, TheFolderWatchPassesOnChangesOnly) {
    insert({.path = QStringLiteral("Note\\A"), .isFile = false});
    // Declared before the watch, so it is destroyed after it and the callback never writes to a
    // dead vector.
    std::vector<QStringList> seen;
    const std::unique_ptr<db::WatchedQuery> watch =
        repository().watchFile(QStringLiteral("Note\\A"), [&seen](const SyncRecords& records) { seen.push_back(paths(records)); });
    insert({.path = QStringLiteral("Note\\A\\x.pdf")});
    // Waiting here keeps the inserts apart; otherwise both files could arrive in one report.
    ASSERT_TRUE(iw::test::waitUntil([&] { return seen.size() == 1; }));
    insert({.path = QStringLiteral("Note\\other.pdf")});  // the table changes, the folder does not
    insert({.path = QStringLiteral("Note\\A\\y.pdf")});
    // A report for other.pdf would have been the second one, without y.pdf, and would fail the
    // last check.
    ASSERT_TRUE(iw::test::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0], QStringList{"Note\\A\\x.pdf"});
    // A report carries the folder's full listing, not just what was added.
    EXPECT_EQ(seen[1], (QStringList{"Note\\A\\x.pdf", "Note\\A\\y.pdf"}));
}

}  // namespace
}  // namespace iw::file_sync::test
