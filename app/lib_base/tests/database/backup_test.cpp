// The JSON backup of file_sync_info, against golden texts, with the fake clock.

#include "database_fixture.h"

#include "database/durable_file.h"
#include "core/app_paths.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>

namespace iw::db::test {
namespace {

using iw::test::runTask;

// 2025-03-02 09:05:03.250 UTC.
const TimePoint backupMoment{Microseconds(1740906303250000)};

// A file that cannot be opened reads as empty text, which then fails the comparison or the JSON
// parse of the test.
QString readFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The fake clock is installed before the database opens, and the database is closed before the
// clock is taken out, so no database work runs on a clock that is gone.
class BackupTest : public DatabaseTest {
protected:
    BackupTest() : clock(backupMoment) {
        // backup_time carries no zone, so the golden texts hold only with a fixed one. tzset makes
        // the C library take up the change.
        qputenv("TZ", "UTC");
        tzset();
        clock.install();
        database = openApp(QStringLiteral("default"));
    }
    ~BackupTest() override {
        runTask(database->close());
        // The global pointer is cleared before the clock member is destroyed.
        setClock(nullptr);
        setDurableWriteProbeForTests({});
        DatabaseBackupHelper::setSchemaProbeForTests({});
    }
    const SqlExecutor& db() const { return database->executor(); }
    iw::test::FakeClock clock;
    std::unique_ptr<AppDatabase> database;
};

// Only the start of the column list, up to the comma after the first entry, with the indentation
// it has inside the full file. It serves a prefix comparison and is not valid JSON alone.
const char* const emptySchemaColumns = R"([
      {
        "name": "id",
        "type": "INTEGER",
        "notnull": true,
        "dflt_value": null,
        "pk": true
      },)";

TEST_F(BackupTest, EmptyTable) {
    iw::test::LogTail log;
    // An empty name gives the file without a suffix; a name such as run_end is appended after an
    // underscore.
    const QString path = runTask(database->backupTable(QString()));
    EXPECT_EQ(path, applicationSupportDir() + QStringLiteral("/default/database_backups/file_sync_info.json"));
    const QString json = readFile(path);
    EXPECT_TRUE(json.startsWith(QStringLiteral(
        "{\n  \"table_name\": \"file_sync_info\",\n  \"backup_time\": \"2025-03-02T09:05:03.250\",\n"
        "  \"record_count\": 0,\n  \"data\": [],\n  \"schema\": {\n    \"columns\": ")
        + QString::fromLatin1(emptySchemaColumns))) << json.toStdString();
    const auto parsed = nlohmann::ordered_json::parse(json.toStdString());
    EXPECT_EQ(parsed["schema"]["columns"].size(), 15u);
    EXPECT_EQ(QString::fromStdString(parsed["schema"]["sql"].get<std::string>()), FileSyncInfoTable::createSql);
    EXPECT_EQ(log.matching(QStringLiteral("备份完成")).size(), 1);
    // The log line is compared from its end, which leaves out whatever the logger puts in front of
    // the message.
    EXPECT_TRUE(log.matching(QStringLiteral("备份完成"))[0].endsWith(
        QStringLiteral("表 file_sync_info 备份完成，共 0 条记录，保存至: ") + path));
}

TEST_F(BackupTest, RowsWithADeletionRecordAndMicroseconds) {
    execute(db(), QStringLiteral("INSERT INTO file_sync_info (server_id, path, last_path, event_time, event_type) "
                                 "VALUES ('s1', 'a.pdf', 'a.pdf', 1700000000, 'create')"));
    execute(db(), QStringLiteral("INSERT INTO file_sync_info (server_id, path, last_path, delete_path, event_time, event_type, is_file) "
                                 "VALUES ('s2', NULL, 'b.pdf', 'b.pdf', 1700000001, 'delete', 0)"));
    // 250 ms plus 7 µs prints as .250007, while a whole millisecond prints three digits, as in the
    // empty table's .250.
    clock.setNow(backupMoment + Microseconds(7));
    const QString path = runTask(database->backupTable(QStringLiteral("run_end")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/file_sync_info_run_end.json")));
    const auto parsed = nlohmann::ordered_json::parse(readFile(path).toStdString());
    EXPECT_EQ(parsed["backup_time"], "2025-03-02T09:05:03.250007");
    EXPECT_EQ(parsed["record_count"], 2);
    // Values appear as SQLite stores them: flags as 0 or 1, times as integer seconds, and missing
    // values as null instead of being left out. The ordered JSON type keeps the key order, so the
    // text can be compared whole.
    EXPECT_EQ(parsed["data"][1].dump(), R"({"id":2,"server_id":"s2","path":null,"last_path":"b.pdf","delete_path":"b.pdf",)"
                                       R"("last_size":null,"last_modified":null,"last_md5":null,"server_path":null,)"
                                       R"("event_time":1700000001,"event_type":"delete","is_file":0,"is_sync":0,)"
                                       R"("cached_path":null,"sync_status":null})");
}

// A schema that cannot be read does not stop the backup: the file is still written, with the error
// in place of the schema, and the failure is logged once.
TEST_F(BackupTest, SchemaReadErrorGivesAnErrorObject) {
    iw::test::LogTail log;
    DatabaseBackupHelper::setSchemaProbeForTests([] { throw IwError(std::string("schema unreadable")); });
    const auto parsed = nlohmann::ordered_json::parse(readFile(runTask(database->backupTable(QString()))).toStdString());
    EXPECT_EQ(parsed["schema"].dump(), R"({"error":"schema unreadable"})");
    EXPECT_EQ(log.matching(QStringLiteral("获取表 file_sync_info 结构信息失败: schema unreadable")).size(), 1) << log.lines().join(u'\n').toStdString();
}

TEST_F(BackupTest, FailedWriteKeepsTheEarlierFileAndIsPassedOn) {
    iw::test::LogTail log;
    const QString path = runTask(database->backupTable(QString()));
    const QString before = readFile(path);
    // The new row would change the content, so equal text afterwards shows that the earlier file
    // was not replaced.
    execute(db(), QStringLiteral("INSERT INTO file_sync_info (path) VALUES ('new.pdf')"));
    setDurableWriteProbeForTests([](const QString&) { throw IwError(std::string("disk full")); });
    EXPECT_THROW(runTask(database->backupTable(QString())), IwError);
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(log.matching(QStringLiteral("备份表 file_sync_info 失败: disk full")).size(), 1);
}

// The fixture's default database stays open meanwhile, so the folder must follow the object asked
// and not a user shared by the process.
TEST_F(BackupTest, BackupGoesToTheFolderOfTheDatabasesOwnUser) {
    auto other = openApp(QStringLiteral("1234"));
    const QString path = runTask(other->backupTable(QStringLiteral("x")));
    runTask(other->close());
    EXPECT_EQ(path, applicationSupportDir() + QStringLiteral("/1234/database_backups/file_sync_info_x.json"));
}

TEST_F(BackupTest, UpgradedTableListsDeletePathLast) {
    // The fixture has already opened a current database; it is closed and its folder removed so
    // that the version 6 file can take its place.
    runTask(database->close());
    QDir(userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
    QDir().mkpath(userDatabaseFolder(QStringLiteral("default")));
    {
        auto keyed = NativeConnection::open(encryptedDatabasePath(QStringLiteral("default")));
        setupEncryptedDatabaseConnection(*keyed, testPassphrase.toUtf8());
        QString version6 = FileSyncInfoTable::createSql;
        // The old statement is the present one without delete_path, which leaves the 14 columns of
        // version 6.
        version6.remove(QStringLiteral("\"delete_path\" TEXT NULL, "));
        keyed->execute(version6);
        keyed->execute(QStringLiteral("INSERT INTO file_sync_info (path) VALUES ('a')"));
        keyed->execute(QStringLiteral("PRAGMA user_version = 6"));
    }
    // Stored in the fixture's member, so the destructor closes this database.
    database = openApp(QStringLiteral("default"));
    const auto parsed = nlohmann::ordered_json::parse(readFile(runTask(database->backupTable(QString()))).toStdString());
    EXPECT_EQ(parsed["schema"]["columns"].back()["name"], "delete_path");
    EXPECT_EQ(parsed["data"][0].items().begin().key(), "id");
    std::string lastKey;
    for (const auto& item : parsed["data"][0].items()) lastKey = item.key();
    EXPECT_EQ(lastKey, "delete_path");
    // SQLite appends the text of an added column to the stored CREATE statement, so the upgrade
    // shows in the backup's schema too.
    EXPECT_TRUE(QString::fromStdString(parsed["schema"]["sql"].get<std::string>()).contains(QStringLiteral("\"sync_status\" INTEGER NULL, \"delete_path\" TEXT NULL")));
}

// 25 full syncs in a row, each writing its start and end backup, at three paces: the folder keeps
// the last 10 syncs, and older ones only while younger than 7 days (a file exactly 7 days old
// goes). Each file left is the owner's alone; a file that is no backup is never touched.
TEST_F(BackupTest, TheFolderKeepsTheLastTenSyncsAndAWeekOfBackups) {
    struct Pace {
        const char* name;
        std::chrono::hours betweenSyncs;
        int syncsKept;
    };
    // The last backup is written one minute into sync 24. At 12 hours a sync, sync 10 started 14 ×
    // 12 = 168 hours before: its start file is a minute over a week old and its end file exactly a
    // week, so both go and syncs 11 to 24 stay. At a day apart only 7 syncs are younger than a
    // week, so the rule of ten decides.
    const Pace paces[] = {{"a sync a day", std::chrono::hours(24), 10},
                          {"a sync every 12 hours: the last week is 14 syncs", std::chrono::hours(12), 14},
                          {"a sync an hour: all within the week", std::chrono::hours(1), 25}};
    const QString folder = applicationSupportDir() + QStringLiteral("/default/database_backups");
    for (const Pace& pace : paces) {
        // The clock goes back to the first moment for each pace, so files of the pace before must
        // not remain.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile other(folder + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        // Dated 1970, far past the week, so its age alone would have it removed.
        ASSERT_TRUE(other.setFileTime(QDateTime::fromMSecsSinceEpoch(0), QFileDevice::FileModificationTime));
        other.close();
        QStringList expected;
        constexpr int syncs = 25;
        for (int sync = 0; sync < syncs; ++sync) {
            clock.setNow(backupMoment + pace.betweenSyncs * sync);
            for (const char* end : {"_start", "_end"}) {
                const QString name = QStringLiteral("file_sync_info_s%1%2.json").arg(sync, 2, 10, QLatin1Char('0')).arg(QLatin1String(end));
                // The prefix file_sync_info_ has 15 characters and .json has 5, so the name passed
                // on is, for example, s00_start.
                EXPECT_EQ(QFileInfo(runTask(database->backupTable(name.mid(15).chopped(5)))).fileName(), name);
                if (sync >= syncs - pace.syncsKept) expected.append(name);
                // The end backup comes a minute after the start one, so the two differ in age.
                clock.setNow(clock.now() + std::chrono::minutes(1));
            }
        }
        expected.append(QStringLiteral("notes.txt"));
        // Within a sync _end sorts before _start, the reverse of the order they were added in.
        // Hidden files are listed too, so a leftover temporary file would fail the comparison.
        expected.sort();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected) << pace.name;
        for (const QString& name : expected) {
            if (name == QLatin1String("notes.txt")) continue;
            EXPECT_EQ(QFile::permissions(folder + u'/' + name), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
                << pace.name << ' ' << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace iw::db::test
