// Single files carried across by the tasks the engine queues, in the sync world: uploads,
// downloads through the sibling temporary name, changes against deletions, a file on both sides
// without a record, a new folder with its files, a mark after its document, and the names that
// never travel. Each row ends with both sides holding the row's tree.

#include "engine_fixture.h"

#include "new_sync/file_manager/file_manager.h"
#include "new_sync/monitor/file_watch_event_filter.h"

#include <QDir>

namespace iw::file_sync::test {
namespace {

using SingleFileTest = EngineTest;

// Keeps the order in which the operations completed, which is what the order rows compare. Folder
// creations count as uploads; downloads, moves and deletions are left out.
QStringList uploadedNames(SyncWorld& w) {
    QStringList names;
    for (const auto& report : w.listener()->completed) {
        if (report.operationType() == OperationType::upload || report.operationType() == OperationType::createFolder) names << report.path();
    }
    return names;
}

TEST_F(SingleFileTest, Scenarios) {
    // Built once outside the table because the row with two unrelated files at one path uses it in
    // its expected tree.
    const QString conflict = QStringLiteral("Note\\a_CONFLICT_20240305140709123.note");
    struct Row {
        const char* name;
        std::function<void(SyncWorld&)> act;
        TreeSnapshot tree;
        std::function<void(SyncWorld&)> check = [](SyncWorld&) {};
    } rows[] = {
        {"local new file is uploaded",
         [](SyncWorld& w) {
             w.local().write("Note\\a.note", "new");
             EXPECT_EQ(w.runLocal("Note\\a.note"), std::vector<S>({S::auto_running, S::auto_success}));
         },
         {{"Note\\a.note", "new"}},
         [](SyncWorld& w) {
             const SyncRecord record = *w.recordOf("Note\\a.note");
             // The record must hold the id the cloud gave the new entry; without it the next run
             // couldn't tell the two belong together.
             EXPECT_EQ(record.serverId, w.cloud().idOf("Note\\a.note"));
             EXPECT_EQ(record.lastMd5, md5Of("new"));
         }},
        {"local modify replaces the cloud content",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "newer");
             w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "newer"}},
         [](SyncWorld& w) {
             // Counts in the cloud's own model by plain file name, in any folder. One "a.note" was
             // seeded, so a second entry left beside the replaced one would make it 2.
             const int named = w.fakeCloud().withModel([](iw::test::fake_cloud::CloudModel& model) {
                 return static_cast<int>(std::count_if(model.entries.begin(), model.entries.end(),
                                                       [](const auto& entry) { return entry.fileName == "a.note"; }));
             });
             EXPECT_EQ(named, 1) << "the upload replaces the entry";
             EXPECT_EQ(w.recordOf("Note\\a.note")->serverId, w.cloud().idOf("Note\\a.note"));
         }},
        {"cloud new file comes down through the sibling temporary name",
         [](SyncWorld& w) {
             // The filter is shared by the whole process; emptied here, the size check further
             // down speaks of this run alone.
             FileWatchEventFilter::instance().clear();
             // The filter's additions and removals are read from what it prints. An entry that was
             // added and taken back leaves nothing in the filter itself, so only the text shows
             // that it was ever there.
             testing::internal::CaptureStdout();
             w.runCloud(w.cloud().write("Note\\b.note", "bbb"));
             const std::string filter = testing::internal::GetCapturedStdout();
             // The engine announced the move onto the target (the ignored sibling name needs none)
             // and took it back after the rename, which the watcher passes over.
             const auto announced = filter.find("FileWatchEventFilter add: FileWatchEventType.move Note\\b.note");
             // Stops the row if the move was never announced, since the position found is where
             // the search for the removal starts: a removal printed before it must not count.
             ASSERT_NE(announced, std::string::npos) << filter;
             EXPECT_NE(filter.find("FileWatchEventFilter remove: FileWatchEventType.move Note\\b.note", announced), std::string::npos)
                 << filter;
             EXPECT_EQ(FileWatchEventFilter::instance().size(), 0u);
             // The temporary name is ".tmp_" plus the file's own name, in the same folder. After
             // the rename nothing may be left under it.
             EXPECT_FALSE(w.local().exists("Note\\.tmp_b.note"));
         },
         {{"Note\\b.note", "bbb"}},
         [](SyncWorld& w) { EXPECT_EQ(w.recordOf("Note\\b.note")->lastMd5, md5Of("bbb")); }},
        {"cloud modify replaces the local file",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\b.note", "old"}});
             w.cloud().modify("Note\\b.note", "newer");
             w.runCloud(ids.at("Note\\b.note"));
         },
         {{"Note\\b.note", "newer"}}},
        {"local delete against cloud modify brings the cloud version back",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "old"}});
             w.local().remove("Note\\a.note");
             w.cloud().modify("Note\\a.note", "cloud");
             // Started from the cloud's side. The deletion loses because the cloud's version is
             // newer than the one the deleted file was synced with.
             w.runCloud(ids.at("Note\\a.note"));
         },
         {{"Note\\a.note", "cloud"}}},
        {"local modify against cloud delete uploads again under a new id",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "local");
             w.cloud().remove("Note\\a.note");
             w.runLocal("Note\\a.note");
             // The old entry is gone, so the local edit can't replace it; a fresh upload brings a
             // different id.
             EXPECT_NE(w.cloud().idOf("Note\\a.note"), ids.at("Note\\a.note"));
         },
         {{"Note\\a.note", "local"}}},
        {"unsynced local file and another cloud file at one path keep both",
         [](SyncWorld& w) {
             w.local().write("Note\\a.note", "local");
             // Nothing was seeded, so no record links the two files. This run meets the local file
             // at its target, and the tree expects the cloud's version to be the one that takes
             // the suffix.
             w.runCloud(w.cloud().write("Note\\a.note", "cloud"));
             w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "local"}, {conflict, "cloud"}}},
        {"new local folder: the folder first, then its files in path order",
         [](SyncWorld& w) {
             // Written y before x, so the expected order can't come from the order of creation.
             // The folder has its own run first, because the files need a parent in the cloud.
             w.local().write("Note\\F\\y.note", "y");
             w.local().write("Note\\F\\x.note", "x");
             w.runLocal("Note\\F");
             w.runLocal("Note\\F\\x.note");
             w.runLocal("Note\\F\\y.note");
             EXPECT_EQ(uploadedNames(w), QStringList({"Note\\F", "Note\\F\\x.note", "Note\\F\\y.note"}));
         },
         {{"Note\\F", folder}, {"Note\\F\\x.note", "x"}, {"Note\\F\\y.note", "y"}}},
        {"a mark goes up after its document",
         [](SyncWorld& w) {
             w.local().write("Document\\b.pdf", "pdf");
             w.local().write("Document\\b.pdf.mark", "mark");
             // Only the mark is asked for. The document has no cloud entry yet, so this one run
             // must send it up first and the mark second.
             w.runLocal("Document\\b.pdf.mark");
             EXPECT_EQ(uploadedNames(w), QStringList({"Document\\b.pdf", "Document\\b.pdf.mark"}));
         },
         {{"Document\\b.pdf", "pdf"}, {"Document\\b.pdf.mark", "mark"}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        freshWorld();
        row.act(*world);
        // Compared for every row, with no exception for an empty tree as in the moves table, so
        // each row has to state its tree.
        expectBothSides(row.tree);
        row.check(*world);
    }
}

}  // namespace
}  // namespace iw::file_sync::test
