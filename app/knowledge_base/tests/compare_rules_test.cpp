// The compare rules of entries and bases over recording processors: the result, the operation the
// executor runs with it, the file step's arguments and the rows reset on the way.

#include "knowledge_store_fixture.h"

#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/core/sync_dao.h"
#include "knowledge_base/sync/entity/single_entity_sync_executor.h"
#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"
#include "knowledge_base/sync/entity/single_knowledge_processor.h"

#include "lib_base/auth_service.h"
#include "lib_base/http_manager.h"
#include "lib_base/key_value_store.h"
#include "test_support/loopback_http_server.h"
#include "test_support/qt_printers.h"

namespace iw::knowledge_base::test {
namespace {

using db::KnowledgeRecordState;
using Base = QueryAllSummaryGroupsResponseSummaryDOList;

// One call of the file step, kept by value so that a test can still read the arguments after the
// compare task has ended.
struct FileStepCall {
    db::KnowledgeData local;
    std::optional<SummaryEntity> server;
    bool needDelete = false;
};

// Stands in for the file step: handleFileSync is replaced as a whole, so the base class gets null
// collaborators and no file work is done through it. Each call is kept in order, and the answer is
// the same false whatever the arguments.
class RecordingFileSync final : public FileSync {
public:
    RecordingFileSync() : FileSync(nullptr, nullptr) {}
    QCoro::Task<bool> handleFileSync(db::KnowledgeData local, std::optional<SummaryEntity> server, bool needDelete) override {
        calls.push_back({std::move(local), std::move(server), needDelete});
        co_return false;
    }
    std::vector<FileStepCall> calls;
};

// The operations record their name and the id of what they were given.
template <class Processor>
class Recording final : public Processor {
public:
    using L = typename Processor::Local;
    using S = typename Processor::Server;
    // The first argument is the shared log, the rest goes unchanged to the constructor of
    // Processor. The log is held by plain pointer and must outlive the processor.
    template <class... Args>
    explicit Recording(QStringList* operations, Args&&... args) : Processor(std::forward<Args>(args)...), operations_(operations) {}

    // With forced set, the rules are skipped altogether, with no file step and no write, which
    // lets a test hand the executor a decision the rules would not reach for that input. Otherwise
    // the real rules run.
    QCoro::Task<CompareResult> compareData(std::optional<L> local, std::optional<S> server) override {
        if (forced) co_return *forced;
        // The call is qualified with Processor because an unqualified one would come back to this
        // override and recurse without end.
        QCoro::Task<CompareResult> comparing = Processor::compareData(std::move(local), std::move(server));
        co_return co_await std::move(comparing);
    }
    // A missing local side is logged as id 0, so an executor run with neither side leaves
    // "noChange 0".
    QCoro::Task<> noChange(std::optional<L> local, std::optional<S>) override { return record(QStringLiteral("noChange"), local ? local->id : 0); }
    QCoro::Task<> cloudDelete(L local) override { return record(QStringLiteral("cloudDelete"), local.id); }
    QCoro::Task<> cloudUpdate(L local) override { return record(QStringLiteral("cloudUpdate"), local.id); }
    QCoro::Task<> cloudAdd(L local) override { return record(QStringLiteral("cloudAdd"), local.id); }
    // Server operations log the server's id, local ones the row's id, so a log line also shows
    // which side the executor passed on. The id is dereferenced unchecked: a server record given
    // here must have one.
    QCoro::Task<> localAdd(S server) override { return record(QStringLiteral("localAdd"), *server.id); }
    QCoro::Task<> localUpdate(S server) override { return record(QStringLiteral("localUpdate"), *server.id); }
    // An entry's delete is carried out, so that a base's compare sees the entry gone.
    QCoro::Task<> localDelete(L local) override {
        // Only entries are really deleted. For a base the branch is not compiled, and its row
        // stays readable, which BaseRules relies on when it reads the base back after a
        // localDelete.
        if constexpr (std::is_same_v<L, db::KnowledgeData>) {
            QCoro::Task<std::int64_t> deleting = this->localRepository_->deleteKnowledge(local.id);
            co_await std::move(deleting);
        }
        QCoro::Task<> recording = record(QStringLiteral("localDelete"), local.id);
        co_await std::move(recording);
    }

    // Stays set until a test changes it, and then applies to each later compare of this processor.
    std::optional<CompareResult> forced;

private:
    // The name is taken by value, so the coroutine frame owns it. A line reads like "cloudAdd 12":
    // the operation, a blank and the id.
    QCoro::Task<> record(QString name, std::int64_t id) {
        *operations_ << QStringLiteral("%1 %2").arg(name).arg(id);
        co_return;
    }
    // Not owned. Processors of entries and of bases write to the same list, so the order between
    // the two kinds is visible.
    QStringList* operations_;
};

using RecordingEntries = Recording<SingleKnowledgeProcessor>;
using RecordingBases = Recording<SingleKnowledgeBaseProcessor>;

// In milliseconds, as fromServerMilliseconds takes it. Rows that need a later local change add a
// single millisecond to it.
constexpr qint64 kServerTime = 1'700'000'000'000;

// Runs the real rules against the fixture's database and a loopback server, while the recording
// classes replace the file step and the executor's operations. What a rule writes to the database
// itself therefore shows up in the stored row, apart from what the operations would have done.
class CompareRulesTest : public KnowledgeStoreTest {
protected:
    void SetUp() override {
        KnowledgeStoreTest::SetUp();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        HttpManager::_getInstance().setBaseUrl(QString::fromStdString(server.baseUrl()));
        // The lambda reads serverEntries when a request arrives, not when it is installed, so a
        // test that changes the member changes the following answers.
        server.otherwise([this](const iw::test::RecordedRequest&) { return serverEntries; });
    }
    // Undoes SetUp from the inside out: the pending save of the user box is awaited while the
    // service still exists, then the service is unregistered, and the base fixture comes last.
    void TearDown() override {
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        KnowledgeStoreTest::TearDown();
    }

    // Each call makes a new processor, but all share the log, the network repository and the file
    // step, so a test can inspect these through the fixture.
    std::shared_ptr<RecordingEntries> entryProcessor() {
        return std::make_shared<RecordingEntries>(&operations, std::make_shared<LocalRepository>(), net, files);
    }
    // The base processor gets a factory instead of an entry processor. As the factory returns
    // recording processors on the same log, entry operations run during a base's compare are
    // listed before the base's own.
    std::shared_ptr<RecordingBases> baseProcessor() {
        return std::make_shared<RecordingBases>(&operations, std::make_shared<LocalRepository>(),
                                                net, [this] { return entryProcessor(); });
    }
    // Sets the column by SQL, past the repository. The table name has to be pasted into the
    // statement, since a bound parameter can only be a value; both callers' names are literals.
    void setServiceId(const QString& table, std::int64_t id, std::int64_t serviceId) {
        runTask(database->executor().execute(QStringLiteral("UPDATE %1 SET service_id = ?1 WHERE id = ?2").arg(table), {serviceId, id}));
    }

    std::shared_ptr<AuthService> auth;
    iw::test::LoopbackHttpServer server;
    // One successful, empty page: the server has no entries in the base that is asked for. An
    // entry with a server id then counts as gone there.
    iw::test::ScriptedResponse serverEntries{200, R"({"success":true,"currentPage":1,"totalPages":1,"summaryDOList":[]})"};
    std::shared_ptr<NetRepository> net = std::make_shared<NetRepository>([] { return QStringLiteral("1"); });
    std::shared_ptr<RecordingFileSync> files = std::make_shared<RecordingFileSync>();
    QStringList operations;
};

// The id 40 differs from the service id 3 in the entry rows, so "localUpdate 40" can only come
// from the server record. The page "5" in the metadata is what a provisional row later shows as
// its sortPage.
SummaryEntity serverEntry(const char* md5, const char* handwriting, qint64 time = kServerTime) {
    SummaryEntity entry;
    entry.id = 40;
    entry.md5Hash = QString::fromLatin1(md5);
    entry.handwriteMD5 = QString::fromLatin1(handwriting);
    entry.lastModifiedTime = time;
    entry.content = QStringLiteral("from the server");
    entry.metadata = QStringLiteral(R"({"note_page":"5"})");
    entry.sourceType = 2;
    return entry;
}

// Each row is one case of the rules, its number leading the text. Both last synced digests are
// fixed below, "d" for the data and "h" for the handwriting, so dataMD5 "x" means changed here,
// while "y" or "h2" in the server record means changed there.
TEST_F(CompareRulesTest, EntryRules) {
    const TimePoint serverTime = fromServerMilliseconds(kServerTime);
    const struct {
        const char* rule;
        // None and -1 count as never uploaded, but 0 is a real id for an entry. The row with 0
        // shows it by being reset like any known entry the server has lost; a base treats 0 as
        // unknown.
        std::optional<std::int64_t> serviceId;
        KnowledgeRecordState state;
        const char* dataMD5;
        // Matters when both sides changed: one millisecond later here gives cloudUpdate, while
        // equal times let the server win with localUpdate.
        TimePoint modified;
        // None means that the server has no such record. For a known entry that leads to cloudAdd
        // if it was modified here, and to localDelete if it was not.
        std::optional<SummaryEntity> server;
        CompareResult result;
        // True occurs just in the rows that end in cloudDelete.
        std::optional<bool> needDelete;  // none: no file step
    } rows[] = {
        {"3 deleted, never uploaded", std::nullopt, KnowledgeRecordState::deleted, "d", serverTime, serverEntry("d", "h"),
         CompareResult::localDelete, std::nullopt},
        {"3 negative server id", -1, KnowledgeRecordState::deleted, "d", serverTime, std::nullopt, CompareResult::localDelete, std::nullopt},
        {"4 new here", std::nullopt, KnowledgeRecordState::added, "d", serverTime, std::nullopt, CompareResult::cloudAdd, std::nullopt},
        {"5 server id 0 is known; modified, gone there", 0, KnowledgeRecordState::modified, "x", serverTime, std::nullopt,
         CompareResult::cloudAdd, std::nullopt},
        {"6 gone there", 3, KnowledgeRecordState::normal, "d", serverTime, std::nullopt, CompareResult::localDelete, std::nullopt},
        {"7 both changed, here later", 3, KnowledgeRecordState::modified, "x", serverTime + std::chrono::milliseconds(1),
         serverEntry("y", "h"), CompareResult::cloudUpdate, false},
        {"7 both changed, equal times", 3, KnowledgeRecordState::modified, "x", serverTime, serverEntry("y", "h"),
         CompareResult::localUpdate, false},
        {"8 changed here", 3, KnowledgeRecordState::modified, "x", serverTime, serverEntry("d", "h"), CompareResult::cloudUpdate, false},
        {"9 changed there", 3, KnowledgeRecordState::normal, "d", serverTime, serverEntry("y", "h"), CompareResult::localUpdate, false},
        {"10 neither", 3, KnowledgeRecordState::normal, "d", serverTime, serverEntry("d", "h"), CompareResult::noChange, false},
        {"11 deleted, new handwriting there", 3, KnowledgeRecordState::deleted, "d", serverTime, serverEntry("d", "h2"),
         CompareResult::localUpdate, false},
        {"12 deleted, nothing new there", 3, KnowledgeRecordState::deleted, "d", serverTime, serverEntry("d", "h"),
         CompareResult::cloudDelete, true},
        {"12 a deleted row's digest never counts", 3, KnowledgeRecordState::deleted, "x", serverTime, serverEntry("d", "h"),
         CompareResult::cloudDelete, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        // Every row gets an entry of its own. The fields set next change only this copy and not
        // the stored row, so the state a rule sees comes from the argument, and any difference in
        // the store afterwards is a write of the rule.
        db::KnowledgeData local = add(QStringLiteral("entry"));
        local.serviceId = row.serviceId;
        local.state = row.state;
        local.dataMD5 = QString::fromLatin1(row.dataMD5);
        local.lastSyncDataMD5 = QStringLiteral("d");
        local.lastSyncHandwriteMD5 = QStringLiteral("h");
        local.lastModifiedTime = row.modified;
        // Read after the copy was changed, yet it still holds what add stored. It is the reference
        // for the check that nothing was written.
        const db::KnowledgeData before = *stored(local.id);
        operations.clear();
        files->calls.clear();
        auto processor = entryProcessor();
        EXPECT_EQ(runTask(processor->compareData(local, row.server)), row.result);
        // The executor compares once more by itself, after the direct compare above. Rules
        // therefore run twice per row, and a row with a file step leaves two calls, not one.
        runTask(SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity>(processor).execute(local, row.server));
        const bool onServer = row.result == CompareResult::localAdd || row.result == CompareResult::localUpdate;
        // The part of logText after the first dot is the operation's name, so rule 9 expects
        // "localUpdate 40" and rule 8 "cloudUpdate" with the local id. value(0) gives an empty
        // string for an empty log, which fails the check without an invalid index.
        EXPECT_EQ(operations.value(0), logText(row.result).section(u'.', 1) + u' ' + QString::number(onServer ? 40 : local.id));
        // An assertion that ends the test, because the lines below index into the calls.
        ASSERT_EQ(files->calls.size(), row.needDelete ? 2u : 0u);
        if (row.needDelete) {
            EXPECT_EQ(files->calls[0].needDelete, *row.needDelete);
            EXPECT_EQ(files->calls[0].local.id, local.id);
        }
        // The recording localDelete has removed the row, so there is nothing to dereference
        // further down.
        if (row.result == CompareResult::localDelete) {
            EXPECT_EQ(stored(local.id), std::nullopt);
            continue;
        }
        const db::KnowledgeData after = *stored(local.id);
        // The row is picked by the first character of its text, so renumbering the texts also
        // changes which row must show the reset.
        if (QString::fromLatin1(row.rule).startsWith(u'5')) {
            EXPECT_EQ(after.serviceId, std::nullopt);
            EXPECT_EQ(after.state, KnowledgeRecordState::added);
            // The reset makes the entry look like one never uploaded: no server id, state added,
            // not synced. The cloudAdd that follows then creates it anew.
            EXPECT_EQ(after.syncState, db::KnowledgeSyncStatus::unsynced);
        } else {
            EXPECT_EQ(after, before) << "only rule 5 writes";
        }
    }
}

// Covers what the table cannot: no local row, no server record, or neither, first in the compare
// and then in the executor.
TEST_F(CompareRulesTest, EntryRulesWithOneSideMissing) {
    auto processor = entryProcessor();
    EXPECT_EQ(runTask(processor->compareData(std::nullopt, std::nullopt)), CompareResult::noChange);
    EXPECT_TRUE(files->calls.empty());

    // An entry new to this device: the file step sees the row the record would become.
    clock.setNow(fromServerMilliseconds(kServerTime + 5000));
    SummaryEntity server = serverEntry("m", "h");
    server.parentUniqueIdentifier = QStringLiteral("base");
    // Without a creation time the provisional row takes the clock's. The clock stands five seconds
    // after the server's modification time, so the two times checked below cannot be mistaken for
    // each other.
    server.creationTime.reset();
    EXPECT_EQ(runTask(processor->compareData(std::nullopt, server)), CompareResult::localAdd);
    ASSERT_EQ(files->calls.size(), 1u);
    const db::KnowledgeData provisional = files->calls[0].local;
    // The row exists only as an argument of the file step, with -1 in place of a database id.
    EXPECT_EQ(provisional.id, -1);
    EXPECT_EQ(provisional.serviceId, 40);
    EXPECT_EQ(provisional.knowledgeBaseUniqueAttribute, QStringLiteral("base"));
    EXPECT_EQ(provisional.sortPage, 5);
    // Both last synced digests are taken from the server record, as if the entry had just been
    // synced.
    EXPECT_EQ(provisional.lastSyncDataMD5, QStringLiteral("m"));
    EXPECT_EQ(provisional.lastSyncHandwriteMD5, QStringLiteral("h"));
    EXPECT_EQ(provisional.lastModifiedTime, fromServerMilliseconds(kServerTime));
    EXPECT_EQ(provisional.creationTime, iw::clock().now()) << "a missing time is now";
    EXPECT_EQ(files->calls[0].server->id, 40);
    // The digest is required for a new entry: without it the compare throws and gives no result.
    server.md5Hash.reset();
    EXPECT_THROW(runTask(processor->compareData(std::nullopt, server)), MissingRecordValueError);

    // A decision whose side is missing ends the task.
    const struct {
        CompareResult result;
        const char* message;
    } missing[] = {{CompareResult::cloudDelete, "local data is null"}, {CompareResult::cloudUpdate, "local data is null"},
                   {CompareResult::cloudAdd, "local data is null"},    {CompareResult::localDelete, "local data is null"},
                   {CompareResult::localAdd, "Server data is null"},  {CompareResult::localUpdate, "Server data is null"}};
    for (const auto& row : missing) {
        // Without forcing, two missing sides would give noChange and none of these branches would
        // be reached.
        processor->forced = row.result;
        try {
            runTask(SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity>(processor).execute(std::nullopt, std::nullopt));
            // Reached only if the executor returned normally, which would mean that it passed a
            // missing side on.
            ADD_FAILURE() << logText(row.result).toStdString();
        } catch (const IwError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
    operations.clear();
    // The loop leaves localUpdate forced, so it has to be replaced. noChange is the one decision
    // that accepts both sides missing.
    processor->forced = CompareResult::noChange;
    runTask(SingleEntitySyncExecutor<db::KnowledgeData, SummaryEntity>(processor).execute(std::nullopt, std::nullopt));
    EXPECT_EQ(operations, QStringList{"noChange 0"});
}

// As with entries, 40 differs from the service ids of the rows, which are 4 or 0, and so marks the
// server's side in the log.
Base serverBase(const char* md5, qint64 time = kServerTime) {
    Base base;
    base.id = 40;
    base.md5Hash = QString::fromLatin1(md5);
    base.lastModifiedTime = time;
    return base;
}

// Bases follow similar rules to entries, but what a base holds also counts: entries keep a base
// that is gone from the server or deleted here, unless they go themselves.
TEST_F(CompareRulesTest, BaseRules) {
    const TimePoint serverTime = fromServerMilliseconds(kServerTime);
    // What the base holds: nothing, an entry without a server id, or an entry with server id 7
    // that the empty server page no longer lists.
    enum class Entries { none, unsynced, synced };
    const struct {
        const char* rule;
        std::optional<std::int64_t> serviceId;
        KnowledgeRecordState state;
        const char* dataMD5;
        TimePoint modified;
        Entries entries;
        std::optional<Base> server;
        CompareResult result;
        // Whether the rule clears the stored server id and sets the base back to added and
        // unsynced before it is uploaded again.
        bool reset;
    } rows[] = {
        {"3 server id 0 is unknown; deleted", 0, KnowledgeRecordState::deleted, "d", serverTime, Entries::none, serverBase("d"),
         CompareResult::localDelete, false},
        {"4 new here", std::nullopt, KnowledgeRecordState::normal, "d", serverTime, Entries::none, std::nullopt, CompareResult::cloudAdd, false},
        {"5 modified, gone there", 4, KnowledgeRecordState::modified, "x", serverTime, Entries::none, std::nullopt, CompareResult::cloudAdd, true},
        {"6 gone there, holds entries", 4, KnowledgeRecordState::normal, "d", serverTime, Entries::unsynced, std::nullopt,
         CompareResult::cloudAdd, true},
        {"7 gone there, empty", 4, KnowledgeRecordState::normal, "d", serverTime, Entries::none, std::nullopt, CompareResult::localDelete, false},
        {"8 both changed, here later", 4, KnowledgeRecordState::modified, "x", serverTime + std::chrono::milliseconds(1), Entries::none,
         serverBase("y"), CompareResult::cloudUpdate, false},
        {"8 both changed, equal times", 4, KnowledgeRecordState::modified, "x", serverTime, Entries::none, serverBase("y"),
         CompareResult::localUpdate, false},
        {"9 changed here (a deleted base too)", 4, KnowledgeRecordState::deleted, "x", serverTime, Entries::none, serverBase("d"),
         CompareResult::cloudUpdate, false},
        {"10 changed there", 4, KnowledgeRecordState::normal, "d", serverTime, Entries::none, serverBase("y"), CompareResult::localUpdate, false},
        {"11 neither", 4, KnowledgeRecordState::normal, "d", serverTime, Entries::none, serverBase("d"), CompareResult::noChange, false},
        {"12 deleted, keeps an entry never uploaded", 4, KnowledgeRecordState::deleted, "d", serverTime, Entries::unsynced, serverBase("d"),
         CompareResult::cloudUpdate, false},
        {"12 deleted, its synced entry goes", 4, KnowledgeRecordState::deleted, "d", serverTime, Entries::synced, serverBase("d"),
         CompareResult::cloudDelete, false},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        db::KnowledgeBaseData local = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("base %1").arg(++number)));
        // Written to the store and not just to the copy, so that a reset shows as a real change,
        // from 4 to none.
        if (row.serviceId) setServiceId(QStringLiteral("knowledge_base"), local.id, *row.serviceId);
        std::optional<db::KnowledgeData> entry;
        if (row.entries != Entries::none) entry = add(QStringLiteral("in base"), {}, local.uniqueAttribute);
        if (row.entries == Entries::synced) setServiceId(QStringLiteral("knowledge"), entry->id, 7);
        // Read again because the SQL above bypassed the copy. The fields set after this stay in
        // memory, as with entries.
        local = *runTask(SyncDao().getSummaryGroupById(local.id));
        local.state = row.state;
        local.dataMD5 = QString::fromLatin1(row.dataMD5);
        local.lastSyncDataMD5 = QStringLiteral("d");
        local.lastModifiedTime = row.modified;
        const db::KnowledgeBaseData before = *runTask(SyncDao().getSummaryGroupById(local.id));
        operations.clear();
        // The synced entry's record is gone from the server, so its entry processor deletes it.
        auto processor = baseProcessor();
        runTask(SingleEntitySyncExecutor<db::KnowledgeBaseData, Base>(processor).execute(local, row.server));
        const bool onServer = row.result == CompareResult::localAdd || row.result == CompareResult::localUpdate;
        const QString decided = logText(row.result).section(u'.', 1) + u' ' + QString::number(onServer ? 40 : local.id);
        // The order matters: the entry with id 7 is missing on the server, so it is deleted first,
        // the base is then empty, and only now may it be deleted in the cloud. With an entry never
        // uploaded the base is kept through cloudUpdate instead.
        if (row.entries == Entries::synced && row.result == CompareResult::cloudDelete) {
            EXPECT_EQ(operations, (QStringList{QStringLiteral("localDelete %1").arg(entry->id), decided}));
            // The last request is the query for the base's entries, keyed by the base's unique
            // attribute and not by its server id.
            const Json paging = Json::parse(server.requests().back().body);
            EXPECT_EQ(paging.at("parentUniqueIdentifier"), local.uniqueAttribute.toStdString());
            EXPECT_EQ(paging.at("size"), 500);
        } else {
            EXPECT_EQ(operations, QStringList{decided});
        }
        const db::KnowledgeBaseData after = *runTask(SyncDao().getSummaryGroupById(local.id));
        if (row.reset) {
            EXPECT_EQ(after.serviceId, std::nullopt);
            EXPECT_EQ(after.state, KnowledgeRecordState::added);
            EXPECT_EQ(after.syncState, db::KnowledgeSyncStatus::unsynced);
        } else {
            EXPECT_EQ(after, before);
        }
        // Clears the entry away before the next row. The synced one is already gone by then.
        if (entry) runTask(SyncDao().deleteKnowledge(entry->id));
    }
    // With no local base the entries play no part: neither side gives noChange, a server record
    // alone gives localAdd.
    EXPECT_EQ(runTask(baseProcessor()->compareData(std::nullopt, std::nullopt)), CompareResult::noChange);
    EXPECT_EQ(runTask(baseProcessor()->compareData(std::nullopt, serverBase("d"))), CompareResult::localAdd);
}

}  // namespace
}  // namespace iw::knowledge_base::test
