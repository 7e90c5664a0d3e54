// The knowledge sync's full and delta tasks against the fake cloud and a real app database:
// what one full run brings in and how it pages, that a second run changes nothing, cancelling,
// and the delta tasks of local changes and "digest" pushes.

#include "entry_cloud_fixture.h"

#include "knowledge_base/sync/entity/knowledge_delta_sync_tasks.h"
#include "knowledge_base/sync/entity/knowledge_full_sync_task.h"
#include "knowledge_base/sync/entity/knowledge_sync_handlers.h"

#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "sync_base/utils/sync_errors.h"

#include "test_support/fake_push_socket_client.h"
#include "test_support/wait_until.h"

namespace iw::knowledge_base::test {
namespace {

using sync_base::DataChangeEvent;

// Each test seeds the fake cloud through the same client the tasks use, runs a full or delta task
// over the app database, then judges it from two sides: the rows now stored and the requests the
// cloud recorded. A test notes the request count before the step it checks, and requestsSince()
// cuts the record there. Most tests run the tasks directly, while those about the connection go
// through a manager driven by the fake push client. Full runs made by fullTask() also report into
// progress.
class KnowledgeSyncTasksTest : public EntryCloudTest {
protected:
    // Bases and entries on the server as another device sent them; entry i goes into base i % bases.
    void seedServer(int bases, int entries) {
        // The bases go up before the entries that name them as parent by attribute.
        for (int b = 0; b < bases; ++b)
            runTask(net->addSummaryGroup(QStringLiteral("g%1").arg(b), QStringLiteral("base %1").arg(b), QStringLiteral("attr-%1").arg(b), 1000,
                                         std::nullopt, 1000));
        // With 2 bases and 600 entries, entries 0, 2, 4 and so on name attr-0 and the odd ones
        // attr-1, 300 each. Zero entries with any number of bases is fine, but entries need at
        // least one base, since the parent is found by a remainder.
        for (int i = 0; i < entries; ++i) {
            AddSummaryRequestBody body;
            body.content = QStringLiteral("entry %1").arg(i);
            body.metadata = QStringLiteral(R"({"unique_identifier":"id-%1"})").arg(i);
            body.md5Hash = QStringLiteral("digest-%1").arg(i);
            body.parentUniqueIdentifier = QStringLiteral("attr-%1").arg(i % bases);
            body.sourceType = 4;
            body.creationTime = body.lastModifiedTime = 1000 + i;
            runTask(net->addSummary(body));
        }
    }
    // Every call builds a new task, so two runs in one test share only the database and the cloud.
    // The callback appends to progress and clears nothing, so a test that checks a second run's
    // values has to clear the list first.
    std::shared_ptr<KnowledgeFullSyncTask> fullTask() {
        auto task = std::make_shared<KnowledgeFullSyncTask>(std::make_shared<LocalRepository>(), net);
        task->onProgress = [this](int value) { progress.push_back(value); };
        return task;
    }
    // The index is the request count noted earlier, so it can't be past the end of the list. The
    // list is held in a local because both iterators must come from the same copy.
    std::vector<iw::test::RecordedRequest> requestsSince(std::size_t from) const {
        const std::vector<iw::test::RecordedRequest> all = cloud.requests();
        return {all.begin() + qsizetype(from), all.end()};
    }
    // Only the end of the path is compared, which keeps the listing of digests ("summary/hash")
    // apart from the fetch by identifiers ("summary/id").
    static bool endsWith(const iw::test::RecordedRequest& request, const std::string& path) { return request.path.ends_with(path); }
    static bool writes(const iw::test::RecordedRequest& request) {
        return request.path.find("/add/") != std::string::npos || request.path.find("/update/") != std::string::npos ||
               request.path.find("/delete/") != std::string::npos;
    }
    // SQLite's total_changes() counts the rows inserted, updated or deleted over the life of a
    // connection. An update that sets the values a row already has counts too, so an equal number
    // before and after a run proves more than equal contents would.
    std::int64_t totalChanges() const {
        const db::SqlResult result = runTask(database->executor().select(QStringLiteral("SELECT total_changes() AS c")));
        return std::get<std::int64_t>(result.value(0, QStringLiteral("c")));
    }
    // A task's exception passes through to the caller, and the test of malformed events relies on
    // that.
    void runDelta(const DataChangeEvent& event, bool base = false) {
        if (base) runTask(KnowledgeBaseDeltaSyncTask(event).doExecute());
        else runTask(KnowledgeDeltaSyncTask(event).doExecute());
    }

    // A manager whose engine listens to the fake push client.
    std::unique_ptr<KnowledgeSyncManager> manager() {
        // The engine gets the fixture's push client by reference, so the manager must be gone
        // before the fixture is. The tests hold it in a local, which ends before the members do.
        return std::make_unique<KnowledgeSyncManager>(
            KnowledgeSyncManager::Collaborators{.makeEngine = [this] { return std::make_unique<sync_base::SyncEngine>(push); }, .pause = {}, .parseError = {}});
    }
    int requestsTo(std::size_t from, const std::string& path) const {
        int count = 0;
        for (const auto& request : requestsSince(from)) count += endsWith(request, path) ? 1 : 0;
        return count;
    }
    // An empty table answers false. all_of() is true for an empty range, so without the first
    // check a wait on this would end before the sync had stored anything.
    bool allSynced() const {
        const std::vector<db::KnowledgeData> rows = runTask(SyncDao().getAllKnowledge());
        return !rows.empty() && std::ranges::all_of(rows, [](const db::KnowledgeData& row) { return row.syncState == db::KnowledgeSyncStatus::synced; });
    }
    // Runs the event loop a little longer, so that a second run would have begun.
    static void settle() {
        // One pass handles the events that are ready then, and handling them may post more. Twenty
        // passes let such a chain go on for several steps without waiting on real time.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }

    // The values reported by tasks from fullTask(), in order and across runs until a test clears
    // them.
    std::vector<int> progress;
    iw::test::FakePushSocketClient push;
};

TEST_F(KnowledgeSyncTasksTest, AConnectionUpAtInitStartsExactlyOneFullSync) {
    seedServer(1, 3);
    // The state is set before the manager exists and nothing is published later in this test, so
    // the sync has to start from the state found at the beginning.
    push.setStateQuietly(2);
    // Noted after seeding, so the seeding's own requests stay out of the count.
    const std::size_t start = cloud.requests().size();
    const std::unique_ptr<KnowledgeSyncManager> knowledge = manager();
    ASSERT_TRUE(iw::test::waitUntil([&] { return runTask(SyncDao().getAllKnowledge()).size() == 3u && allSynced(); }));
    // The rows can be synced before the run has ended, so the idle state is awaited as well.
    ASSERT_TRUE(iw::test::waitUntil([&] { return knowledge->currentMessage().status == sync_base::SyncStatus::idle; }));
    settle();
    // Three entries fit one page of digests, so one such request stands for one full run. A second
    // run would make it two.
    EXPECT_EQ(requestsTo(start, "file/query/summary/hash"), 1);
}

TEST_F(KnowledgeSyncTasksTest, AChangeWhileDisconnectedMakesNoTaskAndTheReconnectionsFullSyncSendsIt) {
    seedServer(1, 1);
    push.setStateQuietly(2);
    const std::unique_ptr<KnowledgeSyncManager> knowledge = manager();
    ASSERT_TRUE(iw::test::waitUntil([&] { return allSynced() && knowledge->currentMessage().status == sync_base::SyncStatus::idle; }));

    push.publishState(0);
    // The loss of the connection has to reach the manager before the change is announced, or the
    // change could still start a task.
    settle();
    const db::KnowledgeData row = runTask(SyncDao().getAllKnowledge()).front();
    // The row is edited in SQL, past the repository, so the call to notifyLocalKnowledgeChange()
    // below is the announcement under test. The later time makes the local row the newer side.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET comment_str = 'offline', data_m_d5 = 'offline digest', state = 3, "
                                                        "last_modified_time = last_modified_time + 1000 WHERE id = ?1"),
                                         {row.id}));
    const std::size_t offline = cloud.requests().size();
    knowledge->notifyLocalKnowledgeChange(row.id, SyncOperation::update);
    settle();
    EXPECT_EQ(cloud.requests().size(), offline) << "no task runs while the connection is down";

    push.publishState(2);
    // Three things have to hold together: the change has gone up once, the row is marked synced,
    // and the run has ended.
    ASSERT_TRUE(iw::test::waitUntil([&] {
        return requestsTo(offline, "file/update/summary") == 1 && allSynced() && knowledge->currentMessage().status == sync_base::SyncStatus::idle;
    }));
    settle();
    for (const auto& request : requestsSince(offline)) {
        if (endsWith(request, "file/update/summary")) {
            // The digest sent must be the one written while offline, not the one from the first
            // sync.
            EXPECT_EQ(Json::parse(request.body).at("md5Hash"), "offline digest");
        }
    }
    EXPECT_EQ(requestsTo(offline, "file/query/summary/hash"), 1) << "the reconnection's full sync";
}

TEST_F(KnowledgeSyncTasksTest, OneFullSyncBringsAnEmptyDatabaseInStepAndASecondChangesNothing) {
    // 600 entries are more than one page of digests and more than one batch of full records.
    seedServer(2, 600);
    const std::size_t start = cloud.requests().size();
    EXPECT_TRUE(runTask(fullTask()->run()));

    EXPECT_EQ(runTask(SyncDao().getAllKnowledgeBase()).size(), 2u);
    EXPECT_EQ(runTask(SyncDao().getAllKnowledge()).size(), 600u);
    // The whole sequence is compared, so a new step or a changed percentage in the task has to be
    // entered here too.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 25, 30, 50, 60, 70, 75, 100}));
    int hashPages = 0;
    for (const auto& request : requestsSince(start)) {
        if (endsWith(request, "file/query/summary/hash")) ++hashPages;
        if (endsWith(request, "file/query/summary/id")) {
            // The full records are asked for in batches of at most 100 identifiers, so 600 entries
            // need six or more such requests.
            EXPECT_LE(Json::parse(request.body).at("ids").size(), 100u);
        }
        // The database began empty, so the run has nothing of its own to send.
        EXPECT_FALSE(writes(request)) << request.path;
    }
    EXPECT_EQ(hashPages, 2);

    // Both marks are taken after the first run, so what follows measures the second run alone.
    const std::int64_t changes = totalChanges();
    const std::size_t second = cloud.requests().size();
    progress.clear();
    EXPECT_TRUE(runTask(fullTask()->run()));
    EXPECT_EQ(totalChanges(), changes);
    for (const auto& request : requestsSince(second)) EXPECT_FALSE(writes(request)) << request.path;
}

TEST_F(KnowledgeSyncTasksTest, CancellingInTheEntryPhaseAnswersFalseWithoutTidyingTheCache) {
    seedServer(1, 3);
    auto task = fullTask();
    // This replaces the recorder set by fullTask(), so it has to store the values itself. The task
    // is captured by reference: a shared pointer held by value inside the task's own callback
    // would keep the task alive for good.
    task->onProgress = [&](int value) {
        progress.push_back(value);
        if (value == 75) task->cancel();
    };
    EXPECT_FALSE(runTask(task->run()));
    // The list stops at 75, the value at which the cancel was made, and the closing 100 is
    // missing.
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 25, 30, 50, 60, 70, 75}));
    // The 75 is reported before any entry is stored, so a cancel at that moment leaves the table
    // empty.
    EXPECT_TRUE(runTask(SyncDao().getAllKnowledge()).empty());
}

TEST_F(KnowledgeSyncTasksTest, AnEditedCommentGoesUpWithTheRowsNewDigest) {
    seedServer(1, 1);
    // The first sync gives the local row its counterpart on the server, so the edit below goes up
    // as an update and not as a new entry.
    runTask(fullTask()->run());
    db::KnowledgeData row = runTask(SyncDao().getAllKnowledge()).front();
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET comment_str = 'a comment', data_m_d5 = 'new digest', state = 3, "
                                                        "last_modified_time = last_modified_time + 1000 WHERE id = ?1"),
                                         {row.id}));
    const std::size_t start = cloud.requests().size();
    // A local change names its row by the local id written as text, and carries no record. The
    // task has to read the row itself.
    runDelta(DataChangeEvent(std::to_string(row.id), true, sync_base::SyncOperation::update));

    int puts = 0;
    for (const auto& request : requestsSince(start)) {
        if (!endsWith(request, "file/update/summary")) continue;
        ++puts;
        EXPECT_EQ(Json::parse(request.body).at("md5Hash"), "new digest");
    }
    EXPECT_EQ(puts, 1);
    // The row is read again, because the copy above dates from before the edit.
    row = *stored(row.id);
    EXPECT_EQ(row.state, db::KnowledgeRecordState::normal);
    EXPECT_EQ(row.syncState, db::KnowledgeSyncStatus::synced);
    // The digest last synced has caught up with the row's own, so the row no longer differs from
    // what was last sent.
    EXPECT_EQ(row.lastSyncDataMD5, row.dataMD5);
}

TEST_F(KnowledgeSyncTasksTest, DigestPushesRemoveAndAddEntries) {
    seedServer(1, 1);
    runTask(fullTask()->run());
    const db::KnowledgeData synced = runTask(SyncDao().getAllKnowledge()).front();
    // A removal carries the entry's server id, not its local one, and no content.
    const Json removal = {{"messageType", "DELETE_DIGEST"}, {"dataType", "2"}, {"id", *synced.serviceId}};
    runDelta(DataChangeEvent("autoSync", false, sync_base::SyncOperation::update, removal));
    EXPECT_FALSE(stored(synced.id));

    // Only the base is sent this time. The entry to be pushed is added by hand below, so that its
    // server id is known.
    seedServer(1, 0);
    AddSummaryRequestBody body;
    body.content = QStringLiteral("pushed");
    body.metadata = QStringLiteral(R"({"unique_identifier":"pushed-1"})");
    body.md5Hash = QStringLiteral("pushed digest");
    body.parentUniqueIdentifier = QStringLiteral("attr-0");
    body.sourceType = 4;
    body.creationTime = body.lastModifiedTime = 5000;
    const qint64 id = *runTask(net->addSummary(body)).id;
    // The push is built from the entry as the server holds it, so it carries the id and fields the
    // server gave and not just those sent.
    SummaryEntity server;
    for (const SummaryEntity& entry : serverEntries())
        if (entry.id == id) server = entry;
    Json push = server.toJson();
    push["messageType"] = "UPDATE_DIGEST";
    push["dataType"] = "2";
    runDelta(DataChangeEvent("autoSync", false, sync_base::SyncOperation::update, push));
    // The entry is new to this database, so its local id isn't known and the server id is the way
    // to find it.
    const std::optional<db::KnowledgeData> added = runTask(SyncDao().getKnowledgeByServerId(id));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->content, QStringLiteral("pushed"));
}

// The digest list carries no content: a row whose digest already names the server's newer
// version must still take that version's content. The row names no local base, so only the
// entry phase meets it.
TEST_F(KnowledgeSyncTasksTest, ARowAlreadyHoldingTheServersDigestTakesItsFullRecord) {
    seedServer(1, 1);
    runTask(fullTask()->run());
    const db::KnowledgeData row = runTask(SyncDao().getAllKnowledge()).front();
    cloud.withModel([&](CloudModel& model) {
        for (auto& [user, store] : model.summary.byUser)
            for (Json& record : store.summaries) {
                // Content, digest and time change together, as in an edit from another device. The
                // time is far beyond the seeded 1000, so the server's version is the newer one.
                record["content"] = "newer on the server";
                record["md5Hash"] = "server digest 2";
                record["lastModifiedTime"] = 9'000'000'000'000;
            }
    });
    // The local row gets the server's new digest but keeps its old content. A comparison of
    // digests alone would find the two equal and leave the old text in place.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET data_m_d5 = 'server digest 2', knowledge_base_unique_attribute = 'nowhere' WHERE id = ?1"), {row.id}));

    EXPECT_TRUE(runTask(fullTask()->run()));
    const db::KnowledgeData after = *stored(row.id);
    EXPECT_EQ(after.content, QStringLiteral("newer on the server"));
    EXPECT_EQ(after.syncState, db::KnowledgeSyncStatus::synced);
    EXPECT_EQ(after.lastSyncDataMD5, QStringLiteral("server digest 2"));
    // The server still holds its newer text, so the run took that version and didn't send the old
    // one over it.
    EXPECT_EQ(serverEntries().front().content, QStringLiteral("newer on the server"));
}

// A lock left by a crash or a page closed with focus would keep the server's version out.
TEST_F(KnowledgeSyncTasksTest, AnEnginesFirstFullSyncFreesLeftLocksAndThePushTakesTheServersVersion) {
    seedServer(1, 1);
    runTask(fullTask()->run());
    const db::KnowledgeData row = runTask(SyncDao().getAllKnowledge()).front();
    // The lock is set by hand with no editor open, which is the state that a crash would leave.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET sync_lock = 1 WHERE id = ?1"), {row.id}));
    // The task comes from a new handler, as it does in an engine, and not from fullTask(). It has
    // to run before the push, since the push is meant to find the row unlocked.
    runTask(FullSyncHandler().createTask()->doExecute());

    Json push;
    cloud.withModel([&](CloudModel& model) {
        for (auto& [user, store] : model.summary.byUser)
            for (Json& record : store.summaries) {
                record["content"] = "newer on the server";
                record["md5Hash"] = "server digest 2";
                record["lastModifiedTime"] = 9'000'000'000'000;
                // The copy is taken after the edits. The seeded server holds one entry, so the
                // push carries exactly the version the server now has.
                push = record;
            }
    });
    push["messageType"] = "UPDATE_DIGEST";
    push["dataType"] = "2";
    runDelta(DataChangeEvent("autoSync", false, sync_base::SyncOperation::update, push));
    const db::KnowledgeData after = *stored(row.id);
    EXPECT_FALSE(after.syncLock);
    EXPECT_EQ(after.content, QStringLiteral("newer on the server"));
}

TEST_F(KnowledgeSyncTasksTest, MalformedEventsFailWithADataFormatError) {
    // An event that raises no error gives an empty optional, which equals no error code, so the
    // checks below fail in that case too. Exceptions of other types aren't caught here and fail
    // the test.
    const auto code = [&](const DataChangeEvent& event) {
        try {
            runDelta(event);
        } catch (const sync_base::SyncException& error) {
            return std::optional(error.code());
        }
        return std::optional<sync_base::ErrorCode>();
    };
    // A local change has to name its row by a number, and "x" can't be read as one.
    EXPECT_EQ(code(DataChangeEvent("x", true, sync_base::SyncOperation::update)), sync_base::ErrorCode::DATA_FORMAT_ERROR);
    // The data type is the one the digest pushes above use, but the message type is neither of
    // theirs.
    EXPECT_EQ(code(DataChangeEvent("autoSync", false, sync_base::SyncOperation::update, Json{{"messageType", "OTHER"}, {"dataType", "2"}, {"id", 1}})),
              sync_base::ErrorCode::DATA_FORMAT_ERROR);
}

}  // namespace
}  // namespace iw::knowledge_base::test
