// Items moved, changed or copied on both sides, settled by one single-file task each: conflict
// copies of both versions, both moved (the local name wins), a name taken by another item, a
// document's mark following a move, and a local copy that becomes a cloud copy. Each row ends
// with both sides holding the row's tree.

#include "engine_fixture.h"

#include "new_sync/monitor/file_watch_event_filter.h"
#include "new_sync/msg/auto_sync_manager.h"

#include "test_support/fake_push_socket_client.h"

#include <QFileInfo>

namespace iw::file_sync::test {
namespace {

using MovesAndConflictsTest = EngineTest;

// Scans the cloud's recorded requests from index `from` to the end, so a caller takes
// requests().size() before the step it watches and the seeding's own uploads don't count. An
// upload application matches "upload" and counts as a transfer too. With nothing recorded since,
// the loop doesn't run and the answer is false.
bool transferred(SyncWorld& w, std::size_t from) {
    const auto requests = w.fakeCloud().requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        const auto& request = requests[i];
        const QString path = QString::fromStdString(request.path);
        if (path.contains(QLatin1String("upload")) || path.contains(QLatin1String("download")) ||
            path.contains(QLatin1String("/store/")))
            return true;
    }
    return false;
}

// Holds the task's first upload application, so its view of the cloud is taken, makes the change
// in the cloud as another device would meanwhile, then lets the upload go on.
class ChangeDuringUpload : public ChangeWhileHeld {
public:
    // The change is tied to the application for an upload, the request that comes before any bytes
    // go up. Give the object a name and create it before the run: an unnamed temporary would end
    // with its own statement, before the task starts.
    ChangeDuringUpload(SyncWorld& w, std::function<void(SyncWorld&)> change)
        : ChangeWhileHeld(w, "POST", "file/3/files/upload/apply", std::move(change)) {}
};

TEST_F(MovesAndConflictsTest, Scenarios) {
    // The suffix stands between the stem and the extension, so "Note\\a.note" becomes
    // "Note\\a_CONFLICT_20240305140709123.note". The expected names hold only while the test world
    // gives the engine this same moment.
    const QString stamp = QStringLiteral("_CONFLICT_20240305140709123");
    struct Row {
        const char* name;
        std::function<void(SyncWorld&)> act;
        // An empty tree means "don't compare", for a row that ends with the two sides different on
        // purpose; such a row has to state its result in act or check.
        TreeSnapshot tree;
        std::function<void(SyncWorld&)> check = [](SyncWorld&) {};
    } rows[] = {
        {"both modified with other bytes: local under the name, cloud under a conflict name",
         [](SyncWorld& w) {
             // Both edits start from a synced "old", so each side differs from the recorded hash.
             // Without the seeding this would be two unrelated files at one path.
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "local");
             w.cloud().modify("Note\\a.note", "cloud");
             // The exact list matters: the conflict is settled inside one run that ends in
             // success, with no failure and no second round.
             EXPECT_EQ(w.runLocal("Note\\a.note"), std::vector<S>({S::auto_running, S::auto_success}));
         },
         {{"Note\\a.note", "local"}, {"Note\\a" + stamp + ".note", "cloud"}},
         [](SyncWorld& w) {
             // The record under the plain name follows the version that went up, so its hash is
             // that of "local".
             EXPECT_EQ(w.recordOf("Note\\a.note")->lastMd5, md5Of("local"));
             // The conflict copy needs a record of its own, tied to the cloud's entry of that
             // name; otherwise a later run would see an unknown file. The suffix is spelled out
             // again because this lambda captures nothing and can't see `stamp`.
             EXPECT_EQ(w.recordOf("Note\\a" + QStringLiteral("_CONFLICT_20240305140709123") + ".note")->serverId,
                       w.cloud().idOf("Note\\a_CONFLICT_20240305140709123.note"));
         }},
        {"modified in the cloud while the local version goes up: the upload overwrites nothing, a conflict copy",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "local");
             // The cloud edit falls between the task's view of the cloud and the upload itself, so
             // a decision made only at the task's start would overwrite "cloud".
             const ChangeDuringUpload during(w, [](SyncWorld& c) { c.cloud().modify("Note\\a.note", "cloud"); });
             EXPECT_EQ(w.runLocal("Note\\a.note"), std::vector<S>({S::auto_running, S::auto_success}));
         },
         {{"Note\\a.note", "local"}, {"Note\\a" + stamp + ".note", "cloud"}},
         [](SyncWorld& w) { EXPECT_EQ(w.recordOf("Note\\a.note")->lastMd5, md5Of("local")); }},
        {"a cloud file made at a new file's name while it goes up: the local one takes a conflict name",
         [](SyncWorld& w) {
             // Never synced, so there is no earlier version to settle against. That turns the
             // outcome round from the rows above: the cloud's file keeps the name and the local
             // one takes the suffix.
             w.local().write("Note\\n.note", "local");
             QString made;
             // The id is known only once the held request has run the change, so it is passed out
             // through `made` for the second task.
             const ChangeDuringUpload during(w, [&made](SyncWorld& c) { made = c.cloud().write("Note\\n.note", "cloud"); });
             EXPECT_EQ(w.runLocal("Note\\n.note"), std::vector<S>({S::auto_running, S::auto_success}));
             // The first task only moves the local file out of the way and sends it up; this one
             // brings the cloud's file down to the name that is now free.
             w.runCloud(made);
         },
         {{"Note\\n.note", "cloud"}, {"Note\\n" + stamp + ".note", "local"}}},
        {"both modified with equal bytes: no transfer, the record takes the hash",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "same");
             w.cloud().modify("Note\\a.note", "same");
             // Counted after the seeding and both edits, so only the requests of the run below are
             // looked at.
             const std::size_t before = w.fakeCloud().requests().size();
             w.runLocal("Note\\a.note");
             EXPECT_FALSE(transferred(w, before));
         },
         {{"Note\\a.note", "same"}},
         [](SyncWorld& w) {
             const SyncRecord record = *w.recordOf("Note\\a.note");
             EXPECT_EQ(record.lastMd5, md5Of("same"));
             // "same" is four bytes long. The size must be recorded along with the hash although
             // nothing was transferred.
             EXPECT_EQ(record.lastSize, 4);
         }},
        {"a mark changed on both sides takes its document's cloud version along",
         [](SyncWorld& w) {
             w.seedSynced({{"Document\\r.pdf", "pdf"}, {"Document\\r.pdf.mark", "mark"}});
             // Only the mark changes, yet the tree expects four files: a conflict copy of the mark
             // alone would have no document to belong to. The suffix goes before ".pdf", so the
             // copied pair still matches as "r_CONFLICT_….pdf" and "r_CONFLICT_….pdf.mark".
             w.local().modify("Document\\r.pdf.mark", "local mark");
             w.cloud().modify("Document\\r.pdf.mark", "cloud mark");
             w.runLocal("Document\\r.pdf.mark");
         },
         {{"Document\\r.pdf", "pdf"},
          {"Document\\r.pdf.mark", "local mark"},
          {"Document\\r" + stamp + ".pdf", "pdf"},
          {"Document\\r" + stamp + ".pdf.mark", "cloud mark"}}},
        {"both moved to different names: the local name wins, the server id kept",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "a"}});
             w.local().move("Note\\a.note", "Note\\b.note");
             w.cloud().move("Note\\a.note", "Note\\c.note");
             w.runLocal("Note\\b.note");
             // An equal id shows that the cloud's entry was renamed from c to b; deleting it and
             // uploading again would give the right tree with a new id.
             EXPECT_EQ(w.cloud().idOf("Note\\b.note"), ids.at("Note\\a.note"));
         },
         {{"Note\\b.note", "a"}}},
        {"a local move onto a name another cloud item holds takes a conflict name on both sides",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "a"}});
             // Written in the cloud only, so the local side doesn't know that the name is taken
             // when it moves its own file there.
             const QString other = w.cloud().write("Note\\b.note", "other");
             w.local().move("Note\\a.note", "Note\\b.note");
             w.runLocal("Note\\b.note");
             // Runs after the local move was settled: by then "a" has left the name for its
             // conflict name, and "other" can come down to it.
             w.runCloud(other);
         },
         {{"Note\\b.note", "other"}, {"Note\\b" + stamp + ".note", "a"}}},
        {"a document moved in the cloud takes its mark along on both sides",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Document\\r.pdf", "pdf"}, {"Document\\r.pdf.mark", "mark"}});
             w.cloud().move("Document\\r.pdf", "Document\\s.pdf");
             // The filter is one instance for the whole process. An entry left by an earlier row
             // could answer the consumeFilter call below in place of this run's own.
             FileWatchEventFilter::instance().clear();
             w.runCloud(ids.at("Document\\r.pdf"));
             EXPECT_EQ(w.cloud().idOf("Document\\s.pdf.mark"), ids.at("Document\\r.pdf.mark"));
             // The local mark moved through the file operations, so the watcher drops its event.
             EXPECT_TRUE(FileWatchEventFilter::instance().consumeFilter("Document\\s.pdf.mark", FileWatchEventType::move));
             // The mark's record moves with it and keeps its id, though the task was started for
             // the document alone.
             EXPECT_EQ(w.recordOf("Document\\s.pdf.mark")->serverId, ids.at("Document\\r.pdf.mark"));
         },
         {{"Document\\s.pdf", "pdf"}, {"Document\\s.pdf.mark", "mark"}}},
        {"a mark companion already on disk at the new name is kept byte-identical",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Document\\r.pdf", "pdf"}, {"Document\\r.pdf.mark", "mark"}});
             w.cloud().move("Document\\r.pdf", "Document\\s.pdf");
             // This file has no synced state and stands where the document's mark would go, so
             // moving the mark along would destroy it.
             w.local().write("Document\\s.pdf.mark", "mine");
             w.runCloud(ids.at("Document\\r.pdf"));
             EXPECT_EQ(w.local().read("Document\\s.pdf.mark"), "mine");
             // The old mark stays where it was, since its new name is taken. The sides differ on
             // purpose here, so the row leaves its tree empty and reads the disk itself.
             EXPECT_EQ(w.local().read("Document\\r.pdf.mark"), "mark");
         },
         {}},
        {"a local copy of a synced file becomes a cloud copy with its own id",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "a"}});
             w.local().write("Note\\b.note", "a");
             {
                 // The copy carries the source's sync state, as a copy made by a file manager
                 // that keeps it would: two records, one id.
                 const SyncRecord source = *w.recordOf("Note\\a.note");
                 // Dereferenced without a check, so the write above must already have left a
                 // record for the new file.
                 SyncRecord copy = *w.recordOf("Note\\b.note");
                 copy.serverId = source.serverId;
                 // With lastPath equal to path the copy doesn't look like a moved file; the shared
                 // id is then the only thing that gives it away.
                 copy.lastPath = copy.path;
                 copy.lastMd5 = source.lastMd5;
                 // The content "a" is one byte. Size, hash and the file's real time all agree with
                 // the disk, so the copy isn't taken for a modified file either.
                 copy.lastSize = 1;
                 copy.lastModified = QFileInfo(w.local().diskPath("Note\\b.note")).lastModified();
                 iw::test::runTask(FileSyncInfoDao::current().updateEntity(copy));
             }
             w.runLocal("Note\\b.note");
             // Three checks together: the copy got another id, its record holds that id, and the
             // source kept its own.
             EXPECT_NE(w.cloud().idOf("Note\\b.note"), ids.at("Note\\a.note"));
             EXPECT_EQ(w.recordOf("Note\\b.note")->serverId, w.cloud().idOf("Note\\b.note"));
             EXPECT_EQ(w.recordOf("Note\\a.note")->serverId, ids.at("Note\\a.note"));
         },
         {{"Note\\a.note", "a"}, {"Note\\b.note", "a"}}},
        {"a folder renamed locally and moved in the cloud: its content's records follow, so a later cloud move of a file in it is taken",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\A\\b.note", "b"}});
             w.local().move("Note\\A", "Note\\B");
             // Only the folder gets a task. The file's record has to be rewritten as part of it,
             // which the next line checks.
             w.runLocal("Note\\B");
             // Were lastPath still "Note\\A\\b.note", the file would look moved locally as well,
             // and by the rule that the local name wins the cloud move below would be undone.
             EXPECT_EQ(w.recordOf("Note\\B\\b.note")->lastPath, QStringLiteral("Note\\B\\b.note"));
             w.cloud().move("Note\\B\\b.note", "Note\\b.note");
             // The map is keyed by the paths used for seeding, so the file is still looked up
             // under "Note\\A" after both moves.
             w.runCloud(ids.at("Note\\A\\b.note"));
         },
         {{"Note\\B", folder}, {"Note\\b.note", "b"}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own world, so ids, records and recorded requests of one row can't
        // reach the next.
        freshWorld();
        row.act(*world);
        if (!row.tree.isEmpty()) expectBothSides(row.tree);
        row.check(*world);
    }
}

// A full sync's listing read the entry before the cloud got other bytes: the local edit's upload
// must not write over them, nor the conflict settle loop on the listing's old entry.
TEST_F(MovesAndConflictsTest, ALocalEditUploadedAfterTheCloudChangedKeepsTheCloudVersionAsAConflictCopy) {
    const auto ids = world->seedSynced({{"Note\\a.note", "old"}});
    TaskContext context = world->newContext();
    // Fetched before either edit; done after them, the entry would already show "cloud" and the
    // task would have nothing stale to work from.
    const std::optional<CloudResult> listed = iw::test::runTask(context.cloudMgr->getFileById(ids.at("Note\\a.note")));
    ASSERT_TRUE(listed);
    context.listing->put(ids.at("Note\\a.note"), *listed);
    world->local().modify("Note\\a.note", "local");
    world->cloud().modify("Note\\a.note", "cloud");
    // The task is built by hand from this context, because the stale entry reaches it only through
    // the context's listing.
    world->runQueued(FileSyncDataExt::createTask(*world->recordOf("Note\\a.note"), context));
    expectBothSides({{"Note\\a.note", "local"}, {"Note\\a_CONFLICT_20240305140709123.note", "cloud"}});
    EXPECT_EQ(world->recordOf("Note\\a.note")->lastMd5, md5Of("local"));
}

// The upload's look at its target just before the finish is answered from before a cloud edit,
// and the answer arrives after the push that announced the edit: the finish must not write over
// the cloud's version.
TEST_F(MovesAndConflictsTest, AnEditPushedDuringTheUploadsLastCheckIsKeptAsAConflictCopy) {
    // The owner's callbacks do nothing, so the push below starts no task of its own. What the
    // upload learns of it must come from what the push manager does itself.
    class NoOwner : public AutoSyncOwner {
        void startFullSync() override {}
        void onFromLocal(const SyncRecord&) override {}
        void onFromCloud(const QString&) override {}
        void onFromCloudCopy(const QString&, const QString&, const QString&) override {}
    } owner;
    iw::test::FakePushSocketClient client;
    Broadcast<SyncRecord> localChanges;
    AutoSyncManager pushes(owner, localChanges, client);

    const QString id = world->seedSynced({{"Note\\a.note", "old"}}).at("Note\\a.note");
    world->local().modify("Note\\a.note", "local");
    // Declared outside the callback that fills it, so the second hold lasts beyond that callback
    // and through the rest of the run.
    std::optional<ChangeWhileHeld> check;
    // Past the application, the only look-up by path is the check of the target.
    const ChangeWhileHeld applying(*world, "POST", "file/3/files/upload/apply", [&](SyncWorld& w) {
        // Armed only once the application is reached, so earlier look-ups by path pass without
        // being held.
        check.emplace(
            w, "POST", "file/3/files/query/by/path_v3",
            [&](SyncWorld& c) {
                // The order is the point: the edit, then its push, and only then the held answer,
                // which still describes the file before the edit.
                c.cloud().modify("Note\\a.note", "cloud");
                const nlohmann::ordered_json modified = {
                    {"messageType", "MODIFYFILE"}, {"id", id.toLongLong()}, {"originalPath", "/NOTE/Note"}, {"originalName", "a.note"}};
                // Handed straight to the message handler as an array of one, so the push is
                // handled before the callback returns.
                pushes._handleServerMessage(nlohmann::ordered_json::array({modified}));
            },
            ChangeWhileHeld::Kind::holdAfter);
    });
    EXPECT_EQ(world->runLocal("Note\\a.note"), ranWell);
    expectBothSides({{"Note\\a.note", "local"}, {"Note\\a_CONFLICT_20240305140709123.note", "cloud"}});
}

}  // namespace
}  // namespace iw::file_sync::test
