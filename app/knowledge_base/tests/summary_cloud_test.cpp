// The summary API against the fake cloud, with the interceptors start-up installs: the cloud's
// token and channel checks pass, it keeps what it is sent, and the day's log holds no token.

#include "summary_cloud_fixture.h"

#include "sync_base/utils/sync_errors.h"
#include "test_support/log_tail.h"

namespace iw::knowledge_base::test {
namespace {

TEST_F(SummaryCloudTest, EntriesAndBasesRoundTripAndTheLogHoldsNoToken) {
    // Made before the first request, so the two log checks at the end cover the whole exchange.
    const iw::test::LogTail log;
    NetRepository net([] { return QStringLiteral("1700000000001"); });
    AddSummaryRequestBody entry;
    entry.content = QStringLiteral("abc");
    entry.md5Hash = QStringLiteral("m1");
    entry.parentUniqueIdentifier = QStringLiteral("u1");
    const qint64 id = *runTask(net.addSummary(entry)).id;
    const qint64 base = *runTask(net.addSummaryGroup(QStringLiteral("h"), QStringLiteral("B"), QStringLiteral("u1"))).id;

    const QuerySummaryHashResponse hashes = runTask(net.querySummaryHash(1, 500));
    ASSERT_EQ(hashes.summaryInfoVOList->size(), 1u);
    EXPECT_EQ(hashes.summaryInfoVOList->at(0).md5Hash, QStringLiteral("m1"));
    // One entry and one base were added by now, and the total is still 1: bases are not counted
    // among the entries.
    EXPECT_EQ(hashes.totalRecords, 1);
    EXPECT_EQ(runTask(net.querySummaryById(id)).summaryDOList->at(0).content, QStringLiteral("abc"));
    EXPECT_EQ(runTask(net.queryAllSummaries(1, QStringLiteral("u1"), 10)).summaryDOList->size(), 1u);
    EXPECT_EQ(runTask(net.queryAllSummaryGroups(1, 500)).summaryDOList->at(0).name, QStringLiteral("B"));

    UpdateSummaryRequestBody changed;
    changed.id = id;
    changed.content = QStringLiteral("abcd");
    runTask(net.updateSummary(changed));
    // Reading back under the same id shows that the update replaced the content of the existing
    // entry, "abc" becoming "abcd".
    EXPECT_EQ(runTask(net.querySummaryById(id)).summaryDOList->at(0).content, QStringLiteral("abcd"));
    runTask(net.deleteSummary(id));
    runTask(net.deleteSummaryGroup(base));
    EXPECT_TRUE(runTask(net.querySummaryById(id)).summaryDOList->empty());
    // A query for the deleted id answers with an empty list, but a second delete of it has to
    // surface as an exception.
    EXPECT_THROW(runTask(net.deleteSummary(id)), iw::sync_base::SyncHttpException) << "the cloud no longer has it";

    EXPECT_TRUE(log.matching(QString::fromStdString(token)).isEmpty());
    // This keeps the check above from passing on an empty log: the token's absence means something
    // only if the requests were logged at all.
    EXPECT_FALSE(log.matching(QStringLiteral("channel")).isEmpty());
}

}  // namespace
}  // namespace iw::knowledge_base::test
