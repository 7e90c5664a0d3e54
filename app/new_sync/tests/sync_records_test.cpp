// The record accessor on a real app database: lookups, folder prefixes, moves, list updates.

#include "store_fixture.h"

#include "new_sync/utils/sync_errors.h"

#include "lib_base/database/sql_error.h"

#include <QRegularExpression>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;

// Runs the record accessor against a real database: each test inserts records, calls the accessor
// through runTask and reads the table back. A live record has a path; a deleted one has none and
// keeps its former place in deletePath, while lastPath tells where a record was last synced. The
// tests follow these three fields through lookups, deletions, and moves of files and folders.
// Moves and list updates touch several rows, so they must take effect as a whole or leave the
// table unchanged. The fixed moveTime makes the names built from it predictable.
class SyncRecordsTest : public StoreTest {
protected:
    const QDateTime moveTime = QDateTime::fromMSecsSinceEpoch(1709647629123);
};

TEST_F(SyncRecordsTest, LookupsCompareExactlyOrIgnoringAllCase) {
    insert({.path = QStringLiteral("Note\\A.txt")});
    // Its lower case form lies outside ASCII, so folding plain letters alone would not find it.
    insert({.path = QStringLiteral("Note\\Ä.txt")});
    const SyncRecord gone = insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\old.txt"), .lastPath = QStringLiteral("x")});
    // A decoy: its lastPath is the path searched for, but its deletePath is another.
    insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\other.txt"), .lastPath = QStringLiteral("Note\\old.txt")});
    const SyncRecord liveWithDeletePath = insert({.path = QStringLiteral("Note\\live.txt"), .deletePath = QStringLiteral("Note\\old.txt")});

    EXPECT_EQ(byPath(QStringLiteral("Note\\a.txt")), std::nullopt);
    EXPECT_EQ(paths(runTask(dao().loadByPathIgnoreCase(QStringLiteral("Note\\a.txt")))), QStringList{"Note\\A.txt"});
    EXPECT_EQ(paths(runTask(dao().loadByPathIgnoreCase(QStringLiteral("note\\ä.txt")))), QStringList{"Note\\Ä.txt"});
    // Despite its name the lookup compares deletePath, not lastPath. It finds the deleted record
    // and the live one that carries the same deletePath, and leaves out the decoy.
    const SyncRecords deleted = runTask(dao().loadByLastPath(QStringLiteral("Note\\old.txt")));
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].id, gone.id);
    EXPECT_EQ(deleted[1].id, liveWithDeletePath.id);

    // A record without a path is deleted by its deletePath. The live record with the same
    // deletePath must survive, hence 1 and not 2.
    EXPECT_EQ(runTask(dao().deleteByPath(QStringLiteral("Note\\old.txt"))), 1);
    EXPECT_TRUE(byPath(QStringLiteral("Note\\live.txt")));
    EXPECT_EQ(runTask(dao().deleteByPath(QStringLiteral("Note\\A.txt"))), 1);
    // Five records were inserted and two deletions took one each.
    EXPECT_EQ(all().size(), 3u);
}

TEST_F(SyncRecordsTest, FolderPrefixIsExact) {
    // In an SQL LIKE pattern an underscore matches any character, so myXdir would slip in if it
    // were not escaped. The others test the folder itself, a different case and a longer name with
    // the same beginning.
    for (const char* path : {"Note\\my_dir", "Note\\my_dir\\a", "Note\\myXdir\\b", "note\\MY_DIR\\c", "Note\\my_dirx\\d"})
        insert({.path = QString::fromUtf8(path)});
    insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\my_dir\\gone")});
    insert({.path = std::nullopt, .deletePath = QStringLiteral("Note\\my%dir\\gone")});
    EXPECT_EQ(paths(runTask(dao().loadAllSubFiles(QStringLiteral("Note\\my_dir")))), QStringList{"Note\\my_dir\\a"});
    const SyncRecords deleted = runTask(dao().loadAllDeletedSubFiles(QStringLiteral("Note\\my_dir")));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].deletePath, QStringLiteral("Note\\my_dir\\gone"));

    // The folder gets a new name, the old one followed by "_delete_", eight hex digits and the
    // time in milliseconds. Its children are then filed under that name as deleted.
    const QString marker = runTask(dao().setSubFilesToDelete(QStringLiteral("Note\\my_dir"), moveTime));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Note\\\\my_dir_delete_[0-9a-f]{8}_1709647629123$")).match(marker).hasMatch())
        << marker.toStdString();
    // The child is now found through its deletePath below the marker, and its path is empty.
    const SyncRecords marked = runTask(dao().loadByLastPath(marker + QStringLiteral("\\a")));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].path, std::nullopt);
    EXPECT_EQ(marked[0].eventType, FileEventType::delete_);
    EXPECT_TRUE(byPath(QStringLiteral("Note\\myXdir\\b")));
    // A folder without children still gives a marker and raises no error.
    EXPECT_NE(runTask(dao().setSubFilesToDelete(QStringLiteral("Note\\empty"), moveTime)), marker);
}

TEST_F(SyncRecordsTest, FolderMovesRewriteChildren) {
    struct Case {
        const char* name;
        bool movedInCloud;
        // In path order: a, b, c, e. The text "<null>" stands for a missing last path.
        QStringList expectedLastPaths;
    } cases[] = {
        {"local move keeps last paths", false, {"Note\\old\\a", "<null>", "Note\\elsewhere\\c", "<null>"}},
        // A child never synced keeps none: it still reads as new, not as synced at the new place.
        {"cloud move rewrites those of synced children", true, {"Note\\new_dir\\a", "Note\\new_dir\\b", "Note\\new_dir\\c", "<null>"}},
    };
    for (const Case& c : cases) {
        // Both cases use the same paths, so the rows of the first must go before the second
        // begins.
        for (const SyncRecord& record : all()) runTask(dao().deleteById(record.id));
        insert({.path = QStringLiteral("Note\\old"), .serverId = QStringLiteral("f"), .isFile = false});
        // The children differ in what is known of them: a was synced here, b has a server id but
        // no last path, c was last synced elsewhere, and e has no server id. oldX\d shares the
        // folder's beginning without being inside it.
        insert({.path = QStringLiteral("Note\\old\\a"), .serverId = QStringLiteral("a"), .lastPath = QStringLiteral("Note\\old\\a")});
        insert({.path = QStringLiteral("Note\\old\\b"), .serverId = QStringLiteral("b")});
        insert({.path = QStringLiteral("Note\\old\\c"), .serverId = QStringLiteral("c"), .lastPath = QStringLiteral("Note\\elsewhere\\c")});
        insert({.path = QStringLiteral("Note\\old\\e")});
        insert({.path = QStringLiteral("Note\\oldX\\d")});

        // Moves the folder's own record together with the children below it.
        const SyncRecord moved =
            runTask(dao().onMovedTo(QStringLiteral("Note\\old"), QStringLiteral("Note\\new_dir"), moveTime, c.movedInCloud));
        EXPECT_EQ(moved.path, QStringLiteral("Note\\new_dir")) << c.name;
        EXPECT_FALSE(moved.isFile) << c.name;
        const SyncRecords children = runTask(dao().loadAllSubFiles(QStringLiteral("Note\\new_dir")));
        EXPECT_EQ(paths(children), (QStringList{"Note\\new_dir\\a", "Note\\new_dir\\b", "Note\\new_dir\\c", "Note\\new_dir\\e"})) << c.name;
        QStringList lastPaths;
        for (const SyncRecord& child : children) {
            lastPaths << child.lastPath.value_or(QStringLiteral("<null>"));
            EXPECT_EQ(child.eventType, FileEventType::delete_) << c.name;
        }
        // With a cloud move, a, b and c all get their new path as last path, even c, which pointed
        // elsewhere. With a local move the values stay as they were inserted.
        EXPECT_EQ(lastPaths, c.expectedLastPaths) << c.name;
        EXPECT_TRUE(byPath(QStringLiteral("Note\\oldX\\d"))) << c.name;
    }
}

TEST_F(SyncRecordsTest, FileMovesOntoRecords) {
    const SyncRecord source = insert({.path = QStringLiteral("Note\\a.pdf"), .serverId = QStringLiteral("1")});
    const SyncRecord target = insert({.path = QStringLiteral("Note\\b.pdf"), .serverId = QStringLiteral("2")});
    const SyncRecord moved = runTask(dao().onMovedTo(QStringLiteral("Note\\a.pdf"), QStringLiteral("Note\\b.pdf"), moveTime, true));
    // The moved file keeps its own row; the row already at the destination is not reused.
    EXPECT_EQ(moved.id, source.id);
    EXPECT_EQ(moved.path, QStringLiteral("Note\\b.pdf"));
    EXPECT_EQ(moved.lastPath, QStringLiteral("Note\\b.pdf"));
    EXPECT_EQ(moved.eventType, FileEventType::delete_);
    EXPECT_EQ(byPath(QStringLiteral("Note\\b.pdf"))->id, source.id);
    // The former owner of the path has a server id, so it is not deleted but put aside under a
    // "_delete_" name, still findable by that id.
    const SyncRecords aside = runTask(dao().loadByServerId(QStringLiteral("2")));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].id, target.id);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Note\\\\b\\.pdf_delete_[0-9a-f]{8}_1709647629123$"))
                    .match(aside[0].path.value_or(QString()))
                    .hasMatch());

    // Nothing is recorded under the source path, so the move creates a record at the destination,
    // taken to be a file and marked as a move.
    const SyncRecord created = runTask(dao().onMovedTo(QStringLiteral("Note\\x"), QStringLiteral("Note\\y"), moveTime, false));
    EXPECT_EQ(created.path, QStringLiteral("Note\\y"));
    EXPECT_EQ(created.eventType, FileEventType::move);
    EXPECT_TRUE(created.isFile);
    EXPECT_EQ(runTask(dao().loadByPathIgnoreCase(QStringLiteral("Note\\y"))).size(), 1u);

    // The destination's record without a server id gives way to the moved one.
    insert({.path = QStringLiteral("Note\\c.pdf"), .serverId = QStringLiteral("3")});
    insert({.path = QStringLiteral("Note\\d.pdf")});
    const SyncRecord kept = runTask(dao().onMovedTo(QStringLiteral("Note\\c.pdf"), QStringLiteral("Note\\d.pdf"), moveTime, false));
    EXPECT_EQ(kept.serverId, QStringLiteral("3"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\d.pdf"))->serverId, QStringLiteral("3"));
    EXPECT_EQ(byPath(QStringLiteral("Note\\c.pdf")), std::nullopt);
}

TEST_F(SyncRecordsTest, AFailedMoveLeavesTheTableAsItWas) {
    // Both folders have server ids and children, so the move has to put one aside and rewrite the
    // other. That gives many statements at which it can fail.
    insert({.path = QStringLiteral("Note\\old"), .serverId = QStringLiteral("f"), .isFile = false});
    insert({.path = QStringLiteral("Note\\new"), .serverId = QStringLiteral("g"), .isFile = false});
    insert({.path = QStringLiteral("Note\\new\\x"), .serverId = QStringLiteral("h")});
    for (const char* child : {"Note\\old\\a", "Note\\old\\b", "Note\\old\\c"}) insert({.path = QString::fromUtf8(child)});
    const SyncRecords snapshot = all();

    // Fails the n-th statement on the table of the move; counts them when failAt is 0.
    int seen = 0;
    int failAt = 0;
    // With failAt at 0 the comparison cannot hold, since seen is at least 1 when compared.
    // Statements that do not name the table are not counted.
    db::NativeConnection::setStatementProbeForTests([&](const QString& sql) {
        if (!sql.contains(QLatin1String("file_sync_info"))) return;
        if (++seen == failAt) throw db::SqlError(1, 1, QStringLiteral("injected failure"));
    });
    const SyncRecord moved = runTask(dao().onMovedTo(QStringLiteral("Note\\old"), QStringLiteral("Note\\new"), moveTime, true));
    EXPECT_EQ(moved.path, QStringLiteral("Note\\new"));
    const int statements = seen;
    // Guards the loop below: with too few statements it would pass while proving little.
    ASSERT_GT(statements, 5);

    // The probe reads failAt by reference, so the loop moves the failure on by one statement each
    // time.
    for (failAt = 1; failAt <= statements; ++failAt) {
        // The probe has to be off while the table is rebuilt, or the rebuilding would itself be
        // counted and could fail.
        db::NativeConnection::setStatementProbeForTests({});
        for (const SyncRecord& record : all()) runTask(dao().deleteById(record.id));
        for (const SyncRecord& record : snapshot) runTask(dao().insertOrUpdate(record.toCompanion()));
        // Makes sure the rebuilt rows equal the snapshot, so a difference found later comes from
        // the failed move.
        ASSERT_EQ(all(), snapshot);
        // Reset after the rebuild so that statement numbers match those of the counting run.
        seen = 0;
        db::NativeConnection::setStatementProbeForTests([&](const QString& sql) {
            if (!sql.contains(QLatin1String("file_sync_info"))) return;
            if (++seen == failAt) throw db::SqlError(1, 1, QStringLiteral("injected failure"));
        });
        EXPECT_ANY_THROW(runTask(dao().onMovedTo(QStringLiteral("Note\\old"), QStringLiteral("Note\\new"), moveTime, true)))
            << "statement " << failAt;
        // Taken off before the table is read, and also because the probe refers to local variables
        // of this test.
        db::NativeConnection::setStatementProbeForTests({});
        EXPECT_EQ(all(), snapshot) << "statement " << failAt;
    }
}

TEST_F(SyncRecordsTest, ListUpdateWithAMissingRowChangesNothing) {
    SyncRecord a = insert({.path = QStringLiteral("Note\\a")});
    SyncRecord missing = insert({.path = QStringLiteral("Note\\b")});
    // Leaves a record in hand whose row no longer exists.
    runTask(dao().deleteById(missing.id));
    const SyncRecords before = all();
    a.lastMd5 = QStringLiteral("00");
    try {
        // The good record is listed first, so its change must be undone or held back when the
        // second one turns out to be missing.
        runTask(dao().updateEntityList({a, missing}));
        ADD_FAILURE() << "no error";
    } catch (const SyncException& error) {
        EXPECT_EQ(error.code(), ErrorCode::SQL_ERROR);
    }
    EXPECT_EQ(all(), before);
    // A single update reports a missing row by returning false, where the list update throws.
    EXPECT_FALSE(runTask(dao().updateEntity(missing)));
    // The same change goes through once the missing record is left out, so that record was what
    // stopped it.
    EXPECT_TRUE(runTask(dao().updateEntityList({a})));
    EXPECT_EQ(byPath(QStringLiteral("Note\\a"))->lastMd5, QStringLiteral("00"));
}

}  // namespace
}  // namespace iw::file_sync::test
