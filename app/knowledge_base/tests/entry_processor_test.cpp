// The knowledge entry processor's operations against the fake cloud and real app databases: the
// duplicates of one identifier, the handwriting a kept entry takes over (and another device then
// downloads), the lost handwriting file, the locked row, and changes made while a request ran.

#include "entry_cloud_fixture.h"

#include "lib_base/alog.h"
#include "test_support/log_tail.h"
#include "test_support/wait_until.h"

#include <QRegularExpression>

namespace iw::knowledge_base::test {
namespace {

using db::KnowledgeRecordState;
using db::KnowledgeSyncStatus;

// Runs the entry processor on rows made with entry() and on records placed on the fake server,
// then compares both sides. A row and a record belong together in two ways: by the service id
// stored in the row, and by the unique identifier inside the metadata, which is how duplicates are
// found. Uploads go through execute() with no server record, downloads through execute() with no
// row, and fullSync() pairs the two sides itself. The database registered at the moment decides
// which device is acting, so the order of device switches and syncs matters.
class EntryProcessorTest : public EntryCloudTest {
protected:
    // Searches the records of every user and returns copies taken at the time of the call, so a
    // test has to ask again after each sync.
    std::vector<SummaryEntity> onServer(const QString& identifier) {
        std::vector<SummaryEntity> found;
        for (const SummaryEntity& entry : serverEntries())
            if (SummaryEntityMetaExtension::identifier(entry) == identifier) found.push_back(entry);
        return found;
    }
    // A server record of the identifier, as another device sent it.
    SummaryEntity serverCopy(const QString& identifier, qint64 modified, std::optional<QString> handwriting = {}) {
        AddSummaryRequestBody body;
        body.content = QStringLiteral("from elsewhere");
        body.metadata = QStringLiteral(R"({"unique_identifier":"%1"})").arg(identifier);
        body.md5Hash = QStringLiteral("elsewhere-") + identifier;
        body.sourceType = 4;
        body.creationTime = modified;
        body.lastModifiedTime = modified;
        // No bytes are sent here. The record only names the object and its digest, so a download
        // works only if the cloud already holds that object.
        if (handwriting) {
            body.commentHandwriteName = handwriting;
            body.handwriteMD5 = md5;
            body.handwriteInnerName = QStringLiteral("hw-1");
        }
        // The record is read back from the server model instead of being built from the body, so
        // that it carries the id the server assigned.
        const qint64 id = *runTask(net->addSummary(body)).id;
        for (const SummaryEntity& entry : serverEntries())
            if (entry.id == id) return entry;
        return {};
    }
    // The status alone is not enough: the digest recorded at the last sync must also equal the
    // row's present digest, or the row holds data that was not sent.
    static bool isSynced(const db::KnowledgeData& row) {
        return row.state == KnowledgeRecordState::normal && row.syncState == KnowledgeSyncStatus::synced && row.lastSyncDataMD5 == row.dataMD5;
    }
};

// Matches 32 lowercase hex digits and the extension. Names such as srv.mark or mine.mark fail, so
// a match shows that the kept entry got a new file name and not the one of the copy it was taken
// from.
const QRegularExpression markName(QStringLiteral("^[0-9a-f]{32}\\.mark$"));

TEST_F(EntryProcessorTest, AnUploadMeetingALocalDuplicateKeepsTheLaterOne) {
    // The uploaded entry is modified at 2000 in each case, so 1000 loses to it and 3000 beats it.
    // At exactly 2000 the duplicate already stored wins.
    const struct {
        const char* name;
        qint64 otherModified;
        bool otherOnServer;
        bool uploaded;  // else the entry being uploaded goes
    } rows[] = {
        {"an older duplicate goes", 1000, false, true},
        {"an older duplicate goes from the server too", 1000, true, true},
        {"a newer duplicate stays", 3000, true, false},
        {"an equally old duplicate stays", 2000, false, false},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh identifier for each case keeps the rows left by earlier cases from counting as
        // duplicates.
        const QString identifier = QStringLiteral("dup-%1").arg(++number);
        const db::KnowledgeData other = entry(QStringLiteral("other"), identifier, row.otherModified);
        // This first upload puts the duplicate on the server. The local copy named other was read
        // before it and has no service id, so only its row id is used below.
        if (row.otherOnServer) execute(other, std::nullopt);
        const db::KnowledgeData mine = entry(QStringLiteral("mine"), identifier, 2000);
        execute(mine, std::nullopt);

        const std::vector<SummaryEntity> server = onServer(identifier);
        // One record is expected in the first three cases and none in the last. In the second case
        // a count of 2 would mean that the older duplicate was left on the server beside the new
        // upload.
        ASSERT_EQ(server.size(), row.uploaded || row.otherOnServer ? 1u : 0u);
        if (row.uploaded) {
            EXPECT_EQ(stored(other.id), std::nullopt);
            const db::KnowledgeData after = *stored(mine.id);
            EXPECT_TRUE(isSynced(after));
            EXPECT_EQ(after.serviceId, server[0].id);
            // The body of the upload, as the server keeps it.
            EXPECT_EQ(server[0].content, QStringLiteral("mine"));
            EXPECT_EQ(server[0].md5Hash, mine.dataMD5);
            EXPECT_EQ(server[0].metadata, mine.metadata);
            EXPECT_EQ(server[0].parentUniqueIdentifier, mine.knowledgeBaseUniqueAttribute);
            EXPECT_EQ(server[0].sourceType, mine.sourceType);
            EXPECT_EQ(server[0].lastModifiedTime, 2000);
            EXPECT_EQ(server[0].creationTime, toServerMilliseconds(mine.creationTime));
        } else {
            // The losing entry is removed from the database too, not just held back from the
            // upload.
            EXPECT_EQ(stored(mine.id), std::nullopt);
            EXPECT_TRUE(stored(other.id));
            // In the equal-age case neither entry was sent, so the list is empty and has no first
            // element to read.
            if (row.otherOnServer) {
                EXPECT_EQ(server[0].content, QStringLiteral("other"));
            }
        }
    }
}

TEST_F(EntryProcessorTest, AnUploadWhoseHandwritingIsLostKeepsTheRowAndSendsItsText) {
    const iw::test::LogTail log(QStringLiteral("knowledge"));
    const db::KnowledgeData row = entry(QStringLiteral("my text"), QStringLiteral("lost"), 1000, QStringLiteral("lost.mark"));
    // The file goes but the row still holds its name and digest, so the processor learns of the
    // loss only when it looks for the file.
    ASSERT_TRUE(QFile::remove(markFolder() + QStringLiteral("/lost.mark")));
    execute(row, std::nullopt);

    const std::vector<SummaryEntity> server = onServer(QStringLiteral("lost"));
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0].content, QStringLiteral("my text"));
    // On the server a missing field and an empty string both count as no handwriting; the local
    // row below must hold real nulls.
    EXPECT_FALSE(server[0].commentHandwriteName.value_or(QString()).size());
    EXPECT_FALSE(server[0].handwriteMD5.value_or(QString()).size());
    const db::KnowledgeData after = *stored(row.id);
    EXPECT_TRUE(isSynced(after));
    EXPECT_EQ(after.serviceId, server[0].id);
    // All four handwriting fields have to be cleared together, or the row would go on claiming a
    // drawing that is no longer on disk.
    EXPECT_EQ(after.commentHandwriteName, std::nullopt);
    EXPECT_EQ(after.handwriteInnerName, std::nullopt);
    EXPECT_EQ(after.handwriteMD5, std::nullopt);
    EXPECT_EQ(after.lastSyncHandwriteMD5, std::nullopt);
    const QStringList lines = log.matching(QStringLiteral("lost.mark"));
    ASSERT_FALSE(lines.isEmpty());
    // The last log line naming the file must be an error, so the dropped drawing leaves a trace
    // although the sync itself succeeds.
    EXPECT_TRUE(lines.last().contains(levelLabel(ALogMode::error))) << lines.last().toStdString();
}

TEST_F(EntryProcessorTest, AKeptRowWithoutHandwritingTakesTheServersAndAnotherDeviceDownloadsIt) {
    // The row here is later and known to the server; the server's older copy has handwriting.
    const db::KnowledgeData kept = entry(QStringLiteral("kept"), QStringLiteral("merge"), 2000);
    // The upload gives the row its service id. The copy added next has another id under the same
    // identifier, so the server then holds two records of one entry.
    execute(kept, std::nullopt);
    const qint64 keptId = *stored(kept.id)->serviceId;
    const SummaryEntity older = serverCopy(QStringLiteral("merge"), 1000, QStringLiteral("srv.mark"));
    // With no row passed in, this is the step for a record that no local row names. The processor
    // has to find the kept row by identifier, and 2000 beats 1000.
    execute(std::nullopt, older);

    const db::KnowledgeData after = *stored(kept.id);
    ASSERT_TRUE(after.commentHandwriteName);
    EXPECT_TRUE(markName.match(*after.commentHandwriteName).hasMatch()) << after.commentHandwriteName->toStdString();
    EXPECT_EQ(after.handwriteMD5, md5);
    EXPECT_TRUE(isSynced(after)) << "sent up at once";
    const std::vector<SummaryEntity> server = onServer(QStringLiteral("merge"));
    ASSERT_EQ(server.size(), 1u) << "the server's copy is deleted";
    EXPECT_EQ(server[0].id, keptId);
    EXPECT_EQ(server[0].commentHandwriteName, after.commentHandwriteName);
    EXPECT_EQ(server[0].handwriteMD5, md5);
    ASSERT_TRUE(server[0].handwriteInnerName);
    // The record's inner name must lead to the same bytes; a matching digest in the record alone
    // would not prove that the object is there.
    EXPECT_EQ(object(*server[0].handwriteInnerName), bytes);

    // This device starts with no rows and an empty mark folder, so the file checked below can only
    // have come from the server.
    switchToOther();
    fullSync();
    const std::optional<db::KnowledgeData> there = runTask(SyncDao().getKnowledgeByServerId(keptId));
    ASSERT_TRUE(there);
    EXPECT_EQ(there->commentHandwriteName, after.commentHandwriteName);
    EXPECT_EQ(runTask(file_util::getMd5(markFolder() + u'/' + *after.commentHandwriteName)), md5);
}

TEST_F(EntryProcessorTest, ALaterServerCopyTakesTheLocalHandwritingAndAnotherDeviceDownloadsIt) {
    const QByteArray drawing = "the drawing made here";
    const QString drawingMd5 = QString::fromLatin1(QCryptographicHash::hash(drawing, QCryptographicHash::Md5).toHex());
    const db::KnowledgeData replaced = entry(QStringLiteral("older here"), QStringLiteral("take"), 1000, QStringLiteral("mine.mark"), drawing);
    // The server copy is later, 3000 against 1000, but has no drawing, so the winner must take the
    // text from one side and the handwriting from the other.
    const SummaryEntity newer = serverCopy(QStringLiteral("take"), 3000);
    execute(std::nullopt, newer);

    // The old row is not updated in place: it disappears along with its file, and the entry is
    // found again under the server's id with the drawing under a new name.
    EXPECT_EQ(stored(replaced.id), std::nullopt);
    EXPECT_FALSE(QFile::exists(markFolder() + QStringLiteral("/mine.mark")));
    const std::optional<db::KnowledgeData> row = runTask(SyncDao().getKnowledgeByServerId(*newer.id));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->commentHandwriteName);
    EXPECT_TRUE(markName.match(*row->commentHandwriteName).hasMatch());
    EXPECT_EQ(row->handwriteMD5, drawingMd5);
    EXPECT_EQ(row->content, QStringLiteral("from elsewhere"));
    const std::vector<SummaryEntity> server = onServer(QStringLiteral("take"));
    ASSERT_EQ(server.size(), 1u);
    // The same execute() call must also send the drawing up. Otherwise the server record would
    // stay without handwriting and other devices would never receive it.
    EXPECT_EQ(server[0].commentHandwriteName, row->commentHandwriteName);
    EXPECT_EQ(server[0].handwriteMD5, drawingMd5);
    ASSERT_TRUE(server[0].handwriteInnerName);
    EXPECT_EQ(object(*server[0].handwriteInnerName), drawing.toStdString());

    switchToOther();
    fullSync();
    EXPECT_EQ(runTask(file_util::getMd5(markFolder() + u'/' + *row->commentHandwriteName)), drawingMd5);
}

TEST_F(EntryProcessorTest, ALockedRowAndASyncedRowAreLeftAlone) {
    const db::KnowledgeData row = entry(QStringLiteral("editing"), QStringLiteral("locked"), 1000);
    execute(row, std::nullopt);
    SummaryEntity changed = onServer(QStringLiteral("locked"))[0];
    const QStringList synced = dump(QStringLiteral("knowledge"));
    // The row and the record agree here, so the whole table must stay as it was, down to the
    // columns no other check looks at.
    runTask(processor()->noChange(*stored(row.id), changed));
    EXPECT_EQ(dump(QStringLiteral("knowledge")), synced);

    runTask(repo->updateKnowledgeLock(row.id, true));
    // The dump is taken after locking, because the lock is itself stored in the row and would show
    // up as a difference.
    const QStringList before = dump(QStringLiteral("knowledge"));
    // Text and digest now both differ from the row, so an unchanged table cannot be explained by
    // equal data.
    changed.content = QStringLiteral("server edit");
    changed.md5Hash = QStringLiteral("server digest");
    runTask(processor()->localUpdate(changed));
    EXPECT_EQ(dump(QStringLiteral("knowledge")), before);
}

TEST_F(EntryProcessorTest, DeletesRemoveTheHandwritingAndItsConflictCopy) {
    for (const bool onServerToo : {false, true}) {
        SCOPED_TRACE(onServerToo ? "cloudDelete" : "localDelete");
        const QString identifier = onServerToo ? QStringLiteral("gone-there") : QStringLiteral("gone-here");
        const QString name = identifier + QStringLiteral(".mark");
        db::KnowledgeData row = entry(QStringLiteral("doomed"), identifier, 1000, name);
        QFile conflict(markFolder() + u'/' + name + QStringLiteral("_conflict"));
        ASSERT_TRUE(conflict.open(QIODevice::WriteOnly));
        // Closed before the delete, since some platforms refuse to remove an open file. Its being
        // empty does not matter; only its name does.
        conflict.close();
        if (onServerToo) {
            execute(row, std::nullopt);
            // Read again after the upload, because the earlier copy lacks the service id that
            // names the record to delete on the server.
            row = *stored(row.id);
            runTask(processor()->cloudDelete(row));
        } else {
            runTask(processor()->localDelete(row));
        }
        EXPECT_EQ(stored(row.id), std::nullopt);
        EXPECT_FALSE(QFile::exists(markFolder() + u'/' + name));
        EXPECT_FALSE(conflict.exists());
        EXPECT_TRUE(onServer(identifier).empty());
    }
}

// Two server copies of one entry with equal times, one held by each device: whichever syncs
// first, both end with the copy of the lower id, and the other copy is gone.
class TwoCopiesTest : public EntryProcessorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoCopiesTest, BothDevicesKeepTheLowerServerId) {
    const SummaryEntity lower = serverCopy(QStringLiteral("twice"), 1000);
    const SummaryEntity higher = serverCopy(QStringLiteral("twice"), 1000);
    // The ids must rise in the order of adding, or the names lower and higher would be swapped and
    // the final check would prove nothing.
    ASSERT_LT(*lower.id, *higher.id);
    // Written straight through the repository, so that each device begins with its own copy and no
    // duplicate check has run yet.
    runTask(LocalRepository().createOrUpdateSummary(lower));
    switchToOther();
    runTask(LocalRepository().createOrUpdateSummary(higher));
    if (GetParam()) {
        switchToFirst();
        fullSync();
        switchToOther();
        fullSync();
    } else {
        fullSync();
        switchToFirst();
        fullSync();
        // Both branches end on the other device, so the first pass of the loop below reads that
        // database and the second pass reads the first one.
        switchToOther();
    }
    const std::vector<SummaryEntity> server = onServer(QStringLiteral("twice"));
    ASSERT_EQ(server.size(), 1u);
    EXPECT_EQ(server[0].id, lower.id);
    for (const bool first : {false, true}) {
        if (first) switchToFirst();
        const std::vector<db::KnowledgeData> rows = runTask(SyncDao().getKnowledgeByUniqueIdentifier(QStringLiteral("twice")));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].serviceId, lower.id);
    }
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, TwoCopiesTest, ::testing::Bool());

// One entry's delta step: the row, the server's record of its id, then the compare.
QCoro::Task<> deltaSync(std::shared_ptr<SingleKnowledgeProcessor> processor, std::shared_ptr<NetRepository> net, std::int64_t id) {
    QCoro::Task<std::optional<db::KnowledgeData>> reading = SyncDao().getSummaryById(id);
    const std::optional<db::KnowledgeData> row = co_await std::move(reading);
    // The row is read before the request and must exist with a service id. While the request
    // waits, that copy can go stale, which is what the edit test relies on.
    QCoro::Task<QuerySummaryResponse> querying = net->querySummaryById(*row->serviceId);
    const QuerySummaryResponse answer = co_await std::move(querying);
    std::optional<SummaryEntity> server;
    // A missing list and an empty one both mean that the server has no such record, and the
    // executor is then given none.
    if (answer.summaryDOList && !answer.summaryDOList->empty()) server = answer.summaryDOList->front();
    Executor executor(std::move(processor));
    QCoro::Task<> executing = executor.execute(row, server);
    co_await std::move(executing);
}

TEST_F(EntryProcessorTest, ChangesMadeWhileARequestRanSurviveAndReachTheServer) {
    // A delete while the row's update is on its way.
    const db::KnowledgeData deleted = entry(QStringLiteral("first"), QStringLiteral("stall-delete"), 1000);
    execute(deleted, std::nullopt);
    runTask(repo->updateKnowledge(deleted.id, KnowledgeChanges{.content = QStringLiteral("first, edited")}));
    cloud.setFault("PUT", "file/update/summary", Fault{.stall = true});
    {
        // The executor is declared before the task so that it outlives it; the running coroutine
        // still uses it.
        Executor executor(processor());
        QCoro::Task<> running = executor.execute(*stored(deleted.id), onServer(QStringLiteral("stall-delete"))[0]);
        // The delete may only come once the request has reached the cloud. Earlier, the update
        // would not yet be under way.
        ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
        runTask(repo->deleteKnowledgeById(deleted.id));
        cloud.releaseStalled();
        runTask(std::move(running));
    }
    // The row was read as normal before the request, so writing that state back afterwards would
    // undo the delete.
    EXPECT_EQ(stored(deleted.id)->state, KnowledgeRecordState::deleted) << "the delete survives";

    // An edit while a delta step asks for a newer server version.
    const db::KnowledgeData edited = entry(QStringLiteral("second"), QStringLiteral("stall-edit"), 1000);
    execute(edited, std::nullopt);
    const qint64 serverId = *stored(edited.id)->serviceId;
    // Changed directly in the model, like an edit by another device, so the local row knows
    // nothing of it.
    cloud.withModel([&](CloudModel& model) {
        for (auto& [user, store] : model.summary.byUser)
            for (Json& record : store.summaries)
                if (record["id"] == serverId) {
                    record["content"] = "server edit";
                    record["md5Hash"] = "server digest";
                    record["lastModifiedTime"] = 5000;
                }
    });
    cloud.setFault("POST", "file/query/summary/id", Fault{.stall = true});
    {
        QCoro::Task<> running = deltaSync(processor(), net, edited.id);
        ASSERT_TRUE(iw::test::waitUntil([&] { return cloud.stalledCount() == 1; }));
        // The step already holds the row as it was before this edit. Comparing that old copy with
        // the answer would make the server's text look safe to store over it.
        runTask(repo->updateKnowledge(edited.id, KnowledgeChanges{.content = QStringLiteral("my edit")}));
        cloud.releaseStalled();
        runTask(std::move(running));
    }
    EXPECT_EQ(stored(edited.id)->content, QStringLiteral("my edit")) << "the edit survives";

    // The next run sends both.
    fullSync();
    EXPECT_TRUE(onServer(QStringLiteral("stall-delete")).empty());
    EXPECT_EQ(stored(deleted.id), std::nullopt);
    const std::vector<SummaryEntity> server = onServer(QStringLiteral("stall-edit"));
    ASSERT_EQ(server.size(), 1u);
    // The local edit must win over the server's text also on the server, so surviving in the
    // database is not enough.
    EXPECT_EQ(server[0].content, QStringLiteral("my edit"));
    EXPECT_TRUE(isSynced(*stored(edited.id)));
}

}  // namespace
}  // namespace iw::knowledge_base::test
