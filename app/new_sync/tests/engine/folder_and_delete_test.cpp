// Single items that need no content transfer, run as the engine queues them: folders created on
// either side, deletions carried across, both sides moved alike, a stale size with the same
// content; the guards that keep a folder whose other side changed below it; names the cloud
// gives that have no safe local form.

#include "engine_fixture.h"

#include "new_sync/utils/ignore_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace iw::file_sync::test {
namespace {

using FolderAndDeleteTest = EngineTest;

QStringList trashed() {
    QStringList names;
    const QString trash = QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files");
    for (const QString& name : QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) names << name;
    return names;
}

TEST_F(FolderAndDeleteTest, SingleItems) {
    struct Row {
        const char* name;
        std::function<std::vector<S>(SyncWorld&)> act;
        TreeSnapshot tree;
        std::function<void(SyncWorld&)> check = [](SyncWorld&) {};
    } rows[] = {
        {"local new folder is created in the cloud",
         [](SyncWorld& w) {
             w.local().mkdir("Note\\F");
             return w.runLocal("Note\\F");
         },
         {{"Note\\F", folder}},
         [](SyncWorld& w) { EXPECT_EQ(w.recordOf("Note\\F")->serverId, w.cloud().idOf("Note\\F")); }},
        {"cloud new folder is created locally",
         [](SyncWorld& w) { return w.runCloud(w.cloud().mkdir("Document\\G")); },
         {{"Document\\G", folder}},
         [](SyncWorld& w) {
             EXPECT_EQ(w.recordOf("Document\\G")->serverId, w.cloud().idOf("Document\\G"));
             EXPECT_TRUE(w.listener()->reportsOf(OperationType::createFolder).size() == 1);
         }},
        {"local delete goes to the cloud's recycle bin and the record goes",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "aaa"}, {"Note\\b.note", "bbb"}});
             w.local().remove("Note\\a.note");
             return w.runLocal("Note\\a.note");
         },
         {{"Note\\b.note", "bbb"}},
         [](SyncWorld& w) {
             EXPECT_EQ(w.cloud().recycled(), QStringList({"a.note"}));
             EXPECT_FALSE(w.recordOf("Note\\a.note"));
         }},
        {"cloud delete goes to the local trash and the record goes",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\a.note", "aaa"}, {"Note\\b.note", "bbb"}});
             w.cloud().remove("Note\\b.note");
             return w.runCloud(ids.at("Note\\b.note"));
         },
         {{"Note\\a.note", "aaa"}},
         [](SyncWorld& w) {
             EXPECT_TRUE(trashed().contains("b.note"));
             EXPECT_FALSE(w.recordOf("Note\\b.note"));
         }},
        {"both sides moved to the same path",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "aaa"}});
             w.local().move("Note\\a.note", "Note\\b.note");
             w.cloud().move("Note\\a.note", "Note\\b.note");
             return w.runLocal("Note\\b.note");
         },
         {{"Note\\b.note", "aaa"}},
         [](SyncWorld& w) {
             EXPECT_EQ(w.listener()->synced, QStringList({"Note\\b.note"}));
             EXPECT_EQ(w.recordOf("Note\\b.note")->lastPath, QStringLiteral("Note\\b.note"));
         }},
        {"another size with the same content is written and needs nothing",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\a.note", "aaa"}});
             SyncRecord stale = *w.recordOf("Note\\a.note");
             stale.lastSize = 999;
             iw::test::runTask(FileSyncInfoDao::current().updateEntity(stale));
             return w.runLocal("Note\\a.note");
         },
         {{"Note\\a.note", "aaa"}},
         [](SyncWorld& w) {
             EXPECT_EQ(w.recordOf("Note\\a.note")->lastSize, 3);
             EXPECT_EQ(w.recordOf("Note\\a.note")->lastMd5, QStringLiteral("47bce5c74f589f4867dbd57e9ca9f808"));
             EXPECT_EQ(w.listener()->synced, QStringList({"Note\\a.note"}));
         }},
        {"an unsynced local file and a cloud file of the same bytes: adopted without a transfer",
         [](SyncWorld& w) {
             w.local().write("Note\\a.note", "same");
             return w.runCloud(w.cloud().write("Note\\a.note", "same"));
         },
         {{"Note\\a.note", "same"}},
         [this](SyncWorld& w) {
             EXPECT_EQ(w.recordOf("Note\\a.note")->serverId, w.cloud().idOf("Note\\a.note"));
             EXPECT_TRUE(mutatingRequests().isEmpty());
             EXPECT_TRUE(w.listener()->reportsOf(OperationType::download).empty());
         }},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();  // one world at a time: the old one's end unregisters what it registered
        world = std::make_unique<SyncWorld>();
        EXPECT_EQ(row.act(*world), ranWell);
        expectBothSides(row.tree);
        row.check(*world);
        EXPECT_TRUE(world->listener()->skipped.empty());
    }
}

TEST_F(FolderAndDeleteTest, AFolderStaysWhenItsOtherSideChangedBelowIt) {
    struct Row {
        const char* name;
        std::function<std::vector<S>(SyncWorld&)> act;
        TreeSnapshot local;
        TreeSnapshot cloud;
    } rows[] = {
        {"cloud deleted the folder, a child was created locally",
         [](SyncWorld& w) {
             const auto ids = w.seedSynced({{"Note\\F\\a.txt", "aaa"}});
             w.local().write("Note\\F\\b.txt", "bbb");
             const QString folderId = w.cloud().idOf("Note\\F");
             w.cloud().remove("Note\\F");
             return w.runCloud(folderId);
         },
         {{"Note\\F", folder}, {"Note\\F\\a.txt", "aaa"}, {"Note\\F\\b.txt", "bbb"}},
         {}},
        {"cloud deleted the folder, a child on disk has no record",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\F\\a.txt", "aaa"}});
             QFile unrecorded(w.local().diskPath("Note\\F\\x.txt"));
             EXPECT_TRUE(unrecorded.open(QIODevice::WriteOnly));
             unrecorded.write("xxx");
             unrecorded.close();
             const QString folderId = w.cloud().idOf("Note\\F");
             w.cloud().remove("Note\\F");
             return w.runCloud(folderId);
         },
         {{"Note\\F", folder}, {"Note\\F\\a.txt", "aaa"}, {"Note\\F\\x.txt", "xxx"}},
         {}},
        {"local deleted the folder, the cloud gained a child",
         [](SyncWorld& w) {
             w.seedSynced({{"Note\\F\\a.txt", "aaa"}});
             w.cloud().write("Note\\F\\new.txt", "nnn");
             w.local().remove("Note\\F");
             return w.runLocal("Note\\F");
         },
         {},
         {{"Note\\F", folder}, {"Note\\F\\a.txt", "aaa"}, {"Note\\F\\new.txt", "nnn"}}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();  // one world at a time: the old one's end unregisters what it registered
        world = std::make_unique<SyncWorld>();
        EXPECT_EQ(row.act(*world), ranWell);
        EXPECT_EQ(world->local().snapshot(), row.local);
        EXPECT_EQ(world->cloud().snapshot(), row.cloud);
        const std::optional<SyncRecord> kept = world->recordOf("Note\\F");
        ASSERT_TRUE(kept);
        EXPECT_FALSE(hasSyncRecord(*kept));
        EXPECT_EQ(kept->path, QStringLiteral("Note\\F"));
        EXPECT_TRUE(world->cloud().recycled().isEmpty() || row.cloud.isEmpty());
    }
}

TEST_F(FolderAndDeleteTest, CloudNamesWithoutASafeLocalFormAreSkipped) {
    // The folders around the sync root (the stores' files beside it come and go).
    const auto listing = [this](const QString& folderPath) {
        QStringList found;
        QDirIterator it(folderPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.startsWith(world->root() + QLatin1Char('/'))) found << path;
        }
        found.sort();
        return found;
    };
    const QString parent = world->home();
    const QStringList before = listing(parent);
    const std::string names[] = {"..", "a\\b", "c:d", std::string("e\x01")};
    QStringList ids;
    world->fakeCloud().withModel([&](iw::test::fake_cloud::CloudModel& model) {
        const std::string note = model.entryAt("/NOTE/Note")->id;
        for (const std::string& name : names) ids << QString::fromStdString(model.addEntry(note, name, true).id);
    });
    ids << world->cloud().mkdir("Note\\ok");
    for (const QString& id : ids) EXPECT_EQ(world->runCloud(id), ranWell) << id.toStdString();
    std::vector<ErrorCode> codes;
    for (const auto& skip : world->listener()->skipped) codes.push_back(skip.code);
    EXPECT_EQ(codes, std::vector<ErrorCode>({ErrorCode::PATH_ILLEGAL, ErrorCode::PATH_ILLEGAL, ErrorCode::ILLEGAL_CHARACTERS,
                                             ErrorCode::PATH_ILLEGAL}));
    EXPECT_EQ(listing(parent), before);
    EXPECT_EQ(world->local().snapshot(), TreeSnapshot({{"Note\\ok", folder}}));
    EXPECT_TRUE(world->local().exists("Note\\ok"));
}

TEST_F(FolderAndDeleteTest, ACloudNameOf255BytesIsSkippedAndNothingWritten) {
    const QString name = QString(85, QChar(0x4E2D));  // 85 letters of three UTF-8 bytes
    ASSERT_EQ(name.toUtf8().size(), 255);
    const QString id = world->cloud().mkdir(QStringLiteral("Note\\") + name);
    EXPECT_EQ(world->runCloud(id), ranWell);
    ASSERT_EQ(world->listener()->skipped.size(), 1u);
    EXPECT_EQ(world->listener()->skipped[0].code, ErrorCode::NAME_TOO_LONG);
    EXPECT_TRUE(world->local().snapshot().isEmpty());
    EXPECT_TRUE(world->records().empty());
}

}  // namespace
}  // namespace iw::file_sync::test
