// Upgrades that touch the knowledge and recent tables, from files written in the older layouts.

#include "database_fixture.h"

#include "lib_base/database/app_database_migration.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"

#include <QCryptographicHash>
#include <QUuid>

namespace iw::db::test {
namespace {

using iw::test::runTask;

// The knowledge tables as schema versions 8 and 9 had them: times in seconds, lock marks plain
// integers without CHECK.
const QString knowledgeBaseVersion8 = QStringLiteral(
    "CREATE TABLE \"knowledge_base\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
    "\"unique_attribute\" TEXT NOT NULL UNIQUE, \"service_id\" INTEGER NULL, \"name\" TEXT NOT NULL, "
    "\"description\" TEXT NULL, \"data_m_d5\" TEXT NOT NULL, \"last_sync_data_m_d5\" TEXT NULL, "
    "\"state\" INTEGER NOT NULL, \"sync_state\" INTEGER NOT NULL, \"creation_time\" INTEGER NULL, "
    "\"last_modified_time\" INTEGER NULL, \"sync_lock\" INTEGER NULL, \"pending_sync\" INTEGER NULL)");
// Has 22 columns; sort_page, the 23rd of the current layout, is what the upgrade to version 11
// adds. The page is text here, so an entry may hold something like 'p. 12'.
const QString knowledgeVersion8 = QStringLiteral(
    "CREATE TABLE \"knowledge\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"service_id\" INTEGER NULL, "
    "\"content\" TEXT NOT NULL, \"knowledge_base_unique_attribute\" TEXT NOT NULL, \"source_type\" INTEGER NOT NULL, "
    "\"source_path\" TEXT NULL, \"source_page\" TEXT NULL, \"metadata\" TEXT NULL, \"comment_str\" TEXT NULL, "
    "\"comment_handwrite_name\" TEXT NULL, \"comment_conflict_handwrite_name\" TEXT NULL, "
    "\"handwrite_inner_name\" TEXT NULL, \"data_m_d5\" TEXT NOT NULL, \"last_sync_data_m_d5\" TEXT NULL, "
    "\"handwrite_m_d5\" TEXT NULL, \"last_sync_handwrite_m_d5\" TEXT NULL, \"state\" INTEGER NOT NULL, "
    "\"sync_state\" INTEGER NOT NULL, \"creation_time\" INTEGER NULL, \"last_modified_time\" INTEGER NULL, "
    "\"sync_lock\" INTEGER NULL, \"pending_sync\" INTEGER NULL)");
// Version 10: the current layout without sort_page.
QString knowledgeVersion10() {
    // The removed text must match the current statement character for character. If it did not,
    // remove would change nothing, and the version-10 files would contain the column whose absence
    // they are to show.
    return QString(KnowledgeTable::createSql).remove(QStringLiteral("\"sort_page\" INTEGER NOT NULL DEFAULT 0, "));
}

// An entry row of the older layouts (the version-10 one as well: it has the same columns).
QString entryRow(int id, const char* serviceId, int sourceType, const char* sourcePage, const char* metadata, int state = 0) {
    // service_id is pasted in as written, so "NULL" becomes an SQL NULL and "42" a number. Page
    // and metadata become SQL literals, a null pointer giving NULL. Every entry starts with
    // sync_state 1.
    return QStringLiteral("INSERT INTO knowledge (id, service_id, content, knowledge_base_unique_attribute, source_type, "
                          "source_page, metadata, data_m_d5, state, sync_state, creation_time, last_modified_time, sync_lock, pending_sync) "
                          "VALUES (%1, %2, 'text %1', 'u2', %3, %4, %5, 'md5-%1', %6, 1, 1600000000000, 1600000000000, 0, 0)")
        .arg(id)
        .arg(QString::fromLatin1(serviceId))
        .arg(sourceType)
        .arg(sqlLiteral(sourcePage ? SqlValue(QString::fromUtf8(sourcePage)) : SqlValue()))
        .arg(sqlLiteral(metadata ? SqlValue(QString::fromUtf8(metadata)) : SqlValue()))
        .arg(state);
}

struct Entry {
    std::int64_t sortPage;
    std::optional<QString> sourcePage;
};

// Each test writes an older file through a keyed connection, then opens it with AppDatabase, which
// upgrades it. The clock is a fake one, so the time put in for an unusable value is known.
class KnowledgeMigrationTest : public DatabaseTest {
protected:
    KnowledgeMigrationTest() { clock.install(); }
    ~KnowledgeMigrationTest() override {
        // Probe and clock are global to the process and would carry over into the next test.
        // TearDown has run by now, so the database was closed while both were still in place.
        setMigrationStepProbeForTests({});
        setClock(nullptr);
    }
    // An encrypted file at the version, holding what the statements make.
    void writeVersion(int version, const QStringList& statements) {
        QDir().mkpath(userDatabaseFolder(QStringLiteral("default")));
        // The connection creates the file, so the folder must exist first. The key comes before
        // the first statement, or a plain file would be written.
        auto keyed = NativeConnection::open(encryptedDatabasePath(QStringLiteral("default")));
        setupEncryptedDatabaseConnection(*keyed, testPassphrase.toUtf8());
        for (const QString& sql : statements) keyed->execute(sql);
        keyed->execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    static QStringList syncTables() {
        return {DevicesTable::createSql, RecentFilesTable::createSql, InkwardenSqliteInfoTable::createSql,
                MobileInkwardenSqliteInfoTable::createSql, FileSyncInfoTable::createSql};
    }
    // A version-8 or -9 file: two bases (ids 5 and 9) and the entries.
    void writeKnowledgeVersion(int version, const QStringList& entries) {
        // The values follow the column order of knowledgeBaseVersion8, the last four being the two
        // times and the two marks. SQLite stores 'soon' in the INTEGER column as text because it
        // can't be turned into a number, which gives the upgrade an unusable time.
        writeVersion(version, syncTables() + QStringList{knowledgeBaseVersion8, knowledgeVersion8,
            QStringLiteral("INSERT INTO knowledge_base VALUES (5, 'u1', NULL, 'one', NULL, 'b1', NULL, 0, 1, 1600000000, 1600000000000, 1, NULL)"),
            QStringLiteral("INSERT INTO knowledge_base VALUES (9, 'u2', 3, 'two', 'd', 'b2', 'b2', 0, 1, NULL, 'soon', 2, 0)"),
            QStringLiteral("INSERT INTO knowledge_base VALUES (11, 'u3', 3, 'three', 'd', 'b3', 'b3', 0, 1, 946684800000, 946684800001, 0, 1)")} + entries);
    }
    void open() {
        database = openApp(QStringLiteral("default"));
        runTask(database->ready());
    }
    std::vector<Entry> entries() {
        std::vector<Entry> rows;
        for (const KnowledgeData& row : runTask(database->getAllPoint())) rows.push_back({row.sortPage, row.sourcePage});
        return rows;
    }
    bool hasSortPageIndex() {
        return !select(database->executor(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'idx_knowledge_sort_page'")).rows.empty();
    }
    std::int64_t version() { return std::get<std::int64_t>(scalar(database->executor(), QStringLiteral("PRAGMA user_version"))); }
    void TearDown() override {
        if (database) runTask(database->close());
    }

    iw::test::FakeClock clock;
    std::unique_ptr<AppDatabase> database;
};

void PrintTo(const Entry& e, std::ostream* out) { *out << e.sortPage << " " << e.sourcePage.value_or(QStringLiteral("NULL")).toStdString(); }
bool operator==(const Entry& a, const Entry& b) { return a.sortPage == b.sortPage && a.sourcePage == b.sourcePage; }

TEST_F(KnowledgeMigrationTest, Version1GetsTheRecentAndEmptyKnowledgeTablesAndEveryMissingTable) {
    writeVersion(1, {QStringLiteral("CREATE TABLE recent_files (path TEXT)"), QStringLiteral("INSERT INTO recent_files VALUES ('a')")});
    iw::test::LogTail log;
    open();
    EXPECT_EQ(version(), 11);
    EXPECT_TRUE(select(database->executor(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'recent_files'")).rows.empty());
    EXPECT_EQ(tableLayout(database->executor(), QStringLiteral("recent")).size(), 11);
    EXPECT_EQ(tableLayout(database->executor(), QStringLiteral("knowledge")).size(), 23);
    EXPECT_EQ(tableLayout(database->executor(), QStringLiteral("knowledge_base")).size(), 13);
    EXPECT_TRUE(runTask(database->getAllPoint()).empty());
    for (const SchemaEntity& entity : allSchemaEntities())
        EXPECT_FALSE(tableLayout(database->executor(), entity.tableName).empty()) << "missing " << entity.tableName.toStdString();
    EXPECT_FALSE(hasSortPageIndex());
    EXPECT_TRUE(log.matching(QStringLiteral("Migrating")).isEmpty());
}

TEST_F(KnowledgeMigrationTest, Version8GetsIdentifiersRebuiltTablesAndSortPages) {
    // The ids have gaps, and the upgrade numbers the rebuilt rows from 1 to 6. The entries vary
    // the cloud id, the source type, the page and the metadata.
    writeKnowledgeVersion(8, {
        entryRow(3, "42", 1, "12", R"({"author":"A"})"),
        entryRow(4, "NULL", 2, nullptr, R"({"note_page":"7"})", 2),
        entryRow(8, "5", 2, "5", R"({"unique_identifier":"kept"})"),
        entryRow(12, "0", 1, "1", R"({"document_location_data":[{"page":4}]})", 2),
        entryRow(13, "NULL", 1, "p. 12", "not json"),
        entryRow(14, "NULL", 1, "0", nullptr),
    });
    iw::test::LogTail log;
    open();
    EXPECT_EQ(version(), 11);
    EXPECT_TRUE(hasSortPageIndex());

    const std::vector<KnowledgeBaseData> bases = runTask(database->getAllBase());
    ASSERT_EQ(bases.size(), 3u);
    const std::int64_t nowMs = DateTimeWithMillisecondsConverter::toSql(clock.now());
    const TimePoint now = DateTimeWithMillisecondsConverter::fromSql(nowMs);
    EXPECT_EQ(bases[0].id, 1);
    // Values up to 946684800000 are read as seconds and larger ones as milliseconds: 1600000000
    // and 1600000000000 are therefore the same moment here, and the third base holds the limit
    // itself and the value one above it.
    EXPECT_EQ(bases[0].creationTime, TimePoint(std::chrono::seconds(1600000000)));
    EXPECT_EQ(bases[0].lastModifiedTime, TimePoint(std::chrono::milliseconds(1600000000000)));
    EXPECT_TRUE(bases[0].syncLock);
    EXPECT_FALSE(bases[0].pendingSync);
    EXPECT_EQ(bases[1].id, 2);
    EXPECT_EQ(bases[1].creationTime, now) << "NULL";
    EXPECT_EQ(bases[1].lastModifiedTime, now) << "not an integer";
    EXPECT_FALSE(bases[1].syncLock) << "2";
    EXPECT_EQ(bases[2].creationTime, TimePoint(std::chrono::seconds(946684800000))) << "the last value in seconds";
    EXPECT_EQ(bases[2].lastModifiedTime, TimePoint(std::chrono::milliseconds(946684800001)));
    EXPECT_TRUE(bases[2].pendingSync);

    const std::vector<KnowledgeData> rows = runTask(database->getAllPoint());
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(rows[i].knowledgeBaseUniqueAttribute, bases[1].uniqueAttribute);
    }
    const auto identifier = [](const KnowledgeData& row) {
        return QString::fromStdString(nlohmann::ordered_json::parse(row.metadata->toStdString()).at("unique_identifier").get<std::string>());
    };
    // The identifier is the MD5 of a fixed prefix and the cloud id, so the same cloud id gives the
    // same identifier wherever the upgrade runs.
    const QString md5Of42 = QString::fromLatin1(QCryptographicHash::hash("inkwarden42", QCryptographicHash::Md5).toHex());
    EXPECT_EQ(rows[0].metadata, QStringLiteral(R"({"author":"A","unique_identifier":"%1"})").arg(md5Of42));
    // The entry came in with state 0 and sync_state 1. Writing an identifier into an entry that
    // has a cloud id marks it as modified and unsynced.
    EXPECT_EQ(rows[0].state, KnowledgeRecordState::modified);
    EXPECT_EQ(rows[0].syncState, KnowledgeSyncStatus::unsynced);
    EXPECT_EQ(rows[0].dataMD5, QStringLiteral("md5-3"));
    // Without a cloud id there is nothing to derive the identifier from, so it is random and only
    // its UUID version can be checked.
    EXPECT_EQ(QUuid::fromString(identifier(rows[1])).version(), QUuid::Random);
    EXPECT_EQ(rows[1].state, KnowledgeRecordState::added) << "no cloud id: state kept";
    EXPECT_EQ(rows[1].syncState, KnowledgeSyncStatus::synced);
    EXPECT_EQ(rows[2].metadata, QStringLiteral(R"({"unique_identifier":"kept"})"));
    EXPECT_EQ(rows[2].state, KnowledgeRecordState::normal) << "not written";
    EXPECT_EQ(QUuid::fromString(identifier(rows[3])).version(), QUuid::Random) << "cloud id 0 counts as none";
    EXPECT_EQ(rows[3].state, KnowledgeRecordState::added);
    EXPECT_EQ(QUuid::fromString(identifier(rows[4])).version(), QUuid::Random) << "metadata that is no JSON";

    // Entries of source type 1 have their page lowered by one, those of type 2 keep it: "12"
    // becomes "11", "5" stays. The sort page is the same number unless the metadata supplies one:
    // the fourth row takes 4 although its page is now "0", and the second, without a page, takes 7
    // from note_page. 'p. 12' sorts as 11 but keeps its text, and "0" is not lowered below zero.
    EXPECT_EQ(entries(), (std::vector<Entry>{{11, QStringLiteral("11")},
                                             {7, std::nullopt},
                                             {5, QStringLiteral("5")},
                                             {4, QStringLiteral("0")},
                                             {11, QStringLiteral("p. 12")},
                                             {0, QStringLiteral("0")}}));
    EXPECT_EQ(log.matching(QStringLiteral("Migrating 3 knowledge_base records and 6 knowledge records")).size(), 1);
    EXPECT_EQ(log.matching(QStringLiteral("Successfully updated sort_page for 6 records")).size(), 1);
}

TEST_F(KnowledgeMigrationTest, Version9SkipsTheIdentifiers) {
    // Under version 8 this entry would have received an identifier, having a cloud id and none in
    // its metadata. From version 9 it keeps metadata and state, while the sort page is still
    // filled in.
    writeKnowledgeVersion(9, {entryRow(3, "42", 2, "5", R"({"author":"A"})")});
    open();
    const std::vector<KnowledgeData> rows = runTask(database->getAllPoint());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].metadata, QStringLiteral(R"({"author":"A"})"));
    EXPECT_EQ(rows[0].state, KnowledgeRecordState::normal);
    EXPECT_EQ(rows[0].sortPage, 5);
    EXPECT_TRUE(hasSortPageIndex());
}

TEST_F(KnowledgeMigrationTest, Version10Cases) {
    struct Case {
        const char* name;
        // Whether this statement creates sort_page decides the path: without the column, it is
        // added and type-1 pages are lowered; with it, the pages count as already lowered and only
        // the sort pages are repaired.
        QString knowledgeSql;
        QStringList rows;
        // In the second case the metadata page 4 wins over "3", the type-1 entry without a page in
        // its metadata gets 0, and the type-2 entry takes its own 5. In the third, the sort page
        // of 2 makes the upgrade leave the page "12" alone.
        std::vector<Entry> expected;
    } cases[] = {
        {"column added, document pages lowered", knowledgeVersion10(),
         {entryRow(1, "NULL", 1, "12", nullptr), entryRow(2, "NULL", 2, "5", nullptr)},
         {{11, QStringLiteral("11")}, {5, QStringLiteral("5")}}},
        {"column present: pages repaired from the metadata, not lowered again", KnowledgeTable::createSql,
         {entryRow(1, "NULL", 1, "3", R"({"document_location_data":[{"page":4}]})"), entryRow(2, "NULL", 1, "3", "{}"),
          entryRow(3, "NULL", 2, "5", nullptr)},
         {{4, QStringLiteral("3")}, {0, QStringLiteral("3")}, {5, QStringLiteral("5")}}},
        {"a sort page already set: nothing changed", KnowledgeTable::createSql,
         {entryRow(1, "NULL", 1, "12", nullptr), QStringLiteral("UPDATE knowledge SET sort_page = 2")},
         {{2, QStringLiteral("12")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // writeVersion creates the tables anew, which would fail on the file the previous case
        // left behind.
        QDir(userDatabaseFolder(QStringLiteral("default"))).removeRecursively();
        writeVersion(10, syncTables() + QStringList{KnowledgeBaseTable::createSql, c.knowledgeSql} + c.rows);
        open();
        EXPECT_EQ(entries(), c.expected);
        EXPECT_TRUE(hasSortPageIndex());
        EXPECT_EQ(tableLayout(database->executor(), QStringLiteral("knowledge")).size(), 23);
        runTask(database->close());
        database.reset();
    }
}

TEST_F(KnowledgeMigrationTest, AFailedSortPageBatchIsLoggedAndTheFileStillReaches11) {
    writeVersion(10, syncTables() + QStringList{KnowledgeBaseTable::createSql, knowledgeVersion10(), entryRow(1, "NULL", 1, "12", nullptr)});
    setMigrationStepProbeForTests([](int reached) {
        if (reached == 11) throw IwError(std::string("disk full"));
    });
    iw::test::LogTail log;
    open();
    EXPECT_EQ(version(), 11);
    // The column was added with its default of 0, but the page stayed at "12": lowering the source
    // page and filling the sort page fail together. The upgrade goes on and the version is set all
    // the same.
    EXPECT_EQ(entries(), (std::vector<Entry>{{0, QStringLiteral("12")}}));
    EXPECT_EQ(log.matching(QStringLiteral("Failed to batch update sort_page: disk full")).size(), 1);
    EXPECT_EQ(log.matching(QStringLiteral("Migration to version 11 completed")).size(), 1);
}

}  // namespace
}  // namespace iw::db::test
