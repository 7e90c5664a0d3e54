// The recent files table and the transfer tasks with their operations on AppDatabase.

#include "database_fixture.h"

#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"

namespace iw::db::test {
namespace {

using iw::test::runTask;

// Exercises the recent files table and the transfer tasks, both through typed change sets and
// AppDatabase operations and through raw SQL. Each test gets its own open database and an
// installed FakeClock, which makes creation times predictable. Tests of watches collect each
// delivered result in a local list, call settle after the last write, and only then compare the
// whole sequence. Tests of tasks read the row back after an operation, so both the reported row
// count and the stored state are checked.
class RecentAndTasksTest : public DatabaseTest {
protected:
    RecentAndTasksTest() : database(openApp(QStringLiteral("default"))) { clock.install(); }
    // The clock is a member and is destroyed after this body, so it has to be uninstalled here.
    // The database is closed first, while the clock is still in place.
    ~RecentAndTasksTest() override {
        runTask(database->close());
        setClock(nullptr);
    }
    const SqlExecutor& db() const { return database->executor(); }
    // Watch results can still be pending after a write has finished, so tests call this before
    // they compare what a watch delivered.
    void settle() { settleWatches(db()); }
    // The condition is pasted into the SQL, so it must be fixed text from the test. The default 1
    // is true for every row. Sorting by id makes the indexes used by callers stable.
    std::vector<RecentFile> recentRows(const QString& where = QStringLiteral("1")) {
        const SqlResult result = select(db(), QStringLiteral("SELECT * FROM recent WHERE %1 ORDER BY id").arg(where));
        std::vector<RecentFile> rows;
        for (std::size_t i = 0; i < result.rows.size(); ++i) rows.push_back(RecentFilesTable::map(result, i));
        return rows;
    }
    DownloadTask task(std::int64_t id) {
        return DownloadTasksTable::map(select(db(), QStringLiteral("SELECT * FROM download_tasks WHERE id = ?1"), {id}), 0);
    }
    // Without a user id the task is stored under the user local. value() throws if addTask gives
    // no task, which ends the test instead of continuing with a made-up id.
    std::int64_t addUpload(std::optional<QString> userId = std::nullopt) {
        const std::optional<DownloadTask> added = runTask(database->addTask(
            QStringLiteral("/home/u/a.pdf"), QStringLiteral("a.pdf"), QStringLiteral("{}"), QStringLiteral("folder-9"), userId));
        return added.value().id;
    }
    static std::vector<QString> owners(const std::vector<DownloadTask>& tasks) {
        std::vector<QString> users;
        for (const DownloadTask& t : tasks) users.push_back(t.userId);
        return users;
    }

    // Declared before the database, so it is destroyed after it.
    iw::test::FakeClock clock;
    std::unique_ptr<AppDatabase> database;
};

TEST_F(RecentAndTasksTest, RecentInsertFormAndPlainInsertsTakeTheirDefaults) {
    // The insert form marks the file as local, while the raw INSERT below omits is_local and gets
    // the column's default 0. The two rows show that these defaults differ.
    runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(5, QStringLiteral("a.pdf"), QStringLiteral("docs/a.pdf"), 10, 6)));
    execute(db(), QStringLiteral("INSERT INTO recent (create_time, update_time, directory_id, file_name, id, md5, size, user_id) "
                                 "VALUES (1, 2, '', 'b', 'docs/b.pdf', '', 0, '')"));
    const std::vector<RecentFile> rows = recentRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].toString(), QStringLiteral("RecentFile(createTime: 5, updateTime: 6, directoryId: , fileName: a.pdf, "
                                                 "id: docs/a.pdf, md5: , page: null, pageNo: 0, size: 10, userId: , isLocal: true)"));
    EXPECT_FALSE(rows[1].isLocal);
    EXPECT_TRUE(rows[0].toJson().at("page").is_null());
    // With only the id given, the insert is refused for its missing required fields.
    EXPECT_THROW(runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion{.id = QStringLiteral("x")})), InvalidDataError);
}

TEST_F(RecentAndTasksTest, RecentIsKeyedByTheExactPath) {
    for (const char* path : {"docs/a.pdf", "Docs/A.pdf"})
        runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(1, QStringLiteral("a.pdf"), QString::fromLatin1(path), 1, 1)));
    EXPECT_EQ(recentRows().size(), 2u) << "letter case counts";
    // REPLACE removes the row with the same id and inserts a new one, so columns left out here
    // take their defaults rather than the old values. Docs/A.pdf has a different key and is not
    // affected.
    execute(db(), QStringLiteral("INSERT OR REPLACE INTO recent (create_time, update_time, directory_id, file_name, id, md5, page, size, user_id) "
                                 "VALUES (1, 9, '', 'a.pdf', 'docs/a.pdf', '', 4, 1, '')"));
    const std::vector<RecentFile> rows = recentRows(QStringLiteral("id = 'docs/a.pdf'"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].page, 4);
    EXPECT_EQ(rows[0].updateTime, 9);
}

TEST_F(RecentAndTasksTest, RecentFolderPrefixTakesNoWildcardsAndKeepsCase) {
    // Near misses for the prefix a/b/: a/bc/x lacks the slash after b, and A/b/x differs only in
    // case, which SQLite's LIKE would ignore by default.
    for (const char* path : {"a/b/x", "a/bc/x", "A/b/x", "a_b/x", "a/b/c/y"})
        runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(1, QStringLiteral("x"), QString::fromLatin1(path), 1, 1)));
    const SqlResult below = select(db(), QStringLiteral("SELECT id FROM recent WHERE %1 ORDER BY id").arg(pathPrefixCondition(QStringLiteral("id"), 1)),
                                   {QStringLiteral("a/b/")});
    ASSERT_EQ(below.rows.size(), 2u);
    // The deeper path sorts first because c comes before x.
    EXPECT_EQ(text(below.rows[0].values[0]), QStringLiteral("a/b/c/y"));
    EXPECT_EQ(text(below.rows[1].values[0]), QStringLiteral("a/b/x"));
}

TEST_F(RecentAndTasksTest, WatchedRecentListIsNewestFirstAfterEveryWrite) {
    std::vector<QStringList> lists;
    // The callback first receives the current result, here an empty list, and then one result per
    // write.
    auto watch = db().watch(QStringLiteral("SELECT * FROM recent ORDER BY update_time DESC"), {}, [&](const SqlResult& result) {
        QStringList ids;
        for (std::size_t i = 0; i < result.rows.size(); ++i) ids << RecentFilesTable::map(result, i).id;
        lists.push_back(ids);
    });
    runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(1, QStringLiteral("a"), QStringLiteral("a"), 1, 10)));
    runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(1, QStringLiteral("b"), QStringLiteral("b"), 1, 20)));
    runTask(updateRows<RecentFilesTable>(db(), RecentFilesCompanion{.updateTime = std::int64_t{30}}, QStringLiteral("id = ?1"), {QStringLiteral("a")}));
    // A raw statement also has to reach the watch, not just the typed inserts and updates.
    execute(db(), QStringLiteral("DELETE FROM recent WHERE id IN ('b')"));
    settle();
    // The update times explain the order: a has 10, then b arrives with 20 and goes first, then a
    // rises to 30 and overtakes it, and finally b is deleted.
    EXPECT_EQ(lists, (std::vector<QStringList>{{}, {"a"}, {"b", "a"}, {"a", "b"}, {"a"}}));
}

TEST_F(RecentAndTasksTest, TaskOperationsCountTheirRowsAndSetTheirStates) {
    const std::int64_t id = addUpload();
    const DownloadTask added = task(id);
    // The exact creation time can be expected only because the fake clock is installed. For this
    // upload, savedDir holds the path of the file itself.
    EXPECT_EQ(added.toString(), QStringLiteral("DownloadTask(id: %1, status: DownloadTaskStatus.enqueued, receive: 0, total: 0, "
                                               "fileName: a.pdf, savedDir: /home/u/a.pdf, headers: {}, timeCreated: 1709629621000, "
                                               "fileId: folder-9, type: TaskType.upload, userId: local)").arg(id));
    // The steps share one row and build on each other, so their order matters. Completing with
    // total 0, for instance, expects the receive of 40 left by the progress step.
    struct Step {
        const char* name;
        std::function<QCoro::Task<std::int64_t>(std::int64_t id)> operation;
        std::int64_t changed;
        DownloadTaskStatus status;
        std::int64_t receive;
        std::int64_t total;
    } steps[] = {
        {"resume", [&](std::int64_t t) { return database->resumeTask(t); }, 1, DownloadTaskStatus::running, 0, 0},
        {"progress", [&](std::int64_t t) { return database->updateTask(40, 100, t); }, 1, DownloadTaskStatus::running, 40, 100},
        {"pause", [&](std::int64_t t) { return database->pauseTask(t); }, 1, DownloadTaskStatus::paused, 40, 100},
        {"complete with total 0 keeps receive", [&](std::int64_t t) { return database->completeTask(t, 0); }, 1,
         DownloadTaskStatus::complete, 40, 0},
        {"progress after complete runs again", [&](std::int64_t t) { return database->updateTask(50, 60, t); }, 1,
         DownloadTaskStatus::running, 50, 60},
        {"fail", [&](std::int64_t t) { return database->failedTask(t); }, 1, DownloadTaskStatus::failed, 50, 60},
        {"unknown id", [&](std::int64_t t) { return database->resumeTask(t + 100); }, 0, DownloadTaskStatus::failed, 50, 60},
        {"unknown id completes nothing", [&](std::int64_t t) { return database->completeTask(t + 100, 1); }, 0,
         DownloadTaskStatus::failed, 50, 60},
        {"remove nothing", [&](std::int64_t) { return database->removeTasks({}); }, 0, DownloadTaskStatus::failed, 50, 60},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The task is run to its end before the row is read. The steps with an unknown id report
        // 0, and the row must still show the values of the step before.
        EXPECT_EQ(runTask(step.operation(id)), step.changed);
        const DownloadTask row = task(id);
        EXPECT_EQ(row.status, step.status);
        EXPECT_EQ(row.receive, step.receive);
        EXPECT_EQ(row.total, step.total);
    }
    // Just one of the two ids exists, and the count covers rows actually removed, not ids passed.
    EXPECT_EQ(runTask(database->removeTasks({id, id + 100})), 1);
}

TEST_F(RecentAndTasksTest, TaskIdsKeepRisingAfterRemovals) {
    const std::int64_t first = addUpload();
    const std::int64_t second = addUpload();
    // Empties the table on purpose: a plain SQLite integer key would start again at 1, so the next
    // id can only be higher if used ids are remembered.
    EXPECT_EQ(runTask(database->removeTasks({first, second})), 2);
    EXPECT_GT(addUpload(), second);
}

TEST_F(RecentAndTasksTest, ListenerDeliversTheUsersTasksAfterEveryOperation) {
    iw::test::LogTail log;
    std::vector<std::vector<QString>> local;
    std::vector<std::size_t> signedIn;
    // No user id here means the user local, the same rule as in addUpload.
    auto localWatch = database->listenTaskByUser(std::nullopt, [&](const std::vector<DownloadTask>& tasks) { local.push_back(owners(tasks)); });
    auto userWatch = database->listenTaskByUser(QStringLiteral("1234"), [&](const std::vector<DownloadTask>& tasks) { signedIn.push_back(tasks.size()); });
    const std::int64_t mine = addUpload();
    addUpload(QStringLiteral("1234"));
    runTask(database->resumeTask(mine));
    runTask(database->removeTasks({mine}));
    settle();
    const std::vector<QString> none;
    const std::vector<QString> one{QStringLiteral("local")};
    // The lists stand for the start, the two additions, the resume and the removal. A write to
    // another user's task also triggers a delivery, hence the repeated one after the second
    // addition.
    EXPECT_EQ(local, (std::vector<std::vector<QString>>{none, one, one, one, none}));
    // The same five moments for user 1234, whose only task appears with the second addition and is
    // untouched by what happens to the other.
    EXPECT_EQ(signedIn, (std::vector<std::size_t>{0, 0, 1, 1, 1}));
    EXPECT_TRUE(log.matching(QStringLiteral("userId ;;;;")).isEmpty()) << "the trace goes to the console only";
}

TEST_F(RecentAndTasksTest, StoredEnumerationsReadByPositionAndAnUnknownStatusReachesTheListener) {
    const std::int64_t id = addUpload();
    // The column holds the enumerator's position, so reordering TaskType would change the meaning
    // of stored rows.
    execute(db(), QStringLiteral("UPDATE download_tasks SET type = 0"));
    EXPECT_EQ(task(id).type, TaskType::download);
    execute(db(), QStringLiteral("UPDATE download_tasks SET type = 2"));
    EXPECT_EQ(task(id).type, TaskType::direct);

    std::vector<QString> errors;
    // The row is still readable when the listener starts. Only the later status 7 cannot be
    // converted, and it arrives through the error callback instead of being thrown at the writer.
    auto watch = database->listenTaskByUser(
        std::nullopt, [](const std::vector<DownloadTask>&) {},
        [&](std::exception_ptr error) { errors.push_back(errorText(error)); });
    execute(db(), QStringLiteral("UPDATE download_tasks SET status = 7"));
    settle();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], QStringLiteral("cannot read download_tasks.status: 7 is out of the range of DownloadTaskStatus"));
}

}  // namespace
}  // namespace iw::db::test
