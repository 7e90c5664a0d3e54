// The knowledge tables: their layout, the row records and change sets, the time and state
// converters, and the sort-page rule.

#include "database_fixture.h"

#include "lib_base/database/knowledge_pages.h"
#include "lib_base/database/sql_error.h"
#include "lib_base/database/table_writes.h"

namespace iw::db::test {
namespace {

using iw::test::runTask;

// Checks the knowledge tables by writing through insertRow and updateRows, or through raw SQL
// where a test needs a value the typed API would not produce, and reading back through each
// table's map. KnowledgeTablesTest opens one database per test, and newBase and newEntry supply
// change sets that a test adjusts before inserting. Row structs are then compared whole, so a
// field lost in either direction shows up. SignedOutKnowledgeTest opens several databases itself,
// and the sort-page cases call plain functions without a database.
TimePoint at(std::int64_t micros) { return TimePoint(Microseconds(micros)); }

// Both times are 1'700'000'000'000'000 microseconds, a whole number of milliseconds, so storing
// them loses nothing. The unique attribute is a parameter because a second base with the same one
// is refused.
KnowledgeBaseCompanion newBase(const QString& uniqueAttribute) {
    return KnowledgeBaseCompanion::insert(uniqueAttribute, QStringLiteral("Reading"), QStringLiteral("md5"), std::nullopt,
                                          KnowledgeRecordState::added, KnowledgeSyncStatus::unsynced,
                                          at(1'700'000'000'000'000), at(1'700'000'000'000'000));
}

// The options carry the nullable columns a test wants filled, such as commentStr or metadata. The
// entry names base-1, yet tests insert it without any such base, so they rely on the insert not
// requiring one.
KnowledgeCompanion newEntry(KnowledgeInsertOptions options = {}) {
    return KnowledgeCompanion::insert(QStringLiteral("An excerpt"), QStringLiteral("base-1"), 1, QStringLiteral("md5"),
                                      KnowledgeRecordState::added, KnowledgeSyncStatus::unsynced,
                                      at(1'700'000'000'000'000), at(1'700'000'000'000'000), std::move(options));
}

class KnowledgeTablesTest : public DatabaseTest {
protected:
    // Opens the database before each test body, so a test that needs control over which databases
    // are open cannot use this fixture.
    KnowledgeTablesTest() : database(openApp(QStringLiteral("default"))) {}
    // Closing is a coroutine, so it has to be run to its end here, while the member it works on
    // still exists.
    ~KnowledgeTablesTest() override { runTask(database->close()); }
    const SqlExecutor& db() const { return database->executor(); }

    // The returned value is used as the row's id by base() and the update conditions.
    std::int64_t insertBase(const KnowledgeBaseCompanion& base) { return runTask(insertRow<KnowledgeBaseTable>(db(), base)); }
    std::int64_t insertEntry(const KnowledgeCompanion& entry) { return runTask(insertRow<KnowledgeTable>(db(), entry)); }
    // Reads by raw SELECT and maps row 0, so the row must exist. A stored value that cannot be
    // converted comes out as a RowReadError from here.
    KnowledgeBaseData base(std::int64_t id) {
        return KnowledgeBaseTable::map(select(db(), QStringLiteral("SELECT * FROM knowledge_base WHERE id = ?1"), {id}), 0);
    }
    KnowledgeData entry(std::int64_t id) {
        return KnowledgeTable::map(select(db(), QStringLiteral("SELECT * FROM knowledge WHERE id = ?1"), {id}), 0);
    }

    std::unique_ptr<AppDatabase> database;
};

TEST_F(KnowledgeTablesTest, NewTablesHaveTheirLayoutAndTheirChecksRefuseOtherTruthValues) {
    // Each text reads name, type, not-null flag, default and primary-key flag. For example
    // sync_lock|INTEGER|1|0|0 is a required integer that defaults to 0 and is no key.
    const QStringList bases{"id|INTEGER|1|NULL|1", "unique_attribute|TEXT|1|NULL|0", "service_id|INTEGER|0|NULL|0",
                            "name|TEXT|1|NULL|0", "description|TEXT|0|NULL|0", "data_m_d5|TEXT|1|NULL|0",
                            "last_sync_data_m_d5|TEXT|0|NULL|0", "state|INTEGER|1|NULL|0", "sync_state|INTEGER|1|NULL|0",
                            "creation_time|INTEGER|1|NULL|0", "last_modified_time|INTEGER|1|NULL|0",
                            "sync_lock|INTEGER|1|0|0", "pending_sync|INTEGER|1|0|0"};
    const QStringList entries{
        "id|INTEGER|1|NULL|1", "service_id|INTEGER|0|NULL|0", "content|TEXT|1|NULL|0",
        "knowledge_base_unique_attribute|TEXT|1|NULL|0", "source_type|INTEGER|1|NULL|0", "source_path|TEXT|0|NULL|0",
        "source_page|TEXT|0|NULL|0", "sort_page|INTEGER|1|0|0", "metadata|TEXT|0|NULL|0", "comment_str|TEXT|0|NULL|0",
        "comment_handwrite_name|TEXT|0|NULL|0", "comment_conflict_handwrite_name|TEXT|0|NULL|0",
        "handwrite_inner_name|TEXT|0|NULL|0", "data_m_d5|TEXT|1|NULL|0", "last_sync_data_m_d5|TEXT|0|NULL|0",
        "handwrite_m_d5|TEXT|0|NULL|0", "last_sync_handwrite_m_d5|TEXT|0|NULL|0", "state|INTEGER|1|NULL|0",
        "sync_state|INTEGER|1|NULL|0", "creation_time|INTEGER|1|NULL|0", "last_modified_time|INTEGER|1|NULL|0",
        "sync_lock|INTEGER|1|0|0", "pending_sync|INTEGER|1|0|0"};
    // The key of this table is the text column id, which stands fifth rather than first.
    const QStringList recent{"create_time|INTEGER|1|NULL|0", "update_time|INTEGER|1|NULL|0", "directory_id|TEXT|1|NULL|0",
                             "file_name|TEXT|1|NULL|0", "id|TEXT|1|NULL|1", "md5|TEXT|1|NULL|0", "page|INTEGER|0|NULL|0",
                             "page_no|INTEGER|1|0|0", "size|INTEGER|1|NULL|0", "user_id|TEXT|1|NULL|0",
                             "is_local|INTEGER|1|0|0"};
    const QStringList tasks{"id|INTEGER|1|NULL|1", "status|INTEGER|1|NULL|0", "receive|INTEGER|1|NULL|0",
                            "total|INTEGER|1|NULL|0", "file_name|TEXT|1|NULL|0", "saved_dir|TEXT|1|NULL|0",
                            "headers|TEXT|1|NULL|0", "time_created|INTEGER|1|NULL|0", "file_id|TEXT|1|NULL|0",
                            "type|INTEGER|1|NULL|0", "user_id|TEXT|1|NULL|0"};
    // List equality also compares order, so a column that moves fails here just like one that is
    // renamed or retyped.
    EXPECT_EQ(tableLayout(db(), QStringLiteral("knowledge_base")), bases);
    EXPECT_EQ(tableLayout(db(), QStringLiteral("knowledge")), entries);
    EXPECT_EQ(tableLayout(db(), QStringLiteral("recent")), recent);
    EXPECT_EQ(tableLayout(db(), QStringLiteral("download_tasks")), tasks);
    // The counts tie the column list in code to the layouts above: 13 texts for the bases and 23
    // for the entries. A column added on one side alone breaks one of the checks.
    EXPECT_EQ(KnowledgeBaseTable::columns().size(), 13);
    EXPECT_EQ(KnowledgeTable::columns().size(), 23);
    // A newly created database is expected to have no index of this name.
    EXPECT_EQ(select(db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'idx_knowledge_sort_page'")).rows.size(), 0u);

    // SQLite evaluates a CHECK for the rows being written. With an empty table the UPDATE below
    // would touch nothing, succeed and land in ADD_FAILURE.
    insertBase(newBase(QStringLiteral("b")));
    insertEntry(newEntry());
    runTask(insertRow<RecentFilesTable>(db(), RecentFilesCompanion::insert(1, QStringLiteral("a.pdf"), QStringLiteral("a.pdf"), 1, 1)));
    for (const auto& [table, column] : {std::pair{"knowledge_base", "sync_lock"}, {"knowledge_base", "pending_sync"},
                                        {"knowledge", "sync_lock"}, {"knowledge", "pending_sync"}, {"recent", "is_local"}}) {
        SCOPED_TRACE(std::string(table) + "." + column);
        try {
            // Table and column names cannot be bound as SQL parameters, so they are put into the
            // text. The value 2 is a valid integer for the column, which leaves the CHECK as the
            // thing that refuses it.
            execute(db(), QStringLiteral("UPDATE %1 SET %2 = 2").arg(QString::fromLatin1(table), QString::fromLatin1(column)));
            ADD_FAILURE() << "the CHECK let 2 through";
        } catch (const SqlError& error) {
            // 19 is SQLITE_CONSTRAINT, which tells a refused value apart from, say, a mistyped
            // column name.
            EXPECT_EQ(error.code(), 19);
        }
    }
}

TEST_F(KnowledgeTablesTest, TimesAreStoredAsMillisecondsRoundedDownAndReadWithinTheDateRange) {
    KnowledgeBaseCompanion justBefore1970 = newBase(QStringLiteral("b"));
    // One microsecond before 1970 tells rounding down from cutting off: -1 / 1000 cut towards zero
    // would store 0, while rounding down stores -1.
    justBefore1970.creationTime = at(-1);
    const std::int64_t id = insertBase(justBefore1970);
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT creation_time FROM knowledge_base")), SqlValue(std::int64_t{-1}));
    // The stored -1 ms reads back as -1000 microseconds, so a time finer than a millisecond does
    // not survive the round trip.
    EXPECT_EQ(base(id).creationTime, at(-1000));

    execute(db(), QStringLiteral("UPDATE knowledge_base SET creation_time = 8640000000000000"));
    // The largest accepted value, 8'640'000'000'000'000 ms, becomes 8.64e18 microseconds, which
    // still fits a signed 64-bit integer (about 9.22e18).
    EXPECT_EQ(base(id).creationTime, at(8'640'000'000'000'000'000));
    // One millisecond past the lower end of the range. The read must throw rather than clamp the
    // value or let it overflow.
    execute(db(), QStringLiteral("UPDATE knowledge_base SET creation_time = -8640000000000001"));
    EXPECT_THROW(runTask(database->getAllBase()), RowReadError);
}

TEST_F(KnowledgeTablesTest, StoredStatesWithoutAValueFailTheReadAndTheQuery) {
    const std::int64_t baseId = insertBase(newBase(QStringLiteral("b")));
    const std::int64_t entryId = insertEntry(newEntry());
    // Values just outside the enumerations, above and below, are written by raw SQL because the
    // typed change set takes enumerators.
    for (const char* sql : {"UPDATE knowledge_base SET state = 4", "UPDATE knowledge_base SET state = -1",
                            "UPDATE knowledge_base SET sync_state = 2"}) {
        SCOPED_TRACE(sql);
        execute(db(), QString::fromLatin1(sql));
        EXPECT_THROW(base(baseId), RowReadError);
        // One unreadable row fails the whole query; the list is not returned with that row left
        // out.
        EXPECT_THROW(runTask(database->getAllBase()), RowReadError);
        // Puts both columns back to valid values, so the next round has a single bad column and
        // its exception cannot stem from the previous one.
        execute(db(), QStringLiteral("UPDATE knowledge_base SET state = 1, sync_state = 1"));
        EXPECT_EQ(base(baseId).state, KnowledgeRecordState::deleted);
    }
    execute(db(), QStringLiteral("UPDATE knowledge SET state = 4"));
    EXPECT_THROW(runTask(database->getAllPoint()), RowReadError);
    try {
        // The result is not needed, since mapping the row is what throws.
        entry(entryId);
        ADD_FAILURE() << "read";
    } catch (const RowReadError& error) {
        // The text names the table, the column, the stored number and the enumeration, enough to
        // find the bad row's cause from a log.
        EXPECT_STREQ(error.what(), "cannot read knowledge.state: 4 is out of the range of KnowledgeRecordState");
    }
}

TEST_F(KnowledgeTablesTest, UniqueAttributeStaysTakenAlsoBySoftDeletedBases) {
    const std::int64_t id = insertBase(newBase(QStringLiteral("same")));
    EXPECT_THROW(insertBase(newBase(QStringLiteral("same"))), SqlError);
    // A soft delete changes only the state, so the row and its unique_attribute remain in the
    // table and still block the second insert below.
    runTask(updateRows<KnowledgeBaseTable>(db(), KnowledgeBaseCompanion{.state = KnowledgeRecordState::deleted},
                                           QStringLiteral("id = ?1"), {id}));
    EXPECT_THROW(insertBase(newBase(QStringLiteral("same"))), SqlError);
}

TEST_F(KnowledgeTablesTest, AChangeSetWritesOnlyItsPresentSlots) {
    KnowledgeBaseCompanion described = newBase(QStringLiteral("b"));
    described.description = QStringLiteral("notes");
    // A slot has three conditions: absent, present with none, and present with a value. The
    // explicit optional makes this one present with 7.
    described.serviceId = std::optional<std::int64_t>(7);
    const std::int64_t id = insertBase(described);
    const KnowledgeBaseData before = base(id);
    runTask(updateRows<KnowledgeBaseTable>(db(), KnowledgeBaseCompanion{.state = KnowledgeRecordState::deleted},
                                           QStringLiteral("id = ?1"), {id}));
    // The stored row after the update must equal the earlier row with the same change applied in
    // memory, which also shows that description and serviceId were left alone.
    EXPECT_EQ(base(id), before.copyWith({.state = KnowledgeRecordState::deleted}));
    EXPECT_EQ(before.copyWith({.serviceId = std::nullopt}).serviceId, std::nullopt) << "a present none clears";
    EXPECT_EQ(before.copyWith({}), before) << "absent slots keep";
}

TEST_F(KnowledgeTablesTest, AnInsertLackingRequiredFieldsNamesThemAllAndWritesNothing) {
    KnowledgeBaseCompanion lacking;
    // With state set, the message below must not list it, which shows that the check looks at each
    // slot and not just at an empty change set.
    lacking.state = KnowledgeRecordState::added;
    try {
        insertBase(lacking);
        ADD_FAILURE() << "inserted";
    } catch (const InvalidDataError& error) {
        // An exact comparison, so both the names and their order count. They are the field names
        // of the record, not the column names.
        EXPECT_STREQ(error.what(), "knowledge_base: missing uniqueAttribute, name, dataMD5");
    }
    EXPECT_THROW(insertEntry(KnowledgeCompanion{.state = KnowledgeRecordState::added}), InvalidDataError);
    // Adds the counts of both tables, so a single 0 shows that neither refused insert left a row.
    EXPECT_EQ(scalar(db(), QStringLiteral("SELECT (SELECT COUNT(*) FROM knowledge_base) + (SELECT COUNT(*) FROM knowledge)")),
              SqlValue(std::int64_t{0}));
}

TEST_F(KnowledgeTablesTest, JsonAndTextForms) {
    const KnowledgeBaseData fresh = base(insertBase(newBase(QStringLiteral("b"))));
    const nlohmann::ordered_json json = fresh.toJson();
    // A field without a value keeps its key with a JSON null, which is also why the size below is
    // the full 13.
    EXPECT_TRUE(json.at("serviceId").is_null());
    EXPECT_EQ(json.at("state"), "KnowledgeRecordState.added");
    // JSON carries milliseconds: the 1'700'000'000'000'000 microseconds from newBase divided by
    // 1000.
    EXPECT_EQ(json.at("creationTime"), 1'700'000'000'000);
    // Relies on ordered_json keeping insertion order; the plain json type would sort its keys.
    EXPECT_EQ(json.begin().key(), "id");
    EXPECT_EQ(json.size(), 13u);

    // Two lengths around the shortening limit: commentStr has exactly 10 characters and is shown
    // whole, while the 16 of content are cut to their first 10 plus three dots.
    const KnowledgeData shown = entry(insertEntry(newEntry({.commentStr = QStringLiteral("tenletters")})))
                                    .copyWith({.content = QStringLiteral("sixteen letters!")});
    const QString text = shown.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("KnowledgeData(id: 1, serviceId: null, content: sixteen le..., "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("commentStr: tenletters, "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("state: KnowledgeRecordState.added, syncState: KnowledgeSyncStatus.unsynced")));
    // The change set's text form, unlike the record's, shows the content in full.
    EXPECT_TRUE(KnowledgeCompanion{.content = QStringLiteral("sixteen letters!")}.toString().contains(QStringLiteral("Value(sixteen letters!)")));
}

TEST_F(KnowledgeTablesTest, AnUpdateFromToCompanionLeavesNullColumnsAsStored) {
    const std::int64_t id = insertEntry(newEntry());
    // Taken before the raw UPDATE below, so this copy is out of date by the time it is written
    // back.
    const KnowledgeData read = entry(id);
    ASSERT_EQ(read.commentStr, std::nullopt);
    execute(db(), QStringLiteral("UPDATE knowledge SET comment_str = 'written meanwhile'"));
    // toCompanion turns the null commentStr into an absent slot, so the UPDATE does not mention
    // the column and the text written in between stays.
    runTask(updateRows<KnowledgeTable>(db(), read.toCompanion(), QStringLiteral("id = ?1"), {id}));
    EXPECT_EQ(entry(id).commentStr, QStringLiteral("written meanwhile"));
    // Clearing a column takes a present none, which copyWith puts into the slot that toCompanion
    // left absent.
    runTask(updateRows<KnowledgeTable>(db(), read.toCompanion().copyWith({.commentStr = std::nullopt}),
                                       QStringLiteral("id = ?1"), {id}));
    EXPECT_EQ(entry(id).commentStr, std::nullopt);
}

TEST_F(KnowledgeTablesTest, LockedEntriesAndAnySourceTypeReadLikeOthers) {
    const std::int64_t id = insertEntry(newEntry());
    // Source type 5 is stored and read as a plain integer; unlike the state columns it is not
    // checked against an enumeration.
    execute(db(), QStringLiteral("UPDATE knowledge SET sync_lock = 1, source_type = 5"));
    const std::vector<KnowledgeData> all = runTask(database->getAllPoint());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].syncLock);
    EXPECT_EQ(all[0].sourceType, 5);
    EXPECT_EQ(all[0], entry(id));
}

TEST_F(KnowledgeTablesTest, TheIdentifierLookupTakesNoWildcards) {
    // As LIKE patterns, a_c and a%c would each match all three identifiers, so a lookup that used
    // them unescaped would count 3 instead of 1.
    for (const char* identifier : {"abc", "a_c", "a%c"}) {
        const QString metadata = QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", identifier}}.dump());
        insertEntry(newEntry({.metadata = metadata}));
    }
    // The condition and its bound needle belong together: the 1 is the number of the parameter
    // that the needle fills.
    const auto found = [&](const char* identifier) {
        const SqlResult rows = select(db(),
                                      QStringLiteral("SELECT metadata FROM knowledge WHERE ") + KnowledgeTable::uniqueIdentifierCondition(1),
                                      {KnowledgeTable::uniqueIdentifierNeedle(QString::fromLatin1(identifier))});
        return rows.rows.size();
    };
    EXPECT_EQ(found("a_c"), 1u);
    EXPECT_EQ(found("a%c"), 1u);
    // The letter a begins all three identifiers and still finds none, so the needle has to cover
    // the whole value and not just its start.
    EXPECT_EQ(found("a"), 0u);
}

// Adds no database of its own, because the test below decides which ones are open and when.
class SignedOutKnowledgeTest : public DatabaseTest {};

TEST_F(SignedOutKnowledgeTest, UserReadsTheSignedOutKnowledgeWhileTheSignedInDatabaseIsOpen) {
    {
        // The inner block fills the signed-out database and closes it before the signed-in one
        // opens, so the rows counted later come from storage and not from this connection.
        auto signedOut = openApp(QStringLiteral("default"));
        runTask(insertRow<KnowledgeBaseTable>(signedOut->executor(), newBase(QStringLiteral("b"))));
        runTask(insertRow<KnowledgeTable>(signedOut->executor(), newEntry()));
        runTask(signedOut->close());
    }
    auto signedIn = openApp(QStringLiteral("1234"));
    runTask(signedIn->ready());
    // Opens a second database beside the signed-in one. Its user id is default although 1234 is
    // open.
    auto shared = AppDatabase::user(settings());
    EXPECT_EQ(shared->userId(), QStringLiteral("default"));
    EXPECT_EQ(runTask(shared->getAllBase()).size(), 1u);
    EXPECT_EQ(runTask(shared->getAllPoint()).size(), 1u);
    // Both connections are open at once, and the empty list shows that the signed-in database does
    // not see the signed-out rows.
    EXPECT_TRUE(runTask(signedIn->getAllBase()).empty());
    runTask(shared->close());
    runTask(signedIn->close());
}

TEST(KnowledgeSortPage, FromTheSourcePageThenTheMetadata) {
    // The cases follow the order of the rule. A page in the source page wins; if there is none or
    // it is 0, source type 1 looks in document_location_data and type 2 in note_page. Anything
    // unusable gives 0. In the case with the list as text, the inner JSON is parsed again and the
    // first element counts: 3, not 9.
    struct Case {
        const char* name;
        std::int64_t sourceType;
        std::optional<QString> sourcePage;
        std::optional<QString> metadata;
        std::int64_t expected;
    } cases[] = {
        {"letters, point, blank and digits", 1, QStringLiteral("p. 12"), std::nullopt, 12},
        {"note page as text", 2, QStringLiteral("none"), QStringLiteral(R"({"note_page":"7"})"), 7},
        {"note page as integer", 2, std::nullopt, QStringLiteral(R"({"note_page":4})"), 4},
        {"note page text that is no number", 2, std::nullopt, QStringLiteral(R"({"note_page":"seven"})"), 0},
        {"document page from a list", 1, QStringLiteral("-"), QStringLiteral(R"({"document_location_data":[{"page":3}]})"), 3},
        {"document page from the text of a list", 1, std::nullopt,
         QStringLiteral(R"({"document_location_data":"[{\"page\":\"3\"},{\"page\":9}]"})"), 3},
        {"source page 0 falls back on the metadata", 1, QStringLiteral("0"), QStringLiteral(R"({"document_location_data":[{"page":6}]})"), 6},
        {"document data that is no list", 1, std::nullopt, QStringLiteral(R"({"document_location_data":{"page":3}})"), 0},
        {"a note reads no document page", 2, std::nullopt, QStringLiteral(R"({"document_location_data":[{"page":3}]})"), 0},
        {"metadata that is no object", 2, std::nullopt, QStringLiteral("[1, 2]"), 0},
        {"metadata that is no JSON", 1, std::nullopt, QStringLiteral("{page"), 0},
        {"typed entries read no metadata", 4, std::nullopt, QStringLiteral(R"({"note_page":7})"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(knowledgeSortPage(c.sourceType, c.sourcePage, c.metadata), c.expected);
    }
    // Calls the document-page step directly. An empty list, a null and a fractional page each give
    // 0; 2.5 is not rounded to 2.
    EXPECT_EQ(extractDocPageFromMeta(QStringLiteral(R"({"document_location_data":[]})")), 0);
    EXPECT_EQ(extractDocPageFromMeta(QStringLiteral(R"({"document_location_data":null})")), 0);
    EXPECT_EQ(extractDocPageFromMeta(QStringLiteral(R"({"document_location_data":[{"page":2.5}]})")), 0);
}

}  // namespace
}  // namespace iw::db::test
