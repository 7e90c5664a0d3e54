// The compare rules of entries and bases once more, with the real processors against the fake
// cloud and a real app database: the requests each rule sends and the rows after.

#include "entry_cloud_fixture.h"

#include "knowledge_base/sync/entity/single_knowledge_base_processor.h"

namespace iw::knowledge_base::test {
namespace {

using db::KnowledgeRecordState;
using Base = QueryAllSummaryGroupsResponseSummaryDOList;
using Requests = std::vector<std::string>;

// Method and path as requestPaths returns them. The tables compare whole lists, so a request too
// many, too few or out of order fails a rule. The entry paths are prefixes of the base paths,
// which is why they are matched in full.
const std::string addEntry = "POST /api/file/add/summary";
const std::string updateEntry = "PUT /api/file/update/summary";
const std::string deleteEntry = "DELETE /api/file/delete/summary";
const std::string readEntry = "POST /api/file/query/summary/id";
const std::string addBase = "POST /api/file/add/summary/group";
const std::string updateBase = "PUT /api/file/update/summary/group";
const std::string deleteBase = "DELETE /api/file/delete/summary/group";
const std::string pageEntries = "POST /api/file/query/summary";

// What a row is made into before its compare; a synced row is first uploaded.
enum class Local { none, unsent, syncedThenGone, synced };
// What the server's record is: none, the synced one, or changed there.
enum class Server { none, same, changed, newHandwriting };

// Adds bases to the entry fixture, plus helpers that reach into the cloud's model and the database
// tables directly. They bypass net and the repository, so a test can set up a state that no
// ordinary call would leave behind.
class CompareRulesCloudTest : public EntryCloudTest {
protected:
    // Builds a new processor on each call. The lambda asks the fixture for an entry processor only
    // when it is run, so the fixture has to outlive what is returned here.
    std::shared_ptr<SingleKnowledgeBaseProcessor> baseProcessor() const {
        return std::make_shared<SingleKnowledgeBaseProcessor>(std::make_shared<LocalRepository>(), net, [this] { return processor(); });
    }
    // The stored record of the server id changed in the cloud's model.
    void changeOnServer(bool base, qint64 id, const std::function<void(Json&)>& change) {
        // Looks through every user's store, but only in the list that base selects, so an entry
        // and a base with the same id are never mixed up. An id that isn't found changes nothing
        // and reports nothing.
        cloud.withModel([&](CloudModel& model) {
            for (auto& [user, store] : model.summary.byUser)
                for (Json& record : base ? store.groups : store.summaries)
                    if (record["id"] == id) change(record);
        });
    }
    // Hands out a copy, which later changes in the model don't touch. An empty result means that
    // no record has this id, whether it was deleted or moved to another id by a test.
    std::optional<Json> serverRecord(bool base, qint64 id) {
        // The return type is spelled out because the lambda returns a Json in one place and
        // std::nullopt in the other, from which no common type can be deduced.
        return cloud.withModel([&](CloudModel& model) -> std::optional<Json> {
            for (auto& [user, store] : model.summary.byUser)
                for (const Json& record : base ? store.groups : store.summaries)
                    if (record["id"] == id) return record;
            return std::nullopt;
        });
    }
    // Puts a row into the exact state a rule needs. The last synced digest is left alone on
    // purpose: a dataMD5 that differs from it is what makes the row count as changed here.
    void setColumns(const QString& table, std::int64_t id, std::optional<std::int64_t> serviceId, KnowledgeRecordState state,
                    const QString& dataMD5, qint64 modified) {
        // A bound parameter can't stand for a table name, so the name goes in through arg while
        // the values stay bound, in the order ?1 to ?5. An absent serviceId is written as NULL.
        runTask(database->executor().execute(
            QStringLiteral("UPDATE %1 SET service_id = ?1, state = ?2, data_m_d5 = ?3, last_modified_time = ?4 WHERE id = ?5").arg(table),
            {serviceId ? db::SqlValue(*serviceId) : db::SqlValue(), static_cast<std::int64_t>(state), dataMD5, modified, id}));
    }
};

// The common zero point in milliseconds. Changed server records carry exactly this time, so a
// localOffset of 0 is a tie and 1 makes the local row later by one millisecond.
constexpr qint64 kLocalTime = 1'700'000'000'000;

// Each table row prepares the local entry, then the server's record, runs the executor once and
// checks the requests and the stored row. All rows share one database and one cloud, so each needs
// an identifier of its own.
TEST_F(CompareRulesCloudTest, EntryRules) {
    clock.setNow(fromServerMilliseconds(kLocalTime));
    const struct {
        const char* rule;
        Local local;
        std::optional<std::int64_t> serviceId;  // set after the upload (none: keep the one given)
        KnowledgeRecordState state;
        // Stores "edited" as the digest in place of the synced one, so the row differs from its
        // last sync without its content being touched.
        bool digestChanged;
        qint64 localOffset;  // the row's time against the server's
        Server server;
        CompareResult result;
        // Requests of the compare and its outcome, in order. An empty list means that the rule has
        // to be settled without asking the cloud.
        Requests requests;
    } rows[] = {
        {"2 new there", Local::none, {}, KnowledgeRecordState::normal, false, 0, Server::changed, CompareResult::localAdd, {}},
        {"3 deleted, never uploaded", Local::unsent, {}, KnowledgeRecordState::deleted, false, 0, Server::none, CompareResult::localDelete, {}},
        {"4 new here", Local::unsent, {}, KnowledgeRecordState::added, false, 0, Server::none, CompareResult::cloudAdd, {addEntry}},
        {"5 modified, gone there", Local::syncedThenGone, {}, KnowledgeRecordState::modified, true, 0, Server::none, CompareResult::cloudAdd,
         {addEntry}},
        {"6 server id 0 is known; gone there", Local::syncedThenGone, 0, KnowledgeRecordState::normal, false, 0, Server::none,
         CompareResult::localDelete, {}},
        {"7 both changed, here later", Local::synced, {}, KnowledgeRecordState::modified, true, 1, Server::changed, CompareResult::cloudUpdate,
         {updateEntry}},
        {"7 both changed, equal times", Local::synced, {}, KnowledgeRecordState::modified, true, 0, Server::changed, CompareResult::localUpdate, {}},
        {"8 changed here", Local::synced, {}, KnowledgeRecordState::modified, true, 0, Server::same, CompareResult::cloudUpdate, {updateEntry}},
        {"9 changed there", Local::synced, {}, KnowledgeRecordState::normal, false, 0, Server::changed, CompareResult::localUpdate, {}},
        {"10 neither", Local::synced, {}, KnowledgeRecordState::normal, false, 0, Server::same, CompareResult::noChange, {}},
        {"11 deleted, new handwriting there", Local::synced, {}, KnowledgeRecordState::deleted, false, 0, Server::newHandwriting,
         CompareResult::localUpdate, {"POST /api/file/download/summary", "GET /download/hw-1"}},
        {"12 deleted, its digest never counts", Local::synced, {}, KnowledgeRecordState::deleted, true, 0, Server::same,
         CompareResult::cloudDelete, {readEntry, deleteEntry}},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        // Counts table rows, not rule names: the first row, "2 new there", gets rule-1. Without a
        // fresh identifier a row could meet the entry an earlier one left.
        const QString identifier = QStringLiteral("rule-%1").arg(++number);
        std::optional<db::KnowledgeData> local;
        std::optional<qint64> serverId;
        if (row.local != Local::none) {
            local = entry(QStringLiteral("here"), identifier, kLocalTime);
            if (row.local != Local::unsent) {
                // A sync with no server record uploads the entry, which gives it a server id and a
                // last synced digest. Its requests come before the mark below and so aren't
                // counted.
                execute(local, std::nullopt);
                serverId = *stored(local->id)->serviceId;
            }
            // Moving the record to id -7 makes the uploaded id unknown to the cloud, just as a
            // delete there would, while the local row still holds that id.
            if (row.local == Local::syncedThenGone) changeOnServer(false, *serverId, [](Json& record) { record["id"] = -7; });
            // Rule 6 swaps the uploaded id for 0 to show that an entry with id 0 still counts as
            // once uploaded: it is removed here, not added to the cloud. Other rows keep the id
            // they have, or none if they are unsent.
            const std::optional<std::int64_t> serviceId = row.serviceId ? row.serviceId : stored(local->id)->serviceId;
            setColumns(QStringLiteral("knowledge"), local->id, serviceId, row.state, row.digestChanged ? QStringLiteral("edited") : local->dataMD5,
                       kLocalTime + row.localOffset);
            // Read again because the copy from entry() predates both the upload and the columns
            // just written; the executor has to see what the database holds.
            local = stored(local->id);
        }
        std::optional<SummaryEntity> server;
        // Reached only without an uploaded entry, as in rule 2. The record is made through net and
        // carries the identifier inside its metadata.
        if (row.server == Server::changed && !serverId) {
            AddSummaryRequestBody body;
            body.content = QStringLiteral("from the server");
            body.md5Hash = QStringLiteral("server digest");
            body.metadata = QStringLiteral(R"({"unique_identifier":"%1"})").arg(identifier);
            body.creationTime = body.lastModifiedTime = kLocalTime;
            serverId = *runTask(net->addSummary(body)).id;
        } else if (row.server != Server::none && row.server != Server::same) {
            changeOnServer(false, *serverId, [&](Json& record) {
                // Set explicitly so that the comparison of times depends on localOffset alone. In
                // rule 7, offset 1 lets the local edit win, while offset 0 is a tie and goes to
                // the server.
                record["lastModifiedTime"] = kLocalTime;
                if (row.server == Server::changed) {
                    record["content"] = "from the server";
                    record["md5Hash"] = "server digest";
                } else {
                    // Content and md5Hash stay as uploaded, so only the handwriting is new. That
                    // alone has to stop the delete in rule 11. The inner name is what the expected
                    // download path ends in, and the digest has to be that of the file served.
                    record["commentHandwriteName"] = "srv.mark";
                    record["handwriteInnerName"] = "hw-1";
                    record["handwriteMD5"] = md5.toStdString();
                }
            });
        }
        // Read after all changes to the model. This needs serverId to be set and still known to
        // the cloud, so Server::same only goes with Local::synced; with an unsent or vanished
        // entry there would be no record to take.
        if (row.server != Server::none) server = SummaryEntity::fromJson(*serverRecord(false, *serverId));

        // Taken last, so that the uploads and additions made while preparing the row don't show up
        // among the requests being checked.
        const std::size_t mark = cloud.requests().size();
        auto entries = processor();
        runTask(Executor(entries).execute(local, server));
        // In rule 12 the delete first reads the record by its id and only then sends the DELETE;
        // in rule 11 the download is first requested and then fetched.
        EXPECT_EQ(requestPaths(mark), row.requests);

        // With no local entry beforehand, the new row's own id isn't known, so it is looked up by
        // the server's id.
        const std::optional<db::KnowledgeData> after = local ? stored(local->id) : runTask(SyncDao().getKnowledgeByServerId(*serverId));
        // The executor isn't asked which result it chose. The result in the table selects what
        // must hold afterwards, so a wrong choice shows up in the requests, the row or the
        // server's record.
        switch (row.result) {
        case CompareResult::localDelete:
        case CompareResult::cloudDelete:
            // The row is gone altogether, not just marked as deleted, even where its state was
            // already deleted before the sync.
            EXPECT_EQ(after, std::nullopt);
            if (row.result == CompareResult::cloudDelete) {
                EXPECT_EQ(serverRecord(false, *serverId), std::nullopt);
            }
            break;
        case CompareResult::cloudAdd:
        case CompareResult::cloudUpdate: {
            ASSERT_TRUE(after);
            EXPECT_EQ(after->state, KnowledgeRecordState::normal);
            // Equal digests are what make the next compare see no change here; if they differed,
            // the entry would count as edited again.
            EXPECT_EQ(after->lastSyncDataMD5, after->dataMD5);
            // Looked up by the id the row holds now, so that after a new upload this finds the new
            // record and not the one moved to -7.
            const std::optional<Json> sent = serverRecord(false, *after->serviceId);
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->value("md5Hash", std::string()), after->dataMD5.toStdString());
            // Only rule 5 gets here with a vanished record; rule 6 shares that setup but ends in a
            // local delete.
            if (row.local == Local::syncedThenGone) {
                EXPECT_NE(after->serviceId, serverId) << "uploaded as new";
            }
            break;
        }
        case CompareResult::localAdd:
        case CompareResult::localUpdate:
            ASSERT_TRUE(after);
            EXPECT_EQ(after->state, KnowledgeRecordState::normal);
            EXPECT_EQ(after->serviceId, serverId);
            // The server's digest becomes the last synced one, which ties the row to the version
            // it was just given.
            EXPECT_EQ(after->lastSyncDataMD5, server->md5Hash);
            if (row.server == Server::changed) {
                EXPECT_EQ(after->content, QStringLiteral("from the server"));
            } else {
                // The digest in the row alone would not prove a download, so the file in the mark
                // folder is hashed as well.
                EXPECT_EQ(after->lastSyncHandwriteMD5, md5);
                EXPECT_EQ(runTask(file_util::getMd5(markFolder() + QStringLiteral("/srv.mark"))), md5);
            }
            break;
        case CompareResult::noChange:
            ASSERT_TRUE(after);
            // Both sides come from the database, so this also catches a sync that rewrites times
            // or sync state although nothing changed.
            EXPECT_EQ(*after, *local);
            break;
        }
    }
}

// The same procedure as for entries, with one more input: what the base holds. That decides
// whether a base gone from the server is uploaded or removed, and whether a deleted one may really
// go.
TEST_F(CompareRulesCloudTest, BaseRules) {
    clock.setNow(fromServerMilliseconds(kLocalTime));
    // An unsent entry exists only here and would be lost with its base, so it keeps the base
    // alive. One that was synced and has since gone from the server doesn't, and is removed along
    // with the base.
    enum class Entries { none, unsent, syncedGoneThere };
    const struct {
        const char* rule;
        Local local;
        std::optional<std::int64_t> serviceId;
        KnowledgeRecordState state;
        bool digestChanged;
        qint64 localOffset;
        Entries entries;
        Server server;
        CompareResult result;
        Requests requests;
    } rows[] = {
        {"2 new there", Local::none, {}, KnowledgeRecordState::normal, false, 0, Entries::none, Server::changed, CompareResult::localAdd, {}},
        {"3 server id 0 is unknown; deleted", Local::unsent, 0, KnowledgeRecordState::deleted, false, 0, Entries::none, Server::none,
         CompareResult::localDelete, {}},
        {"4 new here", Local::unsent, {}, KnowledgeRecordState::normal, false, 0, Entries::none, Server::none, CompareResult::cloudAdd, {addBase}},
        {"5 modified, gone there", Local::syncedThenGone, {}, KnowledgeRecordState::modified, true, 0, Entries::none, Server::none,
         CompareResult::cloudAdd, {addBase}},
        {"6 gone there, holds entries", Local::syncedThenGone, {}, KnowledgeRecordState::normal, false, 0, Entries::unsent, Server::none,
         CompareResult::cloudAdd, {addBase}},
        {"7 gone there, empty", Local::syncedThenGone, {}, KnowledgeRecordState::normal, false, 0, Entries::none, Server::none,
         CompareResult::localDelete, {}},
        {"8 both changed, here later", Local::synced, {}, KnowledgeRecordState::modified, true, 1, Entries::none, Server::changed,
         CompareResult::cloudUpdate, {updateBase}},
        {"8 both changed, equal times", Local::synced, {}, KnowledgeRecordState::modified, true, 0, Entries::none, Server::changed,
         CompareResult::localUpdate, {}},
        {"9 changed here (a deleted base too)", Local::synced, {}, KnowledgeRecordState::deleted, true, 0, Entries::none, Server::same,
         CompareResult::cloudUpdate, {updateBase}},
        {"10 changed there", Local::synced, {}, KnowledgeRecordState::normal, false, 0, Entries::none, Server::changed,
         CompareResult::localUpdate, {}},
        {"11 neither", Local::synced, {}, KnowledgeRecordState::normal, false, 0, Entries::none, Server::same, CompareResult::noChange, {}},
        {"12 deleted, keeps an entry never uploaded", Local::synced, {}, KnowledgeRecordState::deleted, false, 0, Entries::unsent, Server::same,
         CompareResult::cloudUpdate, {pageEntries, updateBase}},
        {"12 deleted, its synced entry goes", Local::synced, {}, KnowledgeRecordState::deleted, false, 0, Entries::syncedGoneThere,
         Server::same, CompareResult::cloudDelete, {pageEntries, pageEntries, deleteBase}},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        const QString name = QStringLiteral("base %1").arg(++number);
        std::optional<db::KnowledgeBaseData> local;
        std::optional<qint64> serverId;
        std::optional<db::KnowledgeData> held;
        if (row.local != Local::none) {
            local = runTask(repo->insertOrUpdateKnowledgeBase(name));
            if (row.local != Local::unsent) {
                // The base is uploaded before any entry is put into it, so the entry below plays
                // no part in this first sync.
                runTask(SingleEntitySyncExecutor<db::KnowledgeBaseData, Base>(baseProcessor()).execute(local, std::nullopt));
                serverId = *runTask(SyncDao().getSummaryGroupById(local->id))->serviceId;
            }
            if (row.local == Local::syncedThenGone) changeOnServer(true, *serverId, [](Json& record) { record["id"] = -7; });
            if (row.entries != Entries::none) {
                held = add(QStringLiteral("in base"), {}, local->uniqueAttribute);
                // Synced once, its record since gone from the server.
                if (row.entries == Entries::syncedGoneThere)
                    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET service_id = 9999, state = 0 WHERE id = ?1"), {held->id}));
            }
            // Rule 3 puts 0 in here, and for a base that counts as never uploaded, unlike for an
            // entry: the deleted base is dropped here without a request.
            const std::optional<std::int64_t> serviceId = row.serviceId ? row.serviceId : runTask(SyncDao().getSummaryGroupById(local->id))->serviceId;
            // The last write to the base before the compare, so that its state, digest and time
            // are those of the table whatever the steps above did to them.
            setColumns(QStringLiteral("knowledge_base"), local->id, serviceId, row.state,
                       row.digestChanged ? QStringLiteral("edited") : local->dataMD5, kLocalTime + row.localOffset);
            local = runTask(SyncDao().getSummaryGroupById(local->id));
        }
        // Only a base that was never here is created on the server, under an attribute built from
        // the row's name: "attr-base 1" for the first row.
        if (row.server == Server::changed && !serverId) {
            serverId = *runTask(net->addSummaryGroup(QStringLiteral("server digest"), QStringLiteral("from the server"), QStringLiteral("attr-") + name,
                                                     kLocalTime, std::nullopt, kLocalTime))
                            .id;
        } else if (row.server == Server::changed) {
            changeOnServer(true, *serverId, [](Json& record) {
                record["name"] = "from the server";
                record["md5Hash"] = "server digest";
                record["lastModifiedTime"] = kLocalTime;
            });
        }
        std::optional<Base> server;
        // As with entries, Server::same needs a base that was uploaded and still has its id in the
        // cloud.
        if (row.server != Server::none) server = Base::fromJson(*serverRecord(true, *serverId));

        const std::size_t mark = cloud.requests().size();
        runTask(SingleEntitySyncExecutor<db::KnowledgeBaseData, Base>(baseProcessor()).execute(local, server));
        // In rule 12 the compare asks once for the server's entries of the base. If the base
        // stays, updateBase follows; if it goes, the delete asks a second time before deleteBase
        // is sent, hence the two pageEntries.
        EXPECT_EQ(requestPaths(mark), row.requests);

        const std::optional<db::KnowledgeBaseData> after =
            local ? runTask(SyncDao().getSummaryGroupById(local->id)) : runTask(SyncDao().getSummaryGroupByServerId(*serverId));
        switch (row.result) {
        case CompareResult::localDelete:
        case CompareResult::cloudDelete:
            EXPECT_EQ(after, std::nullopt);
            if (row.result == CompareResult::cloudDelete) {
                EXPECT_EQ(serverRecord(true, *serverId), std::nullopt);
            }
            // Only the last row of the table gets here holding an entry, so this checks that the
            // base doesn't leave it behind.
            if (held) {
                EXPECT_EQ(stored(held->id), std::nullopt) << "its synced entry the server lost";
            }
            break;
        case CompareResult::cloudAdd:
        case CompareResult::cloudUpdate:
            ASSERT_TRUE(after);
            // Rules 9 and 12 start with a deleted base, so here the state shows that the deletion
            // was taken back and the base is in use again.
            EXPECT_EQ(after->state, KnowledgeRecordState::normal);
            EXPECT_EQ(after->syncState, db::KnowledgeSyncStatus::synced);
            EXPECT_EQ(after->lastSyncDataMD5, after->dataMD5);
            // Asserted first because the next line dereferences the record; a failed ASSERT leaves
            // the test at once.
            ASSERT_TRUE(serverRecord(true, *after->serviceId));
            EXPECT_EQ(serverRecord(true, *after->serviceId)->value("md5Hash", std::string()), after->dataMD5.toStdString());
            if (row.local == Local::syncedThenGone) {
                EXPECT_NE(after->serviceId, serverId) << "uploaded as new";
            }
            if (held) {
                EXPECT_TRUE(stored(held->id)) << "the entry stays";
            }
            break;
        case CompareResult::localAdd:
        case CompareResult::localUpdate:
            ASSERT_TRUE(after);
            EXPECT_EQ(after->name, QStringLiteral("from the server"));
            EXPECT_EQ(after->serviceId, serverId);
            // The table's starting digests are replaced by the server's, so the next compare
            // starts from the version just stored.
            EXPECT_EQ(after->lastSyncDataMD5, QStringLiteral("server digest"));
            break;
        case CompareResult::noChange:
            ASSERT_TRUE(after);
            EXPECT_EQ(*after, *local);
            break;
        }
        // Keeps the entry from staying around for the rows that follow. The base itself remains,
        // which does no harm as each row uses another name.
        if (held) runTask(SyncDao().deleteKnowledge(held->id));
    }
}


// The server's record gained a handwriting file after this device's last read, and the entry was
// edited here: the file step takes the file before the compare, the update meets a 500 and the
// next sync compares again. Whichever change is later wins both times (equal times go to the
// server), and the edit is marked synced only once the server holds it.
TEST_F(CompareRulesCloudTest, AnEditCrossingNewHandwritingThereWinsByItsTimeThroughA500) {
    // Ten seconds after the upload, which leaves room for an edit that is later than the upload
    // and still earlier than the handwriting.
    constexpr qint64 handwritingTime = kLocalTime + 10'000;
    const struct {
        const char* name;
        qint64 editTime;
        bool firstRunFails;  // its update met the 500
        const char* content;  // what both sides hold in the end
        qint64 serverTime;    // the server's record's time in the end
    } rows[] = {
        {"edited after the handwriting", handwritingTime + 1000, true, "edited here", handwritingTime + 1000},
        {"edited before the handwriting", handwritingTime - 1000, false, "here", handwritingTime},
        {"edited at the same time", handwritingTime, false, "here", handwritingTime},
    };
    int number = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Set back for each row, since the row before moved the clock on to the time of its edit.
        clock.setNow(fromServerMilliseconds(kLocalTime));
        const db::KnowledgeData made = entry(QStringLiteral("here"), QStringLiteral("crossed-%1").arg(++number), kLocalTime);
        execute(made, std::nullopt);
        const qint64 serverId = *stored(made.id)->serviceId;
        // The content stays "here" while digest and time change. That is why the rows the server
        // wins end with "here" on both sides, although the entry was edited.
        changeOnServer(false, serverId, [&](Json& record) {
            record["commentHandwriteName"] = "srv.mark";
            record["handwriteInnerName"] = "hw-1";
            record["handwriteMD5"] = md5.toStdString();
            record["md5Hash"] = "server digest";
            record["lastModifiedTime"] = handwritingTime;
        });
        // The repository stamps the edit with this time, which is what the compare weighs against
        // handwritingTime.
        clock.setNow(fromServerMilliseconds(row.editTime));
        runTask(repo->updateKnowledge(made.id, KnowledgeChanges{.content = QStringLiteral("edited here")}));
        // Hits the first update sent. When the server wins, no update goes out, so the fault isn't
        // met and the first run succeeds.
        cloud.setNumberedFault({.k = 1, .method = "PUT", .path = "file/update/summary"});

        bool failed = false;
        // The failure arrives as an exception. It is caught so that the half-finished state can be
        // checked and the entry synced again.
        try {
            execute(stored(made.id), SummaryEntity::fromJson(*serverRecord(false, serverId)));
        } catch (const std::exception&) {
            failed = true;
        }
        EXPECT_EQ(failed, row.firstRunFails);
        // By now the handwriting has been taken, but the edit has to stay pending with its own
        // time. The edit is at 11,000 ms after kLocalTime, the handwriting at 10,000; were the row
        // given the server's time, the next compare would be a tie and the edit would be lost.
        if (failed) {
            const db::KnowledgeData unsent = *stored(made.id);
            EXPECT_EQ(unsent.syncState, db::KnowledgeSyncStatus::unsynced) << "not synced before the server holds it";
            EXPECT_NE(unsent.lastSyncDataMD5, unsent.dataMD5);
            EXPECT_EQ(unsent.lastModifiedTime, fromServerMilliseconds(row.editTime)) << "the edit's time kept for the next compare";
        }
        // Cleared for all rows: where no update was sent, the fault is still waiting and could hit
        // the second run.
        cloud.clearNumbered();
        // Both sides are read afresh, as a later sync would do, so the compare has to reach the
        // same decision from what the first run left.
        execute(stored(made.id), SummaryEntity::fromJson(*serverRecord(false, serverId)));

        const db::KnowledgeData after = *stored(made.id);
        const Json held = *serverRecord(false, serverId);
        EXPECT_EQ(after.content, QLatin1String(row.content));
        EXPECT_EQ(held.value("content", std::string()), row.content);
        // Tells whose version stands: the edit's time where the update went through, otherwise the
        // time the server's record had already.
        EXPECT_EQ(held.value("lastModifiedTime", qint64(0)), row.serverTime);
        EXPECT_EQ(after.state, KnowledgeRecordState::normal);
        EXPECT_EQ(after.lastSyncDataMD5, after.dataMD5);
        // Both sides end with one digest, equal to the last synced one, so a further compare finds
        // no change on either side.
        EXPECT_EQ(held.value("md5Hash", std::string()), after.dataMD5.toStdString());
        EXPECT_EQ(after.commentHandwriteName, QStringLiteral("srv.mark")) << "the server's handwriting kept either way";
        EXPECT_EQ(after.handwriteMD5, md5);
    }
}

// A delete decided on what the server held at the compare goes out against what it holds when
// the delete is sent: a change made there in between outlives it.
TEST_F(CompareRulesCloudTest, ServerChangeAfterTheCompareOutlivesTheDelete) {
    clock.setNow(fromServerMilliseconds(kLocalTime));
    const db::KnowledgeData made = entry(QStringLiteral("here"), QStringLiteral("edited there"), kLocalTime);
    execute(made, std::nullopt);
    const qint64 serverId = *stored(made.id)->serviceId;
    // What the server held at the compare. The change made further down doesn't reach this object,
    // so the delete can learn of it only by asking the cloud again.
    const SummaryEntity compared = SummaryEntity::fromJson(*serverRecord(false, serverId));
    // Only the state changes; with the digest as synced and the same time, the server's record
    // looks untouched to the compare.
    setColumns(QStringLiteral("knowledge"), made.id, serverId, KnowledgeRecordState::deleted, stored(made.id)->dataMD5, kLocalTime);
    auto entries = processor();
    // Compare and delete are called one by one instead of through the executor, to make room for a
    // change between them. Without a cloudDelete here the rest would test nothing, hence the
    // ASSERT.
    ASSERT_EQ(runTask(entries->compareData(stored(made.id), compared)), CompareResult::cloudDelete);
    changeOnServer(false, serverId, [](Json& record) {
        record["content"] = "from the server";
        record["md5Hash"] = "server digest";
        record["lastModifiedTime"] = kLocalTime + 1;
    });
    std::size_t mark = cloud.requests().size();
    runTask(entries->cloudDelete(*stored(made.id)));
    // The delete reads the record, finds it changed and sends no DELETE. That one read also
    // supplies the content stored below.
    EXPECT_EQ(requestPaths(mark), Requests{readEntry});
    const std::optional<db::KnowledgeData> kept = stored(made.id);
    ASSERT_TRUE(kept);
    // The deletion here is undone: the row is in use again with the server's content, and its last
    // synced digest is the one just read.
    EXPECT_EQ(kept->state, KnowledgeRecordState::normal);
    EXPECT_EQ(kept->content, QStringLiteral("from the server"));
    EXPECT_EQ(kept->lastSyncDataMD5, QStringLiteral("server digest"));
    EXPECT_TRUE(serverRecord(false, serverId));

    // A base deleted here while an entry was added to it there.
    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("emptied here")));
    runTask(SingleEntitySyncExecutor<db::KnowledgeBaseData, Base>(baseProcessor()).execute(base, std::nullopt));
    const qint64 baseId = *runTask(SyncDao().getSummaryGroupById(base.id))->serviceId;
    const Base comparedBase = Base::fromJson(*serverRecord(true, baseId));
    setColumns(QStringLiteral("knowledge_base"), base.id, baseId, KnowledgeRecordState::deleted, runTask(SyncDao().getSummaryGroupById(base.id))->dataMD5,
               kLocalTime);
    auto bases = baseProcessor();
    // At this point the server lists no entry for the base, so the compare lets it go.
    ASSERT_EQ(runTask(bases->compareData(runTask(SyncDao().getSummaryGroupById(base.id)), comparedBase)), CompareResult::cloudDelete);
    AddSummaryRequestBody added;
    added.content = QStringLiteral("added there");
    added.md5Hash = QStringLiteral("added digest");
    // The parent attribute is all that links the entry to the base. The base's own record stays as
    // it was, so only listing its entries can reveal the change.
    added.parentUniqueIdentifier = base.uniqueAttribute;
    runTask(net->addSummary(added));
    // Taken after the addition and the compare, so that only what the delete itself sends is
    // counted.
    mark = cloud.requests().size();
    runTask(bases->cloudDelete(*runTask(SyncDao().getSummaryGroupById(base.id))));
    // The delete lists the entries, finds the new one and sends the base as an update instead. The
    // outer parentheses are needed because the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(requestPaths(mark), (Requests{pageEntries, updateBase}));
    const std::optional<db::KnowledgeBaseData> keptBase = runTask(SyncDao().getSummaryGroupById(base.id));
    ASSERT_TRUE(keptBase);
    EXPECT_EQ(keptBase->state, KnowledgeRecordState::normal);
    EXPECT_TRUE(serverRecord(true, baseId));
}

}  // namespace
}  // namespace iw::knowledge_base::test
