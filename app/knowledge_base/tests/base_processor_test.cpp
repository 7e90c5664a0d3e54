// The knowledge base processor's operations against the fake cloud and a real app database: the
// requests sent and the rows after, for duplicates of one unique attribute above all.

#include "handwriting_cloud_fixture.h"

#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/core/sync_dao.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"
#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"

namespace iw::knowledge_base::test {
namespace {

using Base = QueryAllSummaryGroupsResponseSummaryDOList;

class BaseProcessorTest : public HandwritingCloudTest {
protected:
    std::shared_ptr<SingleKnowledgeBaseProcessor> processor() {
        return std::make_shared<SingleKnowledgeBaseProcessor>(std::make_shared<LocalRepository>(), net, [] { return nullptr; });
    }
    // A base on the server under the attribute, as the cloud lists it.
    Base serverBase(const QString& attribute, qint64 modified) {
        const qint64 id = *runTask(net->addSummaryGroup(QStringLiteral("h"), QStringLiteral("server"), attribute, modified, std::nullopt, modified)).id;
        const QueryAllSummaryGroupsResponse listed = runTask(net->queryAllSummaryGroups(1, 500));
        for (const Base& base : *listed.summaryDOList)
            if (base.id == id) return base;
        return {};
    }
    db::KnowledgeBaseData localBase(const QString& name, std::optional<std::int64_t> serviceId, TimePoint modified) {
        const db::KnowledgeBaseData made = runTask(repo->insertOrUpdateKnowledgeBase(name));
        runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET service_id = ?1, last_modified_time = ?2 WHERE id = ?3"),
                                             {serviceId ? db::SqlValue(*serviceId) : db::SqlValue(), qint64(modified.time_since_epoch().count()), made.id}));
        return *runTask(SyncDao().getSummaryGroupById(made.id));
    }
    std::vector<qint64> serverIds() {
        std::vector<qint64> ids;
        const QueryAllSummaryGroupsResponse listed = runTask(net->queryAllSummaryGroups(1, 500));
        for (const Base& base : *listed.summaryDOList) ids.push_back(*base.id);
        return ids;
    }
    static TimePoint at(qint64 ms) { return fromServerMilliseconds(ms); }

    std::shared_ptr<NetRepository> net = std::make_shared<NetRepository>([] { return QStringLiteral("1"); });
};

TEST_F(BaseProcessorTest, AServerBaseMeetingALocalOneOfItsAttribute) {
    // A later local base without a server id takes the server's id, and nothing else happens.
    const db::KnowledgeBaseData unsent = localBase(QStringLiteral("one"), std::nullopt, at(2000));
    const Base first = serverBase(unsent.uniqueAttribute, 1000);
    runTask(processor()->localAdd(first));
    db::KnowledgeBaseData after = *runTask(SyncDao().getSummaryGroupById(unsent.id));
    EXPECT_EQ(after.serviceId, first.id);
    EXPECT_EQ(after.name, QStringLiteral("one"));
    EXPECT_EQ(serverIds(), std::vector<qint64>{*first.id});

    // With its own server id, the server's duplicate goes on the server.
    const Base duplicate = serverBase(unsent.uniqueAttribute, 1000);
    runTask(processor()->localAdd(duplicate));
    EXPECT_EQ(serverIds(), std::vector<qint64>{*first.id});
    EXPECT_EQ(runTask(SyncDao().getSummaryGroupById(unsent.id))->serviceId, first.id);

    // A soft-deleted local base gives way: it goes here and there, the server's is stored.
    add(QStringLiteral("kept entry"), {}, unsent.uniqueAttribute);
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET state = 1 WHERE id = ?1"), {unsent.id}));
    const Base newer = serverBase(unsent.uniqueAttribute, 500);
    runTask(processor()->localAdd(newer));
    EXPECT_EQ(serverIds(), std::vector<qint64>{*newer.id});
    after = *runTask(SyncDao().getSummaryGroupByUniqueIdentifier(unsent.uniqueAttribute));
    EXPECT_EQ(after.serviceId, newer.id);
    EXPECT_EQ(after.state, db::KnowledgeRecordState::normal);
    EXPECT_EQ(runTask(SyncDao().getSummariesByGroupUniqueAttribute(unsent.uniqueAttribute)).size(), 1u) << "its entries stay";
}

TEST_F(BaseProcessorTest, EqualTimesKeepTheLowerServerIdOnEveryDevice) {
    Base lower;
    lower.id = 3;
    lower.lastModifiedTime = 1000;
    Base higher = lower;
    higher.id = 9;
    db::KnowledgeBaseData holdsHigher;
    holdsHigher.serviceId = 9;
    holdsHigher.lastModifiedTime = at(1000);
    db::KnowledgeBaseData holdsLower = holdsHigher;
    holdsLower.serviceId = 3;
    EXPECT_EQ(SingleKnowledgeBaseProcessor::_decideKnowledgeBaseMergeFromServer(holdsHigher, lower), ConflictResolution::keepServer);
    EXPECT_EQ(SingleKnowledgeBaseProcessor::_decideKnowledgeBaseMergeFromServer(holdsLower, higher), ConflictResolution::keepLocal);
    db::KnowledgeBaseData unsent = holdsHigher;
    unsent.serviceId.reset();
    EXPECT_EQ(SingleKnowledgeBaseProcessor::_decideKnowledgeBaseMergeFromServer(unsent, lower), ConflictResolution::keepLocal)
        << "a row without a server id keeps as written";
}

TEST_F(BaseProcessorTest, UploadsUpdatesAndDeletesLeaveTheEntries) {
    const db::KnowledgeBaseData base = localBase(QStringLiteral("mine"), std::nullopt, at(1000));
    add(QStringLiteral("in base"), {}, base.uniqueAttribute);
    runTask(SingleEntitySyncExecutor<db::KnowledgeBaseData, Base>(processor()).execute(base, std::nullopt));
    const db::KnowledgeBaseData uploaded = *runTask(SyncDao().getSummaryGroupById(base.id));
    ASSERT_TRUE(uploaded.serviceId);
    EXPECT_EQ(serverIds(), std::vector<qint64>{*uploaded.serviceId});
    EXPECT_EQ(uploaded.lastSyncDataMD5, uploaded.dataMD5);
    EXPECT_EQ(uploaded.syncState, db::KnowledgeSyncStatus::synced);

    runTask(processor()->cloudDelete(uploaded));
    EXPECT_TRUE(serverIds().empty());
    EXPECT_EQ(runTask(SyncDao().getSummaryGroupById(base.id)), std::nullopt);
    EXPECT_EQ(runTask(SyncDao().getSummariesByGroupUniqueAttribute(base.uniqueAttribute)).size(), 1u);

    // A server base without an attribute never meets a local base of the empty attribute.
    const db::KnowledgeBaseData empty = localBase(QStringLiteral("empty"), 77, at(9000));
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET unique_attribute = '' WHERE id = ?1"), {empty.id}));
    Base anonymous = serverBase(QString(), 1000);
    const std::size_t requests = cloud.requests().size();
    runTask(processor()->localAdd(anonymous));
    EXPECT_EQ(cloud.requests().size(), requests) << "no conflict, so nothing deleted on the server";
    EXPECT_TRUE(runTask(SyncDao().getSummaryGroupById(empty.id)));
}

TEST_F(BaseProcessorTest, AServerIdTheServerNoLongerHoldsCountsAsDeletedThere) {
    // The server deleted the base this device holds by id 4242 and another device uploaded it
    // anew: the newer server copy replaces the local one instead of failing on the old id.
    const db::KnowledgeBaseData stale = localBase(QStringLiteral("stale"), 4242, at(1000));
    const Base anew = serverBase(stale.uniqueAttribute, 4102444800000);  // later than the local base
    runTask(processor()->localAdd(anew));
    const std::optional<db::KnowledgeBaseData> stored = runTask(SyncDao().getSummaryGroupByUniqueIdentifier(stale.uniqueAttribute));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->serviceId, anew.id);
    EXPECT_EQ(serverIds(), std::vector<qint64>{*anew.id});

    // A delete of a gone id removes the row here.
    const db::KnowledgeBaseData deleting = localBase(QStringLiteral("deleting"), 4343, at(1000));
    runTask(processor()->cloudDelete(deleting));
    EXPECT_EQ(runTask(SyncDao().getSummaryGroupById(deleting.id)), std::nullopt);

    // An update of a gone id follows the vanished-record rules: a base still holding entries is
    // uploaded anew, one holding none is removed.
    const db::KnowledgeBaseData holding = localBase(QStringLiteral("holding"), 4444, at(1000));
    add(QStringLiteral("keeps it"), {}, holding.uniqueAttribute);
    runTask(processor()->cloudUpdate(holding));
    const std::optional<db::KnowledgeBaseData> uploaded = runTask(SyncDao().getSummaryGroupById(holding.id));
    ASSERT_TRUE(uploaded);
    ASSERT_TRUE(uploaded->serviceId);
    EXPECT_NE(*uploaded->serviceId, 4444);
    EXPECT_EQ(serverIds().size(), 2u);
    const db::KnowledgeBaseData empty = localBase(QStringLiteral("empty"), 4545, at(1000));
    runTask(processor()->cloudUpdate(empty));
    EXPECT_EQ(runTask(SyncDao().getSummaryGroupById(empty.id)), std::nullopt);
    EXPECT_EQ(serverIds().size(), 2u);
}

TEST_F(BaseProcessorTest, ADeletedBaseStaysWhileTheServerHoldsAnEntryOfItThisDeviceNeverHad) {
    const Base listed = serverBase(QStringLiteral("base-with-news"), 1000);
    const db::KnowledgeBaseData base = localBase(QStringLiteral("deleted here"), listed.id, at(1000));
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge_base SET state = 1, data_m_d5 = 'h', last_sync_data_m_d5 = 'h' WHERE id = ?1"),
                                         {base.id}));
    const db::KnowledgeBaseData deleted = *runTask(SyncDao().getSummaryGroupById(base.id));
    EXPECT_EQ(runTask(processor()->compareData(deleted, listed)), CompareResult::cloudDelete) << "nothing else in it";

    AddSummaryRequestBody body;
    body.content = QStringLiteral("added on the server");
    body.md5Hash = QStringLiteral("digest");
    body.parentUniqueIdentifier = base.uniqueAttribute;
    body.creationTime = body.lastModifiedTime = 1000;
    runTask(net->addSummary(body));
    EXPECT_EQ(runTask(processor()->compareData(deleted, listed)), CompareResult::cloudUpdate);
}

}  // namespace
}  // namespace iw::knowledge_base::test
