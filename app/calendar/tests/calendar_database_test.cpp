// The to-do database on real files: opening and converting, the schema version, the user
// folder, and the row operations of both tables.

#include "todo_fixture.h"

#include "lib_base/database/encrypted_sqlite.h"
#include "lib_base/database/native_connection.h"
#include "lib_base/database/sql_error.h"

#include <QFile>
#include <QMap>

#include <atomic>

namespace iw::calendar::test {
namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds to the to-do fixture the paths of a user's plain and encrypted files, a way to make a plain
// file, and a raw keyed connection for changes that the database object does not offer.
class CalendarDatabaseTest : public TodoTest {
protected:
    ~CalendarDatabaseTest() override {
        // The probes are static hooks that outlive a test; left set, they would make statements
        // and exports of later tests fail.
        db::NativeConnection::setStatementProbeForTests({});
        db::setExportProbeForTests({});
    }
    static QString folder(const QString& user = QStringLiteral("12345")) { return supportPath(user); }
    static QString encrypted(const QString& user = QStringLiteral("12345")) { return folder(user) + "/en_calendar_db.sqlite"; }
    static QString plain(const QString& user = QStringLiteral("12345")) { return folder(user) + "/calendar_db.sqlite"; }

    // A plain file of schema version 1 with three tasks and one group, made by the sqlite3 tool.
    static void writePlainWithSqlite3() {
        // The sqlite3 tool creates a missing file but not a missing folder.
        QDir().mkpath(folder());
        // The tables come from the same createSql texts the program uses, so the plain file
        // matches the schema. No task names a group, so all three have a NULL task_list_id.
        const QString sql = TaskTable::createSql + ";\n" + TaskGroupTable::createSql + ";\nPRAGMA user_version = 1;\n" +
                            "INSERT INTO task (task_id, title, last_modified, is_reminder_on, due_time, completed_time, sort, "
                            "sort_completed, sort_time, planned_sort, planned_sort_time) VALUES "
                            "('t1', 'Buy ink', 1, 0, 0, 0, 0, 0, 0, 0, 0), ('t2', 'Call', 1, 0, 0, 0, 1, 0, 0, 0, 0), "
                            "('t3', 'Read', 1, 0, 0, 0, 2, 0, 0, 0, 0);\n"
                            "INSERT INTO task_group (task_list_id, user_id, title, last_modified, create_time) "
                            "VALUES ('g1', '12345', 'Home', 1, 1);\n";
        // A failed ASSERT leaves only this helper; the calling test runs on with the failure
        // recorded.
        const ProgramResult made = runProgram(QStringLiteral("sqlite3"), {plain()}, sql.toUtf8());
        ASSERT_EQ(made.exitCode, 0) << made.output.toStdString();
    }
    // A keyed connection on the user's file, outside any database object.
    static std::unique_ptr<db::NativeConnection> keyed() {
        auto connection = db::NativeConnection::open(encrypted(), db::NativeConnection::OpenMode::existingOnly);
        // The key has to be set before the first real statement, or the file reads as no database.
        db::setupEncryptedDatabaseConnection(*connection, passphrase());
        return connection;
    }
    QStringList storedTaskIds() {
        QStringList ids;
        for (const TaskData& row : runTask(database_->getAllTasks())) ids << row.taskId;
        return ids;
    }
    // Stores the user id as a number, so it has to be all digits. _openConnection() without an
    // argument then finds the folder of this user.
    void signInAs(const QString& userId) {
        auth_->setToken(QStringLiteral("token"));
        StoreJson user = StoreJson::object();
        user["userId"] = userId.toLongLong();
        auth_->userBox().write(auth_keys::user, user);
    }
};

TEST_F(CalendarDatabaseTest, APlainFileIsConvertedIntoAnEncryptedOneOnTheFirstStatement) {
    writePlainWithSqlite3();
    signInAs(QStringLiteral("12345"));
    // Built directly, without a folder argument, so that the folder comes from the signed-in user.
    database_ = std::make_shared<CalendarDatabase>(_openConnection());
    EXPECT_FALSE(QFileInfo::exists(encrypted())) << "nothing opens before the first statement";
    EXPECT_EQ(runTask(database_->getAllTasks()).size(), 3u);
    // Closed first, so that the checks below see the finished files and no connection holds them.
    closeDatabase();

    EXPECT_TRUE(QFileInfo::exists(encrypted()));
    EXPECT_FALSE(QFileInfo::exists(plain()));
    EXPECT_FALSE(QFileInfo::exists(encrypted() + ".tmp"));
    // The ordinary tool has no key and must fail on the file, which shows that its content is
    // really encrypted.
    EXPECT_TRUE(runProgram(QStringLiteral("sqlite3"), {encrypted(), QStringLiteral("SELECT count(*) FROM sqlite_master;")}).output.contains("file is not a database"));
    // Both queries print one value per line, so the three task ids come first and the group title
    // last.
    const ProgramResult read = sqlcipher(encrypted(), "SELECT task_id FROM task ORDER BY task_id; SELECT title FROM task_group;");
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.output.split('\n', Qt::SkipEmptyParts), (QStringList{"t1", "t2", "t3", "Home"})) << read.output.toStdString();
}

TEST_F(CalendarDatabaseTest, AnEmptyEncryptedFileIsReplacedAndAFilledOneWins) {
    writePlainWithSqlite3();
    // Opening for writing is enough to create a file of 0 bytes; the temporary QFile closes it at
    // once.
    QFile(encrypted()).open(QIODevice::WriteOnly);
    open();
    EXPECT_EQ(storedTaskIds().size(), 3u) << "the 0-byte file is no database";
    EXPECT_FALSE(QFileInfo::exists(plain()));

    // Leaves only t3 in the encrypted file, while the new plain file has t1 to t3 again. The ids
    // read later thus tell which of the two files was used.
    runTask(database_->deleteTasks({"t1", "t2"}));
    closeDatabase();
    writePlainWithSqlite3();
    const QByteArray plainBefore = fileBytes(plain());
    open();
    EXPECT_EQ(storedTaskIds(), QStringList{"t3"});
    // When the encrypted file wins, the plain one is neither converted nor deleted, and its bytes
    // stay the same.
    EXPECT_EQ(fileBytes(plain()), plainBefore);
}

TEST_F(CalendarDatabaseTest, AFailedConversionFailsEveryWaitingStatementAndTheNextObjectConverts) {
    writePlainWithSqlite3();
    // Makes the export step of the conversion fail, as a full disk would.
    db::setExportProbeForTests([] { throw IwError(QStringLiteral("disk full")); });
    open();
    // Both statements are issued before either result is awaited, so the second one meets the same
    // failed opening and must report its cause too.
    QCoro::Task<std::vector<TaskData>> first = database_->getAllTasks();
    QCoro::Task<std::vector<TaskGroupData>> second = database_->getAllTaskGroup();
    EXPECT_THROW(runTask(std::move(first)), db::DatabaseSetupError);
    try {
        runTask(std::move(second));
        ADD_FAILURE() << "the second statement ran";
    } catch (const db::DatabaseSetupError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("disk full")) << error.what();
    }
    // The plain file is still the only copy of the data, so a failed conversion must not remove
    // it.
    EXPECT_TRUE(QFileInfo::exists(plain()));
    // Without this the next conversion would run into the same exception.
    db::setExportProbeForTests({});
    reopen();
    EXPECT_EQ(storedTaskIds().size(), 3u);
    EXPECT_FALSE(QFileInfo::exists(plain()));
}

TEST_F(CalendarDatabaseTest, AnUnknownSchemaVersionFailsTheOpenAndLeavesTheFile) {
    open();
    runTask(database_->insertTask(taskRow("t1", "Buy ink")));
    // The raw connection below should be the only one on the file.
    closeDatabase();
    // The temporary connection closes at the end of this statement, so the bytes read next already
    // include the new version.
    keyed()->execute(QStringLiteral("PRAGMA user_version = 2"));
    const QByteArray before = fileBytes(encrypted());
    open();
    try {
        runTask(database_->getAllTasks());
        ADD_FAILURE() << "a version-2 file opened";
    } catch (const db::DatabaseSetupError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("no upgrade step from version 2")) << error.what();
    }
    closeDatabase();
    // Compared after closing, so that a write made while closing would show as well.
    EXPECT_EQ(fileBytes(encrypted()), before);
}

TEST_F(CalendarDatabaseTest, TheUserFolderIsMadeAndOnlyUserIdsAreFolderNames) {
    struct Case {
        const char* name;
        // No value means that nobody is signed in; the files then go into the folder named
        // default.
        std::optional<QString> folder;
        QString expectedFolder;
    } cases[] = {
        {"signed out", std::nullopt, QStringLiteral("default")},
        {"a user id", QStringLiteral("777"), QStringLiteral("777")},
    };
    for (const Case& c : cases) {
        // The folder must not exist yet, or its presence later would not prove that opening made
        // it.
        ASSERT_FALSE(QFileInfo::exists(folder(c.expectedFolder))) << c.name;
        database_ = std::make_shared<CalendarDatabase>(_openConnection(c.folder));
        runTask(database_->insertTask(taskRow("t1", "Buy ink")));
        closeDatabase();
        EXPECT_TRUE(QFileInfo::exists(encrypted(c.expectedFolder))) << c.name;
    }
    // As a folder name this would lead out of the support folder. The refusal shows up at the
    // first statement, and no folder may have been made by then.
    open(QStringLiteral("../x"));
    EXPECT_THROW(runTask(database_->getAllTasks()), db::DatabaseSetupError);
    EXPECT_FALSE(QFileInfo::exists(supportPath("../x")));
}

TEST_F(CalendarDatabaseTest, TaskWritesReplaceByTaskIdAndReadByGroup) {
    open();
    const std::int64_t firstId = runTask(database_->insertTask(taskRow("t1", "Buy ink")));
    TaskData again = taskRow("t1", "Buy red ink", QStringLiteral("g1"));
    const std::int64_t secondId = runTask(database_->insertTask(again));
    // Writing the same task id again replaces the row, and the new row gets a new row id.
    EXPECT_NE(secondId, firstId);
    const std::vector<TaskData> stored = runTask(database_->getAllTasks());
    ASSERT_EQ(stored.size(), 1u);
    // The row id is given by the database, so it is filled in before the whole rows are compared.
    again.id = secondId;
    EXPECT_EQ(stored[0], again);

    // t1 already sits in g1 and t3 goes to g2, so only t2 and t4 have no group.
    runTask(database_->insertTasks({taskRow("t2", "Inbox A"), taskRow("t3", "In g2", QStringLiteral("g2")), taskRow("t4", "Inbox B")}));
    QStringList groupless;
    for (const TaskData& row : runTask(database_->getTasksByGroupId(std::nullopt))) groupless << row.taskId;
    EXPECT_EQ(groupless, (QStringList{"t2", "t4"}));
    EXPECT_EQ(runTask(database_->getTasksByGroupId(QStringLiteral("g1"))).size(), 1u);

    // An update of an unknown task id reports 0 changed rows.
    EXPECT_EQ(runTask(database_->updateTask(taskRow("missing", "x"))), 0);
    TaskData edited = taskRow("t2", "Inbox A, edited");
    edited.detail = QStringLiteral("note");
    EXPECT_EQ(runTask(database_->updateTask(edited)), 1);
    EXPECT_EQ(runTask(database_->getTasksByGroupId(std::nullopt))[0].detail, QStringLiteral("note"));
}

// An update carries the row id its record was read with; the task id decides which row it writes.
TEST_F(CalendarDatabaseTest, AnUpdateWritesTheRowOfItsTaskIdWhateverRowIdItCarries) {
    open();
    runTask(database_->insertTasks({taskRow("t1", "One"), taskRow("t2", "Two")}));
    // Keeps the row id that t1 has now; the insert on the next line replaces that row, so the id
    // is stale afterwards.
    const TaskData readOne = runTask(database_->getAllTasks()).at(0);
    const std::int64_t newOneId = runTask(database_->insertTask(taskRow("t1", "One again")));
    // The replaced t1 has moved behind t2, so the first row is now t2.
    const std::int64_t twoId = runTask(database_->getTasksByGroupId(std::nullopt)).at(0).id;
    struct Case {
        const char* what;
        TaskData row;
        std::int64_t rowId;
        const char* title;
    };
    const Case cases[] = {
        {"the id it was read with, replaced since", readOne, readOne.id, "One, edited"},
        {"another task's row id", taskRow("t2", "Two, edited"), newOneId, "Two, edited"},
        {"its own row id", taskRow("t2", "Two, edited again"), twoId, "Two, edited again"},
        {"no row id", taskRow("t1", "One, edited again"), -1, "One, edited again"},
    };
    QMap<QString, QString> expected{{QStringLiteral("t1"), QStringLiteral("One again")}, {QStringLiteral("t2"), QStringLiteral("Two")}};
    // Taken by value, because the loop fills in the row id and title.
    for (Case c : cases) {
        c.row.id = c.rowId;
        c.row.title = QString::fromUtf8(c.title);
        // Only the entry of this task id changes. In the second case t2 carries the row id of t1,
        // and t1 must keep its title.
        expected[c.row.taskId] = c.row.title;
        EXPECT_EQ(runTask(database_->updateTask(c.row)), 1) << c.what;
        QMap<QString, QString> titles;
        for (const TaskData& stored : runTask(database_->getAllTasks())) titles[stored.taskId] = stored.title;
        EXPECT_EQ(titles, expected) << c.what;
    }
    QList<std::int64_t> rowIds;
    for (const TaskData& stored : runTask(database_->getAllTasks())) rowIds << stored.id;
    // t2 comes first because t1 got its higher row id when it was replaced; the four updates
    // changed neither id.
    EXPECT_EQ(rowIds, (QList<std::int64_t>{twoId, newOneId})) << "row ids stay";
}

TEST_F(CalendarDatabaseTest, GroupsWithoutIdReplaceAndUpdateOneAnother) {
    open();
    // SQLite treats NULLs in a unique column as different from each other, so a constraint alone
    // would keep both A and B. The insert itself has to treat a missing id as one identity.
    runTask(database_->insertTaskGroup({groupRow(std::nullopt, "A"), groupRow(QStringLiteral("g1"), "G")}));
    runTask(database_->insertTaskGroup({groupRow(std::nullopt, "B")}));
    QStringList titles;
    for (const TaskGroupData& row : runTask(database_->getAllTaskGroup())) titles << row.title;
    EXPECT_EQ(titles, (QStringList{"G", "B"})) << "the NULL-id group A went";

    // A second NULL-id row, made outside the replace; both are updated together.
    runTask(database_->insertTaskGroup({groupRow(QStringLiteral("g2"), "D")}));
    closeDatabase();
    // Turns group D into a second row without an id, behind the back of the insert rule.
    keyed()->execute(QStringLiteral("UPDATE task_group SET task_list_id = NULL WHERE task_list_id = 'g2'"));
    open();
    EXPECT_TRUE(runTask(database_->updateTaskGroup(groupRow(std::nullopt, "Renamed"))));
    std::vector<TaskGroupData> rows = runTask(database_->getAllTaskGroup());
    int renamed = 0;
    for (const TaskGroupData& row : rows) {
        if (row.title != "Renamed") continue;
        ++renamed;
        EXPECT_EQ(row.taskListId, std::nullopt);
    }
    // The two are B and the former g2; G has an id and keeps its title.
    EXPECT_EQ(renamed, 2);
    EXPECT_EQ(runTask(database_->getTaskGroupByID(QStringLiteral("g1")))->title, "G");
    EXPECT_EQ(runTask(database_->deleteTaskGroupByID(QStringLiteral("g1"))), 1);
    EXPECT_EQ(runTask(database_->getTaskGroupByID(QStringLiteral("g1"))), std::nullopt);
}

TEST_F(CalendarDatabaseTest, AFailingInsertLeavesTheTablesAsTheyWere) {
    open();
    runTask(database_->insertTasks({taskRow("t1", "Kept"), taskRow("t2", "Kept too")}));
    runTask(database_->insertTaskGroup({groupRow(QStringLiteral("g1"), "Kept")}));
    const std::vector<TaskData> tasksBefore = runTask(database_->getAllTasks());
    const std::vector<TaskGroupData> groupsBefore = runTask(database_->getAllTaskGroup());

    auto inserts = std::make_shared<std::atomic<int>>(0);
    auto failAt = std::make_shared<std::atomic<int>>(1);
    // Counts the statements that start with INSERT and throws at the chosen one. The counters are
    // atomic and shared because the probe can run on another thread and is kept beyond this call.
    db::NativeConnection::setStatementProbeForTests([inserts, failAt](const QString& sql) {
        if (sql.startsWith(QLatin1String("INSERT")) && ++*inserts == *failAt) throw IwError(QStringLiteral("probe"));
    });
    // The very first INSERT fails. Had t1 been removed for its replacement before that, the
    // removal must be undone.
    EXPECT_THROW(runTask(database_->insertTasks({taskRow("t1", "Lost"), taskRow("t9", "Lost")})), IwError);
    *inserts = 0;
    *failAt = 3;
    // The ids run from g0 to g4, so g1 meets the stored group. The third INSERT fails, and the
    // work of the first two must not remain.
    std::vector<TaskGroupData> five;
    for (int i = 0; i < 5; ++i) five.push_back(groupRow(QStringLiteral("g%1").arg(i), "New"));
    EXPECT_THROW(runTask(database_->insertTaskGroup(five)), IwError);
    db::NativeConnection::setStatementProbeForTests({});
    // A row that cannot be made after the first batches went to the worker (the first replaces t1).
    QStringList madeIds{QStringLiteral("t1")};
    // Gives 5000 ids, t1 and then m1 to m4999, enough for several batches before row 3000 throws.
    for (int i = 1; i < 5000; ++i) madeIds << QStringLiteral("m%1").arg(i);
    const auto madeUntil = [madeIds](std::size_t row) -> TaskData {
        if (row == 3000) throw IwError(QStringLiteral("unmade"));
        return taskRow(madeIds[static_cast<qsizetype>(row)], "Lost");
    };
    EXPECT_THROW(runTask(database_->insertTasks(TaskRowSource{madeIds, madeUntil})), IwError);

    // Whole rows are compared, row ids included, so a row that was deleted and written again would
    // be noticed.
    EXPECT_EQ(runTask(database_->getAllTasks()), tasksBefore);
    EXPECT_EQ(runTask(database_->getAllTaskGroup()), groupsBefore);
}

TEST(CalendarRows, JsonFormsRoundTripInColumnOrderAndNeedEveryNotNullKey) {
    TaskData task = taskRow("t1", "Buy ink", QStringLiteral("g1"));
    // The optional fields get values too, so that the round trip would show one that is lost.
    task.id = 7;
    task.links = QStringLiteral("bGluaw==");
    task.dueTime = 1709629621000;
    task.hasSync = true;
    const nlohmann::ordered_json taskJson = task.toJson();
    QStringList keys;
    for (const auto& [key, value] : taskJson.items()) keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"id", "taskListId", "taskId", "title", "detail", "lastModified", "recurrence", "isReminderOn",
                                 "status", "importance", "dueTime", "completedTime", "links", "deleted", "hasSync", "sort",
                                 "sortCompleted", "sortTime", "plannedSort", "plannedSortTime"}));
    EXPECT_EQ(TaskData::fromJson(taskJson), task);

    TaskGroupData group = groupRow(std::nullopt, "Home");
    group.id = 3;
    const nlohmann::ordered_json groupJson = group.toJson();
    // A group without an id is written with an explicit null, not with the key left out.
    EXPECT_EQ(groupJson.dump(), R"({"id":3,"taskListId":null,"userId":"12345","title":"Home","lastModified":1709629621000,)"
                                R"("createTime":1709629621000,"deleted":false,"hasSync":false})");
    EXPECT_EQ(TaskGroupData::fromJson(groupJson), group);

    nlohmann::ordered_json missing = taskJson;
    // One required key is removed and another set to null; both count as missing, and the message
    // names them in column order.
    missing.erase("title");
    missing["sort"] = nullptr;
    try {
        TaskData::fromJson(missing);
        ADD_FAILURE() << "a task without title was read";
    } catch (const db::InvalidDataError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("missing title, sort")) << error.what();
    }
}

TEST(CalendarRows, AnInsertMissingRequiredColumnsNamesThemAndTheGroupFormLeavesANullIdOut) {
    TaskCompanion change = taskRow("t1", "x").toCompanion();
    // A new row leaves its id out, so that the database can assign one.
    EXPECT_FALSE(change.id.present());
    // Absent means that the column is not mentioned at all, which differs from writing NULL.
    change.taskId = Value<QString>::absent();
    change.title = Value<QString>::absent();
    try {
        TaskTable::validateIntegrity(change, true);
        ADD_FAILURE() << "the check passed";
    } catch (const db::InvalidDataError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("missing taskId, title")) << error.what();
    }
    // The second argument tells an insert from an update: an update may leave required columns
    // out, as they keep their stored values.
    EXPECT_NO_THROW(TaskTable::validateIntegrity(change, false));
    // A group leaves a missing list id out of the statement, while a task writes it as NULL.
    EXPECT_FALSE(groupRow(std::nullopt, "A").toCompanion().taskListId.present());
    EXPECT_TRUE(taskRow("t1", "x").toCompanion().taskListId.present()) << "a task's NULL group is written";
}

}  // namespace
}  // namespace iw::calendar::test
