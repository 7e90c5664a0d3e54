/*
 * Gives each test a real database for the user default, opened before the test body and removed
 * with its folder afterwards. open() waits until the database is ready and then registers it;
 * store() and dao() ask for the current one at each call, so use them between open() and close().
 * reopenFresh() swaps in a new database in mid-test. insert(), all() and byPath() run the dao's
 * tasks to the end and return plain values.
 */
#pragma once
// A real app database for the store tests, opened in the test's folders and registered the way
// start-up registers it, with short ways to write and read records.

#include "sync_fixture.h"

#include "new_sync/db/file_db_store.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/app_database_connection.h"
#include "lib_base/database/native_connection.h"

#include <QDir>
#include <QFile>

namespace iw::file_sync::test {

// One value for every opening, so a test can close the database and open the same file again.
inline const QString testPassphrase = QStringLiteral("Tq1n7Yf3Dy3Hm0Rk");

class StoreTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        db::setIsNewDatabase(false);
        open();
    }
    void TearDown() override {
        // The probe goes first: it may refer to locals of the finished test, and closing may still
        // run statements.
        db::NativeConnection::setStatementProbeForTests({});
        close();
        QDir(db::userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        db::setIsNewDatabase(false);
        SyncTest::TearDown();
    }

    void open() {
        database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{testPassphrase, {}});
        runTask(database->ready());
        DependencyRegistry::instance().put(database);
    }
    void close() {
        // Lets TearDown run after a test that has already closed the database.
        if (!database) return;
        runTask(database->close());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        database.reset();
    }
    // A new database in place of the old one, with its backups kept: the run is a fresh one.
    void reopenFresh() {
        close();
        QFile::remove(db::encryptedDatabasePath(QStringLiteral("default")));
        // Cleared so that the assertion below proves that this open() set it.
        db::setIsNewDatabase(false);
        open();
        ASSERT_TRUE(db::isNewDatabase());
    }

    FileDBStore store() const { return FileDBStore::current(); }
    FileSyncInfoDao dao() const { return FileSyncInfoDao::current(); }

    // A row written directly; the fields not named stay at their defaults.
    struct Row {
        std::optional<QString> path;
        std::optional<QString> serverId = std::nullopt;
        std::optional<QString> deletePath = std::nullopt;
        std::optional<QString> lastPath = std::nullopt;
        bool isFile = true;
        std::optional<QString> lastMd5 = std::nullopt;
        std::optional<std::int64_t> lastSize = std::nullopt;
        std::optional<db::FileEventType> eventType = db::FileEventType::create;
    };
    SyncRecord insert(const Row& row) {
        SyncCompanion companion;
        companion.path = row.path;
        companion.serverId = row.serverId;
        companion.deletePath = row.deletePath;
        companion.lastPath = row.lastPath;
        companion.isFile = row.isFile;
        companion.lastMd5 = row.lastMd5;
        companion.lastSize = row.lastSize;
        companion.eventType = row.eventType;
        // A fixed moment, so the rows do not depend on the clock.
        companion.eventTime = QDateTime::fromSecsSinceEpoch(1700000000);
        return runTask(dao().insertOne(companion));
    }
    SyncRecords all() const { return runTask(dao().loadAll()); }
    std::optional<SyncRecord> byPath(const QString& path) const { return runTask(dao().loadByPath(path)); }
    static QStringList paths(const SyncRecords& records) {
        QStringList list;
        // A record without a path keeps its place, so the list is as long as the records.
        for (const SyncRecord& record : records) list << record.path.value_or(QStringLiteral("<null>"));
        return list;
    }

    std::shared_ptr<db::AppDatabase> database;
};

}  // namespace iw::file_sync::test
