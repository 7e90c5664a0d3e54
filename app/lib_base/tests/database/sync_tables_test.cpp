// The tables of this layer: layout by PRAGMA table_info, the sync table's edge cases and upsert,
// the legacy tables and devices.

#include "database_fixture.h"

#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"

#include <algorithm>

namespace iw::db::test {
namespace {

using iw::test::runTask;

// Gives each test its own app database, since gtest builds the fixture anew for every TEST_F.
// Statements sent straight to SQL and the typed write functions both go through db(), so they act
// on the same tables.
class SyncTablesTest : public DatabaseTest {
protected:
    SyncTablesTest() : database(openApp(QStringLiteral("default"))) {}
    // The close is a task, so it is run to its end here. The body of a destructor runs before the
    // members go, so the database object still exists while it closes.
    ~SyncTablesTest() override { runTask(database->close()); }
    const SqlExecutor& db() const { return database->executor(); }
    // "name type notnull dflt pk" per column.
    QStringList layout(const QString& table) {
        // Columns come out in table order, so comparing two layouts also compares the order of the
        // columns. Value 0 of each row, the column's position, is left out for that reason. A
        // table that does not exist gives an empty list rather than an error.
        QStringList rows;
        for (const SqlRow& row : select(db(), QStringLiteral("PRAGMA table_info(%1)").arg(table)).rows)
            rows << QStringList{text(row.values[1]), text(row.values[2]), text(row.values[3]), text(row.values[4]), text(row.values[5])}.join(u'|');
        return rows;
    }
    // Reads the stored record back through the table's own mapping. The id must exist, as row 0 is
    // mapped without a look at the row count.
    FileSyncInfoData row(std::int64_t id) {
        const SqlResult result = select(db(), QStringLiteral("SELECT * FROM file_sync_info WHERE id = ?1"), {id});
        return FileSyncInfoTable::map(result, 0);
    }
    std::unique_ptr<AppDatabase> database;
};

TEST_F(SyncTablesTest, TableLayouts) {
    const QString now = QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)");
    EXPECT_EQ(layout(QStringLiteral("file_sync_info")),
              (QStringList{"id|INTEGER|1|NULL|1", "server_id|TEXT|0|NULL|0", "path|TEXT|0|NULL|0", "last_path|TEXT|0|NULL|0",
                           "delete_path|TEXT|0|NULL|0", "last_size|INTEGER|0|NULL|0", "last_modified|INTEGER|0|NULL|0",
                           "last_md5|TEXT|0|NULL|0", "server_path|TEXT|0|NULL|0", "event_time|INTEGER|1|" + now + "|0",
                           "event_type|TEXT|0|NULL|0", "is_file|INTEGER|1|1|0", "is_sync|INTEGER|1|0|0",
                           "cached_path|TEXT|0|NULL|0", "sync_status|INTEGER|0|NULL|0"}));
    // Both legacy tables share these columns in this order. The mobile one only appends
    // update_time, so a change to the list counts for both.
    const QStringList legacy{"id|INTEGER|1|NULL|1", "file_name|TEXT|1|NULL|0", "server_id|TEXT|1|NULL|0", "tag|TEXT|1|NULL|0",
                             "is_canceled|INTEGER|1|0|0", "path|TEXT|1|NULL|0", "local_s_h_a|TEXT|1|NULL|0",
                             "server_s_h_a|TEXT|1|NULL|0", "local_size|TEXT|1|NULL|0", "server_size|TEXT|1|NULL|0",
                             "operation|INTEGER|1|NULL|0", "is_monitor|INTEGER|1|0|0"};
    EXPECT_EQ(layout(QStringLiteral("inkwarden_sqlite_info")), legacy);
    EXPECT_EQ(layout(QStringLiteral("mobile_inkwarden_sqlite_info")), legacy + QStringList{"update_time|INTEGER|1|" + now + "|0"});
    // The key here is the text column sn, marked by the last 1, and not an integer id as in the
    // other tables.
    EXPECT_EQ(layout(QStringLiteral("devices")),
              (QStringList{"device_name|TEXT|1|NULL|0", "sn|TEXT|1|NULL|1", "address|TEXT|1|NULL|0", "port|INTEGER|1|NULL|0",
                           "version|INTEGER|1|NULL|0"}));
}

// The steps build on each other: the record inserted first provides the path that later inserts
// clash with, and its id is the one updated and read back from then on.
TEST_F(SyncTablesTest, SyncRecordEdgeCases) {
    FileSyncInfoCompanion onlyPath;
    // Only the path is given. The other fields stay absent, so the table's defaults fill is_file
    // with 1, is_sync with 0 and event_time with the current time.
    onlyPath.path = QStringLiteral("a/b.note");
    const std::int64_t id = runTask(insertFileSyncInfo(db(), onlyPath));
    const FileSyncInfoData stored = row(id);
    EXPECT_TRUE(stored.isFile);
    EXPECT_FALSE(stored.isSync);
    // The default counts whole seconds and the clock may tick between the insert and this check,
    // so two seconds of difference are allowed.
    EXPECT_LE(std::abs(stored.eventTime.secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(stored.serverId, std::nullopt);

    // Each statement runs against what the earlier ones left behind, so the order of the cases
    // matters.
    struct Case {
        const char* name;
        const char* sql;
        bool accepted;
    } writes[] = {
        {"two deletion records", "INSERT INTO file_sync_info (path) VALUES (NULL), (NULL)", true},
        {"same path twice", "INSERT INTO file_sync_info (path) VALUES ('a/b.note')", false},
        {"path differing in letter case", "INSERT INTO file_sync_info (path) VALUES ('A/b.note')", true},
        {"is_file outside 0 and 1", "INSERT INTO file_sync_info (path, is_file) VALUES ('x', 2)", false},
    };
    for (const Case& c : writes) {
        if (c.accepted) EXPECT_NO_THROW(execute(db(), QString::fromLatin1(c.sql))) << c.name;
        else EXPECT_THROW(execute(db(), QString::fromLatin1(c.sql)), SqlError) << c.name;
    }
    // LOWER on both sides finds a/b.note and A/b.note, which the column itself keeps apart. The
    // count of 2 also shows that the refused insert of the same path left no row.
    EXPECT_EQ(select(db(), QStringLiteral("SELECT id FROM file_sync_info WHERE LOWER(path) = LOWER(?1)"), {QStringLiteral("A/B.NOTE")}).rows.size(), 2u);

    struct Read {
        const char* name;
        const char* eventType;
        std::optional<FileEventType> expected;
    } reads[] = {{"exact name", "closeWrite", FileEventType::closeWrite},
                 {"other letter case", "CloseWrite", FileEventType::create},
                 {"unknown name", "renamed", FileEventType::create}};
    for (const Read& r : reads) {
        execute(db(), QStringLiteral("UPDATE file_sync_info SET event_type = ?1, event_time = 1700000000 WHERE id = ?2"),
                {QString::fromLatin1(r.eventType), id});
        EXPECT_EQ(row(id).eventType, r.expected) << r.name;
    }
    // Times are stored in whole seconds and the fraction is cut off, not rounded: 1700000000999 ms
    // comes back as 1700000000 s, where rounding would give 1700000001.
    FileSyncInfoCompanion fractional;
    fractional.eventTime = QDateTime::fromMSecsSinceEpoch(1700000000999);
    runTask(updateColumns(db(), QStringLiteral("file_sync_info"), fractional.toColumns(), QStringLiteral("id = ?1"), {id}));
    EXPECT_EQ(row(id).eventTime, QDateTime::fromSecsSinceEpoch(1700000000));

    // The table accepts this number, so it is the read that has to refuse it.
    execute(db(), QStringLiteral("UPDATE file_sync_info SET sync_status = 3 WHERE id = ?1"), {id});
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name the
    // column.
    try {
        row(id);
        ADD_FAILURE() << "sync_status 3 was read";
    } catch (const RowReadError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("sync_status")));
    }
}

// The outcome of an upsert depends on the row already stored under the id: one with a path takes
// every given value, one without a path keeps its path and delete_path, and an unused id gets a
// new row.
TEST_F(SyncTablesTest, UpsertOnId) {
    // The fields are assigned as optionals, so a missing path is written as NULL and is not merely
    // left out.
    const auto insert = [&](std::optional<QString> path, std::optional<QString> deletePath) {
        FileSyncInfoCompanion c;
        c.path = path;
        c.deletePath = deletePath;
        c.serverId = std::optional<QString>(QStringLiteral("old"));
        return runTask(insertFileSyncInfo(db(), c));
    };
    const std::int64_t withPath = insert(QStringLiteral("a.pdf"), std::nullopt);
    const std::int64_t deletion = insert(std::nullopt, QStringLiteral("gone.pdf"));
    // This third row exists only to own the path that the last upsert tries to take.
    insert(QStringLiteral("taken.pdf"), std::nullopt);

    // Every call offers the same new values apart from id and path, so differences between the
    // rows afterwards come from what was stored before.
    const auto upsert = [&](std::optional<std::int64_t> id, const QString& path) {
        FileSyncInfoCompanion c;
        if (id) c.id = *id;
        c.path = std::optional<QString>(path);
        c.deletePath = std::optional<QString>(QStringLiteral("new-delete"));
        c.serverId = std::optional<QString>(QStringLiteral("new"));
        c.isSync = true;
        runTask(upsertFileSyncInfo(db(), c, FileSyncInfoCompanion::custom()));
    };
    upsert(withPath, QStringLiteral("b.pdf"));
    EXPECT_EQ(row(withPath).path, QStringLiteral("b.pdf"));
    EXPECT_EQ(row(withPath).deletePath, QStringLiteral("new-delete"));
    EXPECT_EQ(row(withPath).serverId, QStringLiteral("new"));

    // The stored row has no path, so c.pdf and new-delete are dropped while server_id and is_sync
    // are still updated. A deletion record therefore does not turn back into a record of an
    // existing file.
    upsert(deletion, QStringLiteral("c.pdf"));
    const FileSyncInfoData deletionAfter = row(deletion);
    EXPECT_EQ(deletionAfter.path, std::nullopt);
    EXPECT_EQ(deletionAfter.deletePath, QStringLiteral("gone.pdf"));
    EXPECT_EQ(deletionAfter.serverId, QStringLiteral("new"));
    EXPECT_TRUE(deletionAfter.isSync);

    upsert(std::int64_t{99}, QStringLiteral("d.pdf"));
    EXPECT_EQ(row(99).path, QStringLiteral("d.pdf")) << "a new id is inserted";

    // Only a clash on the id becomes an update. A path that belongs to another row still fails,
    // and the row keeps b.pdf from the first upsert.
    EXPECT_THROW(upsert(withPath, QStringLiteral("taken.pdf")), SqlError);
    EXPECT_EQ(row(withPath).path, QStringLiteral("b.pdf")) << "nothing written";
}

TEST_F(SyncTablesTest, BulkInsertWritesAllRowsOrNone) {
    // Makes records of two shapes: with last_size present, or with the field absent so that the
    // column is not given at all.
    const auto record = [](const char* path, bool withSize) {
        FileSyncInfoCompanion row;
        row.path = std::optional<QString>(QString::fromLatin1(path));
        if (withSize) row.lastSize = std::optional<std::int64_t>(7);
        return row;
    };
    // Holds the number of rows seen at each delivery of the watch, so it shows how often the
    // writes were reported as well as what they left.
    std::vector<std::size_t> counts;
    auto watch = db().watch(QStringLiteral("SELECT id FROM file_sync_info"), {}, [&](const SqlResult& rows) { counts.push_back(rows.rows.size()); });
    std::vector<FileSyncInfoCompanion> rows;
    // Every third record carries a size, so the two shapes alternate through the list: p0 has one,
    // p1 and p2 have none, p3 has one again.
    for (int i = 0; i < 5000; ++i) rows.push_back(record(qPrintable(QStringLiteral("p%1").arg(i)), i % 3 == 0));
    EXPECT_EQ(runTask(insertRows<FileSyncInfoTable>(db(), rows)), 5000) << "rows of two shapes, more than one batch";
    // Ids start at 1, so id 1 is p0 with a size and id 2 is p1 without. Had the rows been written
    // grouped by shape, id 2 would be p3 and hold 7.
    EXPECT_EQ(row(1).lastSize, 7);
    EXPECT_EQ(row(2).lastSize, std::nullopt);

    std::vector<FileSyncInfoCompanion> clashing;
    for (int i = 0; i < 5000; ++i) clashing.push_back(record(qPrintable(QStringLiteral("q%1").arg(i)), false));
    // The clash with the stored p1 comes after 5000 good rows, more than one batch, so batches
    // already written have to be undone. One more good row follows it.
    clashing.push_back(record("p1", false));
    clashing.push_back(record("q-after", false));
    EXPECT_THROW(runTask(insertRows<FileSyncInfoTable>(db(), clashing)), SqlError);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT COUNT(*) FROM file_sync_info")), SqlValue(std::int64_t{5000})) << "none of them written";
    // Outstanding deliveries have to arrive before counts is read.
    settleWatches(db());
    // One delivery for the empty table and one for the whole insert: the batches are not reported
    // one by one, and the failed insert is not reported at all.
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 5000}));
}

// One reader over all rows keeps the columns' positions: rows read in any column order and
// with a prefix must come out as one by one, and a bad value in a later row is still reported.
TEST(SyncRecordReads, AllRowsReadAsOneByOne) {
    SqlResult result;
    // The reversed order makes a reader that relies on the declared column positions fail, and the
    // f. prefix names the columns as a query with a table alias would.
    QStringList columns = FileSyncInfoTable::columns();
    std::reverse(columns.begin(), columns.end());
    for (const QString& column : columns) result.columns << QStringLiteral("f.") + column;
    // Walks the same reversed list, so each value lands at the position of its column name in the
    // result.
    const auto rowOf = [&](std::int64_t id, SqlValue lastSize, SqlValue path) {
        SqlRow row;
        for (const QString& column : columns) {
            if (column == QLatin1String("id")) row.values.emplace_back(id);
            else if (column == QLatin1String("last_size")) row.values.push_back(lastSize);
            else if (column == QLatin1String("path")) row.values.push_back(path);
            else if (column == QLatin1String("event_time") || column == QLatin1String("last_modified")) row.values.emplace_back(std::int64_t{1700000000} + id);
            else if (column == QLatin1String("is_file") || column == QLatin1String("is_sync")) row.values.emplace_back(std::int64_t{1});
            else row.values.emplace_back(std::monostate{});
        }
        return row;
    };
    // The second row has NULL where the first has values, which shows that nothing is carried over
    // from one row to the next.
    result.rows = {rowOf(1, std::int64_t{10}, QStringLiteral("a")), rowOf(2, std::monostate{}, std::monostate{})};
    const std::vector<FileSyncInfoData> all = FileSyncInfoTable::mapAll(result, QStringLiteral("f"));
    ASSERT_EQ(all.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], FileSyncInfoTable::map(result, i, QStringLiteral("f"))) << i;
    EXPECT_EQ(all[0].lastSize, 10);
    EXPECT_EQ(all[1].path, std::nullopt);
    EXPECT_EQ(all[1].lastModified, QDateTime::fromSecsSinceEpoch(1700000002)) << "the same instant as a local date";

    // Two good rows stand before the bad one, so the error has to come from a check made on every
    // row.
    result.rows.push_back(rowOf(3, QStringLiteral("ten"), QStringLiteral("c")));
    try {
        FileSyncInfoTable::mapAll(result, QStringLiteral("f"));
        ADD_FAILURE() << "text in last_size was read";
    } catch (const RowReadError& error) {
        // The message names the table and column, not the prefixed name f.last_size used in the
        // result.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("file_sync_info.last_size"))) << error.what();
    }
}

// Records read from the stepping statement are the ones mapped from its collected rows, and a bad
// value in a later row is reported the same way.
TEST_F(SyncTablesTest, RowsReadAsTheyStepMatchTheMappedRows) {
    // The rows cover a last_path equal to the path, one beside a NULL path, one that differs from
    // the path, and one that only begins like it and goes on with a non-ASCII letter.
    execute(db(), QStringLiteral("INSERT INTO file_sync_info (path, last_path, last_size, last_modified, event_time, event_type, is_file, "
                                 "is_sync) VALUES ('a', 'a', 10, 1700000001, 1700000002, 'noChange', 1, 0), "
                                 "(NULL, 'b', NULL, NULL, 1700000003, NULL, 0, 1), "
                                 "('d', 'e', NULL, NULL, 1700000004, 'CloseWrite', 1, 0), "
                                 "('f', 'f\u00e9', NULL, NULL, 1700000005, 'closeWrite', 1, 0)"));
    const QString all = QStringLiteral("SELECT * FROM file_sync_info ORDER BY id");
    // The records are built inside this callback while the statement steps, so no collected rows
    // exist in between.
    const std::function<std::vector<FileSyncInfoData>(StatementRows&)> read = [](StatementRows& rows) {
        return FileSyncInfoTable::readAll(rows, 1);
    };
    const std::vector<FileSyncInfoData> streamed = runTask(db().selectStreamed(all, {}, read));
    // The same query read the collected way is the reference. The checks below pin single values,
    // in case both ways were wrong alike.
    EXPECT_EQ(streamed, FileSyncInfoTable::mapAll(select(db(), all)));
    ASSERT_EQ(streamed.size(), 4u);
    EXPECT_EQ(streamed[0].lastPath, QStringLiteral("a"));
    EXPECT_EQ(streamed[0].eventType, FileEventType::noChange);
    EXPECT_EQ(streamed[1].path, std::nullopt);
    // A NULL event type stays empty, while an unknown name in the next row becomes create. The two
    // must not be mixed up.
    EXPECT_EQ(streamed[1].eventType, std::nullopt);
    EXPECT_EQ(streamed[2].lastPath, QStringLiteral("e"));
    EXPECT_EQ(streamed[2].eventType, FileEventType::create) << "a name in other letter case";
    EXPECT_EQ(streamed[3].lastPath, QStringLiteral("f\u00e9"));
    EXPECT_EQ(streamed[3].eventType, FileEventType::closeWrite);

    // SQLite keeps text that is no number as text even in an INTEGER column, so the insert
    // succeeds. The new row has the highest id and is read last, after four good ones.
    execute(db(), QStringLiteral("INSERT INTO file_sync_info (path, last_size, event_time, is_file, is_sync) VALUES ('c', 'ten', 1, 1, 0)"));
    try {
        runTask(db().selectStreamed(all, {}, read));
        ADD_FAILURE() << "text in last_size was read";
    } catch (const RowReadError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("file_sync_info.last_size"))) << error.what();
    }
}

TEST(SyncRecordCopies, CopyWithReplacesOnlyTheGivenFields) {
    FileSyncInfoData row;
    row.path = QStringLiteral("a\\b.pdf");
    row.lastSize = 12;
    // Each argument has three states: absent keeps the field, a value replaces it, and a present
    // nullopt empties it. Here the size 12 is cleared while the path is replaced.
    const FileSyncInfoData moved = row.copyWith({.path = QStringLiteral("c.pdf"), .lastSize = std::nullopt});
    EXPECT_EQ(moved.path, QStringLiteral("c.pdf"));
    EXPECT_EQ(moved.lastSize, std::nullopt) << "a present none clears";
    EXPECT_EQ(row.copyWith({}), row) << "absent fields keep";

    // The companion follows the same rule: deletePath counts as given although it is empty, so a
    // write would set the column to NULL instead of skipping it.
    const FileSyncInfoCompanion change = row.toCompanion().copyWith({.deletePath = std::nullopt, .isSync = true});
    EXPECT_EQ(change.path, row.toCompanion().path);
    EXPECT_TRUE(change.deletePath.present());
    EXPECT_EQ(change.deletePath.value(), std::nullopt);
    EXPECT_EQ(change.isSync.value(), true);
}

TEST_F(SyncTablesTest, LegacyTablesAndDevices) {
    // Deleting from an empty table returns 0, which also shows that the count checked at the end
    // comes from this test's own rows.
    EXPECT_EQ(runTask(database->mobileInkwardenSqliteInfoDao().deleteAll()), 0);
    // Only file_name and path vary. The other values are fixed, so rows differ in nothing but what
    // the calls below bind.
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (file_name, server_id, tag, path, local_s_h_a, server_s_h_a, local_size, server_size, operation) "
        "VALUES (?1, 's', 'file', ?2, 'l', 'r', '1', '1', 1)");
    for (const char* table : {"inkwarden_sqlite_info", "mobile_inkwarden_sqlite_info"}) {
        const QString sql = insert.arg(QString::fromLatin1(table));
        execute(db(), sql, {QStringLiteral("a"), QStringLiteral("p")});
        EXPECT_NO_THROW(execute(db(), sql, {QStringLiteral("A"), QStringLiteral("p")})) << table << ": BINARY collation";
        EXPECT_THROW(execute(db(), sql, {QStringLiteral("a"), QStringLiteral("p")}), SqlError) << table;
    }
    const SqlResult mobile = select(db(), QStringLiteral("SELECT * FROM mobile_inkwarden_sqlite_info"));
    EXPECT_LE(std::abs(MobileInkwardenSqliteInfoTable::map(mobile, 0).updateTime.secsTo(QDateTime::currentDateTime())), 2);
    // Two rows were stored, a and A. The refused duplicate is not counted.
    EXPECT_EQ(runTask(database->mobileInkwardenSqliteInfoDao().deleteAll()), 2);

    // A companion with no field set is refused by the check itself, which needs no database.
    EXPECT_THROW(InkwardenSqliteInfoTable::validateIntegrity(LegacySyncInfoCompanion{}, true), InvalidDataError);

    // Without a column list the values follow the table's order: device_name, sn, address, port,
    // version.
    execute(db(), QStringLiteral("INSERT INTO devices VALUES ('tab', 'SN1', '10.0.0.2', 80, 1)"));
    // Everything but sn differs, so the serial value alone makes the second row a duplicate.
    EXPECT_THROW(execute(db(), QStringLiteral("INSERT INTO devices VALUES ('other', 'SN1', '10.0.0.3', 81, 2)")), SqlError);
    const Device device = DevicesTable::map(select(db(), QStringLiteral("SELECT * FROM devices")), 0);
    EXPECT_EQ(device.toString(), QStringLiteral("Device(deviceName: tab, sn: SN1, address: 10.0.0.2, port: 80, version: 1)"));
}

}  // namespace
}  // namespace iw::db::test
