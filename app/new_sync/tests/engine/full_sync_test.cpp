// Full syncs in the sync world: both sides changed in every way a user or another device would,
// then one run. Each row ends with both sides holding the row's tree, and a second run finds
// nothing to do.

#include "engine_fixture.h"

namespace iw::file_sync::test {
namespace {

using FullSyncTest = EngineTest;

const std::vector<S> ranFull{S::manual_running, S::manual_success};

// The operations a run reported, other than scanning and fetching.
QStringList workDone(SyncWorld& w, std::size_t from) {
    QStringList done;
    const auto& completed = w.listener()->completed;
    for (std::size_t i = from; i < completed.size(); ++i) {
        const OperationType type = completed[i].operationType();
        if (type == OperationType::scanFile || type == OperationType::scanList || type == OperationType::fetchList) continue;
        done << completed[i].toString();
    }
    return done;
}

TEST_F(FullSyncTest, Scenarios) {
    const QString stamp = QStringLiteral("_CONFLICT_20240305140709123");
    struct Row {
        const char* name;
        std::function<void(SyncWorld&)> act;
        TreeSnapshot tree;
        std::function<void(SyncWorld&)> check = [](SyncWorld&) {};
    } rows[] = {
        {"a rename and a move to another folder on each side keep the server ids",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "a"}, {"Note\\b.note", "b"}, {"Note\\F\\c.note", "c"}, {"Note\\d.note", "d"}});
             w.local().move("Note\\a.note", "Note\\a2.note");
             w.local().move("Note\\b.note", "Note\\F\\b.note");
             w.cloud().move("Note\\F\\c.note", "Note\\c.note");
             w.cloud().move("Note\\d.note", "Note\\d2.note");
             EXPECT_EQ(w.fullSync(), ranFull);
             EXPECT_EQ(w.cloud().idOf("Note\\a2.note"), ids.at("Note\\a.note"));
             EXPECT_EQ(w.cloud().idOf("Note\\F\\b.note"), ids.at("Note\\b.note"));
         },
         {{"Note\\a2.note", "a"}, {"Note\\F", folder}, {"Note\\F\\b.note", "b"}, {"Note\\c.note", "c"}, {"Note\\d2.note", "d"}}},
        {"a case-only rename on each side renames the same entry",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "a"}, {"Note\\b.note", "b"}});
             w.local().move("Note\\a.note", "Note\\A.note");
             w.cloud().move("Note\\b.note", "Note\\B.note");
             EXPECT_EQ(w.fullSync(), ranFull);
             EXPECT_EQ(w.cloud().idOf("Note\\A.note"), ids.at("Note\\a.note"));
             EXPECT_EQ(w.recordOf("Note\\B.note")->serverId, ids.at("Note\\b.note"));
         },
         {{"Note\\A.note", "a"}, {"Note\\B.note", "b"}}},
        {"both modified with other bytes keep both versions",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "old"}});
             w.local().modify("Note\\a.note", "local");
             w.cloud().modify("Note\\a.note", "cloud");
             EXPECT_EQ(w.fullSync(), ranFull);
         },
         {{"Note\\a.note", "local"}, {"Note\\a" + stamp + ".note", "cloud"}}},
        {"a folder with three children moved on each side",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\F\\1.note", "1"}, {"Note\\F\\2.note", "2"}, {"Note\\F\\3.note", "3"},
                                            {"Document\\G\\1.pdf", "p"}});
             w.local().move("Note\\F", "Note\\F2");
             w.cloud().move("Document\\G", "Document\\G2");
             EXPECT_EQ(w.fullSync(), ranFull);
             EXPECT_EQ(w.cloud().idOf("Note\\F2\\1.note"), ids.at("Note\\F\\1.note"));
         },
         {{"Note\\F2", folder}, {"Note\\F2\\1.note", "1"}, {"Note\\F2\\2.note", "2"}, {"Note\\F2\\3.note", "3"},
          {"Document\\G2", folder}, {"Document\\G2\\1.pdf", "p"}}},
        {"delete against modify both ways keeps the modified version; both deleted is gone",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "a"}, {"Note\\b.note", "b"}, {"Note\\c.note", "c"}});
             w.local().remove("Note\\a.note");
             w.cloud().modify("Note\\a.note", "cloud a");
             w.cloud().remove("Note\\b.note");
             w.local().modify("Note\\b.note", "local b");
             w.local().remove("Note\\c.note");
             w.cloud().remove("Note\\c.note");
             EXPECT_EQ(w.fullSync(), ranFull);
         },
         {{"Note\\a.note", "cloud a"}, {"Note\\b.note", "local b"}}},
        {"two files swapped locally: the recovery carries both contents to the swapped names",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "A"}, {"Note\\b.note", "B"}});
             w.local().move("Note\\a.note", "Note\\t.note");
             w.local().move("Note\\b.note", "Note\\a.note");
             w.local().move("Note\\t.note", "Note\\b.note");
             EXPECT_EQ(w.fullSync(), ranFull);
         },
         {{"Note\\a.note", "B"}, {"Note\\b.note", "A"}}},
        {"empty folder and a filled drive: everything comes down",
         [](SyncWorld& w) {
             w.cloud().write("Note\\F\\G\\x.note", "x");
             w.cloud().write("Document\\y.pdf", "y");
             EXPECT_EQ(w.fullSync(), ranFull);
         },
         {{"Note\\F", folder}, {"Note\\F\\G", folder}, {"Note\\F\\G\\x.note", "x"}, {"Document\\y.pdf", "y"}}},
        {"a local tree and an empty drive: everything goes up",
         [](SyncWorld& w) {
             w.local().write("Note\\F\\x.note", "x");
             w.local().write("EXPORT\\e.txt", "e");
             EXPECT_EQ(w.fullSync(), ranFull);
         },
         {{"Note\\F", folder}, {"Note\\F\\x.note", "x"}, {"EXPORT\\e.txt", "e"}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (world) {
            EXPECT_TRUE(world->errors().isEmpty()) << world->errors().join(QLatin1Char('\n')).toStdString();
        }
        world.reset();
        world = std::make_unique<SyncWorld>();
        row.act(*world);
        expectBothSides(row.tree);
        row.check(*world);
        const std::size_t before = world->listener()->completed.size();
        EXPECT_EQ(world->fullSync(), ranFull);
        EXPECT_EQ(workDone(*world, before), QStringList()) << "a second run finds nothing to do";
        expectBothSides(row.tree);
    }
}

}  // namespace
}  // namespace iw::file_sync::test
