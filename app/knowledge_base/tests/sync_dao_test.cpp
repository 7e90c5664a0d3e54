#include "knowledge_store_fixture.h"

#include "knowledge_base/sync/core/local_repository.h"
#include "knowledge_base/sync/core/source_type_count.h"
#include "knowledge_base/sync/core/sync_dao.h"

#include "lib_base/translation.h"

namespace iw::knowledge_base::test {
namespace {

class SyncDaoTest : public KnowledgeStoreTest {
protected:
    db::KnowledgeData withIdentifier(const QString& content, const QString& identifier) {
        return add(content, {.metadata = QString::fromStdString(nlohmann::ordered_json{{"unique_identifier", identifier.toStdString()}}.dump())});
    }
    void setServiceId(std::int64_t id, std::int64_t serviceId) {
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = ?1 WHERE id = ?2"), {serviceId, id}));
    }
};

TEST_F(SyncDaoTest, StateUpdateWritesOnlyTheNamedValues) {
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    setServiceId(entry.id, 77);
    const SyncDao dao;
    const db::KnowledgeData before = *stored(entry.id);
    ASSERT_EQ(runTask(dao.updateSummary(entry.id, {.state = db::KnowledgeRecordState::normal, .syncState = db::KnowledgeSyncStatus::synced})), 1);
    db::KnowledgeData expected = before;
    expected.state = db::KnowledgeRecordState::normal;
    expected.syncState = db::KnowledgeSyncStatus::synced;
    EXPECT_EQ(*stored(entry.id), expected);
    runTask(dao.updateSummary(entry.id, {.serviceId = std::optional<std::int64_t>()}));
    EXPECT_EQ(stored(entry.id)->serviceId, std::nullopt);
}

TEST_F(SyncDaoTest, IdentifierAndServerIdReads) {
    const QString odd = QStringLiteral("a%b\"c\\d");
    const db::KnowledgeData mine = withIdentifier(QStringLiteral("odd"), odd);
    withIdentifier(QStringLiteral("near"), QStringLiteral("aXb\"c\\d"));
    const db::KnowledgeData empty = withIdentifier(QStringLiteral("empty"), QString());
    runTask(repo->deleteKnowledgeById(mine.id));  // the sync sees soft-deleted rows too
    const SyncDao dao;
    EXPECT_EQ(contents(runTask(dao.getKnowledgeByUniqueIdentifier(odd))), QStringList{"odd"});
    EXPECT_EQ(contents(runTask(dao.getKnowledgeByUniqueIdentifier(QString()))), QStringList{"empty"});

    setServiceId(mine.id, 5);
    EXPECT_EQ(runTask(dao.getKnowledgeByServerId(5))->id, mine.id);
    setServiceId(empty.id, 5);
    EXPECT_THROW(runTask(dao.getSummaryByServiceId(5)), MoreThanOneRowError);
}

TEST_F(SyncDaoTest, BaseWrites) {
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("B")));
    add(QStringLiteral("in base"), {}, base.uniqueAttribute);
    const SyncDao dao;
    ASSERT_EQ(runTask(dao.updateSummaryGroupById(base.id, std::optional<std::int64_t>(9), std::optional<QString>(QStringLiteral("m")))), 1);
    const db::KnowledgeBaseData synced = *runTask(dao.getSummaryGroupById(base.id));
    EXPECT_EQ(synced.serviceId, 9);
    EXPECT_EQ(synced.state, db::KnowledgeRecordState::normal);
    EXPECT_EQ(synced.syncState, db::KnowledgeSyncStatus::synced);

    const std::optional<db::KnowledgeBaseData> toAdd = runTask(dao.updateSummaryGroup(synced));
    ASSERT_TRUE(toAdd);
    EXPECT_EQ(toAdd->serviceId, std::nullopt);
    EXPECT_EQ(toAdd->state, db::KnowledgeRecordState::added);
    EXPECT_EQ(toAdd->syncState, db::KnowledgeSyncStatus::unsynced);

    EXPECT_EQ(runTask(dao.deleteKnowledgeBase(base.id)), 1);
    EXPECT_TRUE(runTask(dao.getAllKnowledgeBase()).empty());
    EXPECT_EQ(contents(runTask(dao.getSummariesByGroupUniqueAttribute(base.uniqueAttribute))), QStringList{"in base"});
}

TEST_F(SyncDaoTest, RepositoryKeepsTheDatabaseItWasMadeOver) {
    add(QStringLiteral("old user's"));
    const LocalRepository before;
    // Another database takes the registry's place.
    auto other = std::make_shared<db::AppDatabase>(QStringLiteral("1234"), db::DatabaseSettings{testPassphrase, {}});
    runTask(other->ready());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    DependencyRegistry::instance().put(other);
    EXPECT_EQ(contents(runTask(before.getAllSummaries())), QStringList{"old user's"});
    EXPECT_TRUE(runTask(LocalRepository().getAllSummaries()).empty());
    runTask(other->close());
    DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
    DependencyRegistry::instance().put(database);
    QDir(db::userDatabaseFolder(QStringLiteral("1234"))).removeRecursively();
}

TEST(SourceTypeCountTest, NamesAndEquality) {
    EXPECT_EQ(SourceTypeCount::_getSourceTypeName(3), QStringLiteral("Unknown"));
    EXPECT_EQ(SourceTypeCount::_getSourceTypeName(5), QStringLiteral("Unknown"));
    EXPECT_EQ(SourceTypeCount::fromSourceType(1).sourceName, iw::tr(QStringLiteral("digest_source_type_documents")));
    SourceTypeCount named = SourceTypeCount::fromSourceType(2);
    named.sourceName = QStringLiteral("other");
    EXPECT_EQ(named, SourceTypeCount::fromSourceType(2));
    EXPECT_NE(named, SourceTypeCount::fromSourceType(1));
}

}  // namespace
}  // namespace iw::knowledge_base::test
