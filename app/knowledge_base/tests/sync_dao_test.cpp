/*
 * Runs the sync layer's reads and writes against a real knowledge database and compares the stored
 * rows afterwards. Rows get in by three routes: the store (add, repo), the dao or LocalRepository
 * under test, and plain SQL for values a test wants to set directly. Both SyncDao and
 * LocalRepository are made without arguments and find their database through the registry, so it
 * must be registered before they are constructed. Much of what is pinned here is what a write must
 * leave alone.
 */
#include "knowledge_store_fixture.h"

#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/source_type_count.h"
#include "knowledge_base/sync/core/sync_dao.h"

#include "lib_base/translation.h"

namespace iw::knowledge_base::test {
namespace {

class SyncDaoTest : public KnowledgeStoreTest {
protected:
    // The metadata is produced by a JSON writer and not by joining strings, so quotes and
    // backslashes in an identifier are stored escaped, as the lookups have to expect them.
    db::KnowledgeData withIdentifier(const QString& content, const QString& identifier) {
        return add(content, {.metadata = QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", identifier.toStdString()}}.dump())});
    }
    // Goes straight to the table, past the dao, which also makes it a foreign write for the
    // indexed lookups further down.
    void setServiceId(std::int64_t id, std::int64_t serviceId) {
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = ?1 WHERE id = ?2"), {serviceId, id}));
    }
};

TEST_F(SyncDaoTest, StateUpdateWritesOnlyTheNamedValues) {
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    setServiceId(entry.id, 77);
    const SyncDao dao;
    // Read after the plain statement, so the expected row includes service id 77 and the
    // comparison shows that a state update leaves it in place.
    const db::KnowledgeData before = *stored(entry.id);
    ASSERT_EQ(runTask(dao.updateSummary(entry.id, {.state = db::KnowledgeRecordState::normal, .syncState = db::KnowledgeSyncStatus::synced})), 1);
    db::KnowledgeData expected = before;
    expected.state = db::KnowledgeRecordState::normal;
    expected.syncState = db::KnowledgeSyncStatus::synced;
    EXPECT_EQ(*stored(entry.id), expected);
    // A field that is given but holds an empty optional clears the column, unlike a field left
    // out, which is not written. The two cases must stay distinguishable.
    runTask(dao.updateSummary(entry.id, {.serviceId = std::optional<std::int64_t>()}));
    EXPECT_EQ(stored(entry.id)->serviceId, std::nullopt);
}

TEST_F(SyncDaoTest, IdentifierAndServerIdReads) {
    // The percent sign would match any text if the lookup used a pattern: a%b also fits the aXb of
    // the "near" row. Only an exact comparison returns one row here, and the quote and backslash
    // test the escaping.
    const QString odd = QStringLiteral("a%b\"c\\d");
    const db::KnowledgeData mine = withIdentifier(QStringLiteral("odd"), odd);
    withIdentifier(QStringLiteral("near"), QStringLiteral("aXb\"c\\d"));
    const db::KnowledgeData empty = withIdentifier(QStringLiteral("empty"), QString());
    runTask(repo->deleteKnowledgeById(mine.id));  // the sync sees soft-deleted rows too
    const SyncDao dao;
    EXPECT_EQ(contents(runTask(dao.getKnowledgeByUniqueIdentifier(odd))), QStringList{"odd"});
    // An empty identifier is a value like any other and finds only the row that stores an empty
    // one, not every row.
    EXPECT_EQ(contents(runTask(dao.getKnowledgeByUniqueIdentifier(QString()))), QStringList{"empty"});

    setServiceId(mine.id, 5);
    EXPECT_EQ(runTask(dao.getKnowledgeByServerId(5))->id, mine.id);
    setServiceId(empty.id, 5);
    // Two rows now share service id 5, one of them soft-deleted. It still counts, so the lookup
    // throws instead of picking a row.
    EXPECT_THROW(runTask(dao.getSummaryByServiceId(5)), MoreThanOneRowError);
}

TEST_F(SyncDaoTest, BaseWrites) {
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    add(QStringLiteral("in base"), {}, base.uniqueAttribute);
    const SyncDao dao;
    // Only the service id and one text are passed, yet the base also ends up normal and synced, as
    // the checks below show.
    ASSERT_EQ(runTask(dao.updateSummaryGroupById(base.id, std::optional<std::int64_t>(9), std::optional<QString>(QStringLiteral("m")))), 1);
    const db::KnowledgeBaseData synced = *runTask(dao.getSummaryGroupById(base.id));
    EXPECT_EQ(synced.serviceId, 9);
    EXPECT_EQ(synced.state, db::KnowledgeRecordState::normal);
    EXPECT_EQ(synced.syncState, db::KnowledgeSyncStatus::synced);

    // The returned base is one to be added afresh: the service id 9 it went in with is gone, and
    // its states are back to added and unsynced.
    const std::optional<db::KnowledgeBaseData> toAdd = runTask(dao.updateSummaryGroup(synced));
    ASSERT_TRUE(toAdd);
    EXPECT_EQ(toAdd->serviceId, std::nullopt);
    EXPECT_EQ(toAdd->state, db::KnowledgeRecordState::added);
    EXPECT_EQ(toAdd->syncState, db::KnowledgeSyncStatus::unsynced);

    EXPECT_EQ(runTask(dao.deleteKnowledgeBase(base.id)), 1);
    EXPECT_TRUE(runTask(dao.getAllKnowledgeBase()).empty());
    // Deleting a base does not take its entries along; they can still be found by the attribute of
    // the base that is gone.
    EXPECT_EQ(contents(runTask(dao.getSummariesByGroupUniqueAttribute(base.uniqueAttribute))), QStringList{"in base"});
}

TEST_F(SyncDaoTest, RepositoryKeepsTheDatabaseItWasMadeOver) {
    add(QStringLiteral("old user's"));
    // Constructed while the fixture's database is registered. The repository holds on to that
    // database, so the swap below must not redirect it.
    const LocalRepository before;
    // Another database takes the registry's place.
    auto other = std::make_shared<db::AppDatabase>(QStringLiteral("1234"), db::DatabaseSettings{testPassphrase, {}});
    runTask(other->ready());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    DependencyRegistry::instance().put(other);
    EXPECT_EQ(contents(runTask(before.getAllSummaries())), QStringList{"old user's"});
    // A repository made after the swap works over the new, empty database, which shows that the
    // choice is made at construction and not at each call.
    EXPECT_TRUE(runTask(LocalRepository().getAllSummaries()).empty());
    // The second database is closed before its folder is deleted, and the fixture's own goes back
    // into the registry in between.
    runTask(other->close());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    DependencyRegistry::instance().put(database);
    QDir(db::userDatabaseFolder(QStringLiteral("1234"))).removeRecursively();
}

// Sets every value the tests here need for an insert; a test then changes or resets single fields.
// The digest follows the content ("first" gives "m-first"), so a changed entry also has a changed
// digest.
SummaryEntity serverEntry(qint64 id, const QString& content) {
    SummaryEntity entry;
    entry.id = id;
    entry.content = content;
    entry.md5Hash = QStringLiteral("m-") + content;
    entry.creationTime = 1700000000000;
    entry.lastModifiedTime = 1700000005000;
    entry.sourceType = 2;
    entry.metadata = QStringLiteral("{\"note_page\":\"5\"}");
    return entry;
}

// Keeps the order of the rows, so comparisons with a list of ids check the order of a lookup's
// answer too.
std::vector<std::int64_t> idsOf(const std::vector<db::KnowledgeData>& rows) {
    std::vector<std::int64_t> ids;
    for (const db::KnowledgeData& row : rows) ids.push_back(row.id);
    return ids;
}

QString identifierMetadata(const char* identifier) {
    return QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", identifier}}.dump());
}

// The indexed lookups answer what the table holds after the dao's own writes and after writes
// of others (the store, plain statements) between them.
TEST_F(SyncDaoTest, IndexedLookupsFollowOwnAndOtherWrites) {
    // Stored before the index is made, so the index has to pick up rows it never saw being
    // written.
    const db::KnowledgeData before = withIdentifier(QStringLiteral("before"), QStringLiteral("u1"));
    const SyncDao dao = SyncDao().withRowIndex();
    const auto byIdentifier = [&dao](const char* identifier) { return idsOf(runTask(dao.getKnowledgeByUniqueIdentifier(QString::fromLatin1(identifier)))); };
    const auto byServerId = [&dao](std::int64_t serviceId) { return runTask(dao.getKnowledgeByServerId(serviceId)); };
    EXPECT_EQ(byIdentifier("u1"), std::vector<std::int64_t>{before.id});
    EXPECT_FALSE(byServerId(7));

    SummaryEntity server = serverEntry(7, QStringLiteral("from server"));
    server.metadata = identifierMetadata("u1");
    const std::int64_t mine = runTask(dao.createSummary(server));
    EXPECT_EQ(byServerId(7)->id, mine);
    // The dao's own insert shows up at once, next to the older row with the same identifier and
    // after it.
    EXPECT_EQ(byIdentifier("u1"), (std::vector<std::int64_t>{before.id, mine}));

    // A changed identifier has to move the row: it must leave the entries under u1 as well as
    // appear under u2.
    server.metadata = identifierMetadata("u2");
    ASSERT_EQ(runTask(dao.updateSummaryByServiceId(server)), 1);
    EXPECT_EQ(byIdentifier("u1"), std::vector<std::int64_t>{before.id});
    EXPECT_EQ(byIdentifier("u2"), std::vector<std::int64_t>{mine});

    // The same holds for the service id: after the change from 7 to 8 the old key must find
    // nothing.
    ASSERT_EQ(runTask(dao.updateSummary(mine, {.serviceId = std::optional<std::int64_t>(8)})), 1);
    EXPECT_FALSE(byServerId(7));
    EXPECT_EQ(byServerId(8)->id, mine);

    // Writers other than the dao, between its lookups.
    const db::KnowledgeData other = withIdentifier(QStringLiteral("other"), QStringLiteral("u2"));
    EXPECT_EQ(byIdentifier("u2"), (std::vector<std::int64_t>{mine, other.id}));
    // A plain statement gives a second row service id 8. The lookup has to notice it and throw; an
    // index that only followed the dao's writes would still answer with one row.
    setServiceId(other.id, 8);
    EXPECT_THROW(byServerId(8), MoreThanOneRowError);
    // Changes the identifier of a row the index already holds, again without the dao, so the old
    // key must be dropped too.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET metadata = ?1 WHERE id = ?2"),
                                         {identifierMetadata("u3"), before.id}));
    EXPECT_TRUE(byIdentifier("u1").empty());
    EXPECT_EQ(byIdentifier("u3"), std::vector<std::int64_t>{before.id});

    ASSERT_EQ(runTask(dao.deleteKnowledge(mine)), 1);
    EXPECT_EQ(byIdentifier("u2"), std::vector<std::int64_t>{other.id});
    // With one of the two rows deleted, service id 8 is unique again and the lookup that threw
    // before gives an answer.
    EXPECT_EQ(byServerId(8)->id, other.id);
    // A store write inside a transaction, which the dao is not told the size of.
    runTask(repo->deleteKnowledgeById(other.id));
    // The soft-deleted row is still found, and with its new state, so the answer cannot be a copy
    // from before that write.
    EXPECT_EQ(byServerId(8)->state, db::KnowledgeRecordState::deleted);
}

TEST_F(SyncDaoTest, ServerEntriesInsertUpdateAndSpareLockedRows) {
    const LocalRepository local;
    // For an insert the result is the id of the new row. For an existing row it tells whether
    // something was written: 1 for the update below and 0 for the locked row.
    const std::int64_t id = runTask(local.createOrUpdateSummary(serverEntry(40, QStringLiteral("first"))));
    db::KnowledgeData inserted = *stored(id);
    EXPECT_EQ(inserted.serviceId, 40);
    // The page comes out of the metadata, where it is the text "5". The server's digest is stored
    // twice, as the current one and as the last synced one.
    EXPECT_EQ(inserted.sortPage, 5);
    EXPECT_EQ(inserted.dataMD5, QStringLiteral("m-first"));
    EXPECT_EQ(inserted.lastSyncDataMD5, QStringLiteral("m-first"));
    EXPECT_EQ(inserted.syncState, db::KnowledgeSyncStatus::synced);
    EXPECT_EQ(inserted.lastModifiedTime, TimePoint(std::chrono::milliseconds(1700000005000)));

    // An unlocked row takes the server's values and keeps its own sync state, times and page.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET sync_state = 0, source_page = 'p' WHERE id = ?1"), {id}));
    SummaryEntity changed = serverEntry(40, QStringLiteral("second"));
    // A creation time that differs from the stored one, so that the comparison below proves it is
    // ignored on update.
    changed.creationTime = 1;
    EXPECT_EQ(runTask(local.createOrUpdateSummary(changed)), 1);
    const db::KnowledgeData updated = *stored(id);
    EXPECT_EQ(updated.content, QStringLiteral("second"));
    EXPECT_EQ(updated.syncState, db::KnowledgeSyncStatus::unsynced);
    EXPECT_EQ(updated.creationTime, inserted.creationTime);
    EXPECT_EQ(updated.sourcePage, QStringLiteral("p"));

    runTask(repo->updateKnowledgeLock(id, true));
    // A dump of the whole table, not just the row, so any write at all would show, including one
    // to a column this test does not name.
    const QStringList before = dump(QStringLiteral("knowledge"));
    EXPECT_EQ(runTask(local.createOrUpdateSummary(serverEntry(40, QStringLiteral("third")))), 0);
    EXPECT_EQ(dump(QStringLiteral("knowledge")), before);

    SummaryEntity noDigest = serverEntry(41, QStringLiteral("x"));
    // Without a digest the entry must be refused before anything is inserted, which the dump taken
    // earlier confirms at the end.
    noDigest.md5Hash.reset();
    try {
        runTask(local.createOrUpdateSummary(noDigest));
        ADD_FAILURE() << "no error";
    } catch (const MissingRecordValueError& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("SummaryEntity has no md5Hash")), -1) << error.what();
    }
    EXPECT_EQ(dump(QStringLiteral("knowledge")), before);
}

TEST_F(SyncDaoTest, ServerBasesInsertOrUpdateByAttribute) {
    QueryAllSummaryGroupsResponseSummaryDOList base;
    base.uniqueIdentifier = QStringLiteral("u1");
    base.id = 8;
    base.name = QStringLiteral("Server");
    base.md5Hash = QStringLiteral("h");
    base.creationTime = 1700000000000;
    base.lastModifiedTime = 1700000000000;
    const LocalRepository local;
    runTask(local.createOrUpdateSummaryGroup(base));
    base.name = QStringLiteral("Renamed");
    // The second call carries the same unique identifier, so it must rename the existing base and
    // not add another.
    runTask(local.createOrUpdateSummaryGroup(base));
    const std::vector<db::KnowledgeBaseData> all = runTask(local.getAllSummaryGroup());
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, QStringLiteral("Renamed"));
    EXPECT_EQ(all[0].serviceId, 8);
    EXPECT_EQ(all[0].syncState, db::KnowledgeSyncStatus::synced);
    // A missing digest is refused for a base that already exists too, not only when inserting one.
    base.md5Hash.reset();
    EXPECT_THROW(runTask(local.createOrUpdateSummaryGroup(base)), MissingRecordValueError);
}

TEST(SourceTypeCountTest, NamesAndEquality) {
    // 3 and 5 lie on either side of 4, the source type a record falls back to when none is given,
    // and neither has a name.
    EXPECT_EQ(SourceTypeCount::_getSourceTypeName(3), QStringLiteral("Unknown"));
    EXPECT_EQ(SourceTypeCount::_getSourceTypeName(5), QStringLiteral("Unknown"));
    EXPECT_EQ(SourceTypeCount::fromSourceType(1).sourceName, iw::tr(QStringLiteral("digest_source_type_documents")));
    SourceTypeCount named = SourceTypeCount::fromSourceType(2);
    named.sourceName = QStringLiteral("other");
    // Equality goes by the source type alone: the names differ here and the two still compare
    // equal.
    EXPECT_EQ(named, SourceTypeCount::fromSourceType(2));
    EXPECT_NE(named, SourceTypeCount::fromSourceType(1));
}

}  // namespace
}  // namespace iw::knowledge_base::test
