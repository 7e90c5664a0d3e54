// The per-user app database: its encrypted file, the conversion of a plain file, the upgrades
// from older schema versions, and the tables of this layer.

#include "database_fixture.h"

#include "lib_base/database/app_database_migration.h"
#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"

#include <QFile>

namespace iw::db::test {
namespace {

using iw::test::runTask;

// file_sync_info as schema version 6 created it: without delete_path.
const QString fileSyncInfoVersion6 = QStringLiteral(
    "CREATE TABLE \"file_sync_info\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"server_id\" TEXT NULL, "
    "\"path\" TEXT NULL, \"last_path\" TEXT NULL, \"last_size\" INTEGER NULL, \"last_modified\" INTEGER NULL, "
    "\"last_md5\" TEXT NULL, \"server_path\" TEXT NULL, "
    "\"event_time\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
    "\"event_type\" TEXT NULL, \"is_file\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_file\" IN (0, 1)), "
    "\"is_sync\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_sync\" IN (0, 1)), \"cached_path\" TEXT NULL, "
    "\"sync_status\" INTEGER NULL, UNIQUE (\"path\"))");

// Builds database files of older versions by hand, then opens them through the app's own path. The
// new-database flag and the two probes live outside the fixture, so they are reset around each
// test.
class AppDatabaseTest : public DatabaseTest {
protected:
    AppDatabaseTest() { setIsNewDatabase(false); }
    ~AppDatabaseTest() override {
        // Cleared here as well, so a test that stops halfway does not leave a throwing probe to
        // the next one.
        setExportProbeForTests({});
        setMigrationStepProbeForTests({});
    }
    QString plainPath() const { return plainDatabasePath(QStringLiteral("default")); }
    QString encryptedPath() const { return encryptedDatabasePath(QStringLiteral("default")); }

    // A plain file at the schema version with the legacy table and its rows.
    void writePlainVersion5(const std::vector<std::array<const char*, 5>>& rows) {
        // The connection closes when this function returns, before the app opens the file.
        auto plain = createPlain(plainPath());
        plain->execute(InkwardenSqliteInfoTable::createSql);
        // Each row is folder, name, tag, server size and operation. The local size and local hash
        // get fixed values that differ from the server's, so a test can tell which side the
        // upgrade copied.
        for (const auto& [path, name, tag, size, operation] : rows)
            plain->execute(QStringLiteral("INSERT INTO inkwarden_sqlite_info (file_name, server_id, tag, path, local_s_h_a, "
                                          "server_s_h_a, local_size, server_size, operation) VALUES (?1, 'sid', ?2, ?3, 'l', 'md5', '1', ?4, ?5)"),
                           {QString::fromUtf8(name), QString::fromUtf8(tag), QString::fromUtf8(path), QString::fromUtf8(size),
                            QString::fromUtf8(operation).toLongLong()});
        plain->execute(QStringLiteral("PRAGMA user_version = 5"));
    }
    // Only file_sync_info has its old form here; the other tables use their present statements.
    // The rows go in after the tables exist, and the version is stamped last.
    void writeEncryptedVersion6(const QString& rowsSql) {
        QDir().mkpath(userDatabaseFolder(QStringLiteral("default")));
        auto keyed = NativeConnection::open(encryptedPath());
        // The key has to be set before the first statement touches the file, or SQLCipher would
        // not write it encrypted with this passphrase.
        setupEncryptedDatabaseConnection(*keyed, testPassphrase.toUtf8());
        for (const QString& sql : {DevicesTable::createSql, InkwardenSqliteInfoTable::createSql,
                                   MobileInkwardenSqliteInfoTable::createSql, fileSyncInfoVersion6, rowsSql,
                                   QStringLiteral("PRAGMA user_version = 6")})
            keyed->execute(sql);
    }
    static QStringList columnsOf(const SqlExecutor& db, const QString& table) {
        QStringList columns;
        for (const SqlRow& row : select(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)).rows)
            columns << text(row.values[1]);
        return columns;
    }
    static std::int64_t version(const SqlExecutor& db) { return std::get<std::int64_t>(scalar(db, QStringLiteral("PRAGMA user_version"))); }
    std::vector<FileSyncInfoData> syncRows(const SqlExecutor& db) {
        // Ordering by id gives the rows in the order they were inserted, which the index-based
        // checks rely on.
        const SqlResult result = select(db, QStringLiteral("SELECT * FROM file_sync_info ORDER BY id"));
        std::vector<FileSyncInfoData> rows;
        for (std::size_t i = 0; i < result.rows.size(); ++i) rows.push_back(FileSyncInfoTable::map(result, i));
        return rows;
    }
};

// The encryption is checked from outside: the raw header, the sqlite3 shell, which must refuse the
// file, and the sqlcipher shell, which must open it with the passphrase. Ordering sqlite_master by
// rowid lists the tables as they were created; the final 11 is the schema version.
TEST_F(AppDatabaseTest, NewDatabaseIsEncryptedWithTheTablesInCreationOrder) {
    auto database = openApp(QStringLiteral("default"));
    runTask(database->ready());
    EXPECT_TRUE(isNewDatabase());
    EXPECT_EQ(std::get<std::int64_t>(scalar(database->executor(), QStringLiteral("PRAGMA foreign_keys"))), 1);
    // Closed before the raw bytes are read and other programs open the file.
    runTask(database->close());

    QFile file(encryptedPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    const ProgramResult plain = runProgram(QStringLiteral("sqlite3"), {encryptedPath(), QStringLiteral(".tables")});
    EXPECT_NE(plain.exitCode, 0);
    EXPECT_TRUE(plain.output.contains(QStringLiteral("file is not a database"))) << plain.output.toStdString();

    const ProgramResult cli = runProgram(
        QStringLiteral("sqlcipher"), {encryptedPath()},
        "PRAGMA key = '" + testPassphrase.toUtf8() + "';\n"
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid;\n"
        "PRAGMA user_version;\n");
    EXPECT_EQ(cli.output, QStringLiteral("devices\nrecent\ninkwarden_sqlite_info\nmobile_inkwarden_sqlite_info\nfile_sync_info\n"
                                        "knowledge_base\nknowledge\ndownload_tasks\n11\n"));
}

TEST_F(AppDatabaseTest, TheFileAndItsJournalsAreTheOwnersAlone) {
    auto database = openApp(QStringLiteral("default"));
    runTask(database->ready());
    execute(database->executor(), QStringLiteral("INSERT INTO devices VALUES ('tab', 'SN1', '10.0.0.2', 80, 1)"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString file = encryptedPath() + suffix;
        // Which of the side files exist depends on the journal mode, so absent ones are skipped.
        if (!QFileInfo::exists(file)) continue;
        SCOPED_TRACE(file.toStdString());
        // On Unix Qt reports the User bits for whoever runs the test, next to the Owner bits. They
        // are masked out, while any Group or Other bit would still fail the comparison.
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), QFile::ReadOwner | QFile::WriteOwner);
    }
    runTask(database->close());
    // A file an older version left with the umask's mode is set again at the next opening.
    ASSERT_TRUE(QFile::setPermissions(encryptedPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    auto reopened = openApp(QStringLiteral("default"));
    runTask(reopened->ready());
    EXPECT_EQ(QFile::permissions(encryptedPath()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), QFile::ReadOwner | QFile::WriteOwner);
    runTask(reopened->close());
}

TEST_F(AppDatabaseTest, EachUserIdHasItsOwnFile) {
    auto signedOut = openApp(QStringLiteral("default"));
    runTask(signedOut->ready());
    runTask(signedOut->close());
    // The signed-out user's file is compared byte for byte, so any write that strayed into it
    // while user 1234 was open would show.
    const QByteArray before = [&] { QFile f(encryptedPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    auto signedIn = openApp(QStringLiteral("1234"));
    execute(signedIn->executor(), QStringLiteral("INSERT INTO devices VALUES ('tab', 'SN1', '10.0.0.2', 80, 1)"));
    runTask(signedIn->close());
    EXPECT_TRUE(QFileInfo::exists(encryptedDatabasePath(QStringLiteral("1234"))));
    QFile after(encryptedPath());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// Operations 1, 2 and 3 become create, delete and rename. The stored folders become paths relative
// to C:/S with backslashes: folder C:/S/docs and name x.pdf give docs\x.pdf. A deletion keeps no
// path, only last_path and delete_path.
TEST_F(AppDatabaseTest, PlainVersion5FileIsConvertedAndUpgraded) {
    writePlainVersion5({{"C:/S/docs", "x.pdf", "file", "12", "2"},
                        {"C:/S", "a.note", "file", "big", "1"},
                        {"C:/S/old", "b", "folder", "3", "3"},
                        {"C:/S\\docs", "y.pdf", "file", "1", "1"},
                        {"C:/S/docs/", "y.pdf", "file", "1", "1"}});
    auto database = openApp(QStringLiteral("default"));
    // No ready() is awaited here: the first statement already sees the converted and upgraded
    // database.
    const std::vector<FileSyncInfoData> rows = syncRows(database->executor());
    EXPECT_FALSE(isNewDatabase());
    EXPECT_FALSE(QFileInfo::exists(plainPath()));
    EXPECT_EQ(version(database->executor()), 11);
    runTask(database->close());

    // C:/S\docs and C:/S/docs/ both lead to docs\y.pdf, and path is unique in the table, so the
    // fifth row is dropped without failing the upgrade.
    ASSERT_EQ(rows.size(), 4u) << "the second docs\\y.pdf is skipped";
    EXPECT_EQ(rows[0].path, std::nullopt);
    EXPECT_EQ(rows[0].lastPath, QStringLiteral("docs\\x.pdf"));
    EXPECT_EQ(rows[0].deletePath, QStringLiteral("docs\\x.pdf"));
    EXPECT_EQ(rows[0].eventType, FileEventType::delete_);
    // 12 is the server size; the local size was written as 1. The hash below is the server's as
    // well.
    EXPECT_EQ(rows[0].lastSize, 12);
    EXPECT_EQ(rows[0].lastMd5, QStringLiteral("md5"));
    EXPECT_EQ(rows[1].path, QStringLiteral("a.note"));
    EXPECT_EQ(rows[1].lastSize, std::nullopt) << "a size that is no number";
    EXPECT_EQ(rows[1].eventType, FileEventType::create);
    EXPECT_EQ(rows[2].path, QStringLiteral("old\\b"));
    EXPECT_EQ(rows[2].lastPath, std::nullopt);
    EXPECT_FALSE(rows[2].isFile);
    EXPECT_EQ(rows[2].eventType, FileEventType::rename);
    EXPECT_EQ(rows[3].path, QStringLiteral("docs\\y.pdf"));

    // An independent read after closing shows that the rows reached the encrypted file and not
    // just the open connection.
    const ProgramResult cli = runProgram(QStringLiteral("sqlcipher"), {encryptedPath()},
                                         "PRAGMA key = '" + testPassphrase.toUtf8() + "';\nSELECT COUNT(*) FROM file_sync_info;\n");
    EXPECT_EQ(cli.output, QStringLiteral("4\n"));
}

// An encrypted file with content wins over a plain one. A zero-length one counts as absent, so a
// plain file beside it is still converted, and without a plain file a new database is made.
TEST_F(AppDatabaseTest, ConversionCases) {
    struct Case {
        const char* name;
        bool plain;
        enum { none, empty, existing } encrypted;
        bool staleCopy;
        bool converted;  // the plain file's rows end up in the database
    } cases[] = {
        {"plain beside an encrypted file stays untouched", true, Case::existing, false, false},
        {"empty encrypted file alone becomes a new file", false, Case::empty, false, false},
        {"empty encrypted file beside a plain file: conversion", true, Case::empty, false, true},
        {"a stale copy is deleted first", true, Case::none, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no file of the case before decides the
        // outcome.
        QDir(userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        setIsNewDatabase(false);
        // This has to come before the plain file is written; otherwise this opening would convert
        // it.
        if (c.encrypted == Case::existing) runTask(openApp(QStringLiteral("default"))->close());
        if (c.plain) writePlainVersion5({{"C:/S", "a.note", "file", "1", "1"}});
        // Opening for writing creates the file, and the temporary QFile closes it at once, leaving
        // zero bytes.
        if (c.encrypted == Case::empty) QFile(encryptedPath()).open(QIODevice::WriteOnly);
        if (c.staleCopy) {
            QFile stale(temporaryConversionPath(encryptedPath()));
            stale.open(QIODevice::WriteOnly);
            stale.write("half a copy");
        }
        const QByteArray plainBefore = [&] { QFile f(plainPath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // Reset again, because creating the existing encrypted file above may have set the flag.
        setIsNewDatabase(false);

        auto database = openApp(QStringLiteral("default"));
        EXPECT_EQ(syncRows(database->executor()).size(), c.converted ? 1u : 0u);
        // True for the second case alone: a converted plain file is not a new database, and
        // neither is an encrypted one that was already there.
        EXPECT_EQ(isNewDatabase(), !c.plain && c.encrypted != Case::existing);
        runTask(database->close());
        // The plain file goes only once its rows have been taken over. In the first case it must
        // remain, with the same bytes.
        EXPECT_EQ(QFileInfo::exists(plainPath()), c.plain && !c.converted);
        if (c.plain && !c.converted) {
            QFile after(plainPath());
            after.open(QIODevice::ReadOnly);
            EXPECT_EQ(after.readAll(), plainBefore);
        }
        EXPECT_FALSE(QFileInfo::exists(temporaryConversionPath(encryptedPath())));
    }
}

// A setup failure sticks to its database object: the second statement fails like the first,
// without a retry. Recovery takes a new object, which finds the plain file still in place and
// converts it.
TEST_F(AppDatabaseTest, FailedExportKeepsThePlainFileFailsEveryStatementAndTheNextObjectConverts) {
    writePlainVersion5({{"C:/S", "a.note", "file", "1", "1"}});
    setExportProbeForTests([] { throw IwError(std::string("disk full")); });
    auto failed = openApp(QStringLiteral("default"));
    EXPECT_THROW(select(failed->executor(), QStringLiteral("SELECT 1")), DatabaseSetupError);
    EXPECT_THROW(select(failed->executor(), QStringLiteral("SELECT 2")), DatabaseSetupError);
    runTask(failed->close());
    EXPECT_TRUE(QFileInfo::exists(plainPath()));
    // A half-made encrypted file left here would be preferred at the next opening and hide the
    // plain rows.
    EXPECT_FALSE(QFileInfo::exists(encryptedPath()));

    setExportProbeForTests({});
    auto next = openApp(QStringLiteral("default"));
    EXPECT_EQ(syncRows(next->executor()).size(), 1u);
    runTask(next->close());
    EXPECT_FALSE(QFileInfo::exists(plainPath()));
}

TEST_F(AppDatabaseTest, Version1RunsTheStepsOfTheSyncTables) {
    auto plain = createPlain(plainPath());
    plain->execute(QStringLiteral("PRAGMA user_version = 1"));
    // Closes the plain connection before the app converts and deletes the file.
    plain.reset();
    auto database = openApp(QStringLiteral("default"));
    EXPECT_EQ(version(database->executor()), 11);
    // The table is created whole on this path, so its columns stand in the declared order, unlike
    // those of an upgraded version 6 table.
    EXPECT_EQ(columnsOf(database->executor(), QStringLiteral("file_sync_info")), FileSyncInfoTable::columns());
    EXPECT_EQ(columnsOf(database->executor(), QStringLiteral("inkwarden_sqlite_info")), InkwardenSqliteInfoTable::columns());
    runTask(database->close());
}

// A row without a path is a deletion record, so its last_path is copied: a/b.pdf. The second row
// has a path and keeps delete_path null, although its last_path is old.pdf.
TEST_F(AppDatabaseTest, Version6GainsDeletePathLastFilledForDeletionRecords) {
    writeEncryptedVersion6(QStringLiteral(
        "INSERT INTO file_sync_info (path, last_path) VALUES (NULL, 'a/b.pdf'), ('c.pdf', 'old.pdf')"));
    auto database = openApp(QStringLiteral("default"));
    const std::vector<FileSyncInfoData> rows = syncRows(database->executor());
    QStringList expected = FileSyncInfoTable::columns();
    // SQLite adds a column at the end of a table, so delete_path moves from its declared place to
    // the last one.
    expected.move(expected.indexOf(QStringLiteral("delete_path")), expected.size() - 1);
    EXPECT_EQ(columnsOf(database->executor(), QStringLiteral("file_sync_info")), expected);
    runTask(database->close());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].deletePath, QStringLiteral("a/b.pdf"));
    EXPECT_EQ(rows[1].deletePath, std::nullopt);
}

TEST_F(AppDatabaseTest, AFailedUpgradeLeavesTheFileAsItWasAndTheNextOpeningRepeatsIt) {
    writeEncryptedVersion6(QStringLiteral("INSERT INTO file_sync_info (path) VALUES ('a')"));
    // The probe receives the version a step has reached. Throwing at 7 interrupts the first step
    // from version 6.
    setMigrationStepProbeForTests([](int reached) {
        if (reached == 7) throw IwError(std::string("forced"));
    });
    auto failed = openApp(QStringLiteral("default"));
    EXPECT_THROW(runTask(failed->ready()), DatabaseSetupError);
    runTask(failed->close());
    {
        // Opened by key alone, without the app's upgrade, so the file is seen as the failure left
        // it. The block closes this connection before the next opening.
        auto keyed = openKeyed(encryptedPath());
        EXPECT_EQ(keyed->query(QStringLiteral("PRAGMA user_version")).rows[0].values[0], SqlValue(std::int64_t{6}));
        // 14 columns is the version 6 table; a delete_path that survived the failure would make it
        // 15.
        EXPECT_EQ(keyed->query(QStringLiteral("PRAGMA table_info(file_sync_info)")).rows.size(), 14u);
    }
    setMigrationStepProbeForTests({});
    auto next = openApp(QStringLiteral("default"));
    EXPECT_EQ(version(next->executor()), 11);
    runTask(next->close());
}

TEST_F(AppDatabaseTest, RelativeSyncPathsCompareByComponents) {
    EXPECT_EQ(relativeSyncPath(QStringLiteral("C:/S"), QStringLiteral("C:/S/docs"), QStringLiteral("x.pdf")), QStringLiteral("docs\\x.pdf"));
    EXPECT_EQ(relativeSyncPath(QStringLiteral("C:\\S\\"), QStringLiteral("C:/S"), QStringLiteral("x.pdf")), QStringLiteral("x.pdf"));
    // As plain text C:/S is a prefix of C:/Sx, but as components S and Sx differ, so the result
    // climbs one level. In the case above, separators of either kind and a trailing one make no
    // difference.
    EXPECT_EQ(relativeSyncPath(QStringLiteral("C:/S"), QStringLiteral("C:/Sx"), QStringLiteral("x.pdf")), QStringLiteral("..\\Sx\\x.pdf"));
}

}  // namespace
}  // namespace iw::db::test
