// What the soak of the full sync found, each in the smallest world that shows it.

#include "engine_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace iw::file_sync::test {
namespace {

using SoakFindingsTest = EngineTest;

// A file deleted while the sync was closed (so only the scan finds it) whose cloud entry changed
// meanwhile comes back from the cloud. Its record must be live again at its path with the entry's
// id and MD5: left in the deleted state, the next run took the restored file for a new one and
// uploaded it again under a new id.
TEST_F(SoakFindingsTest, AFileDeletedWhileClosedAndChangedInTheCloudComesBackWithItsRecord) {
    struct Row {
        const char* name;
        const char* cloudTarget;  // where the cloud's version ends
        std::function<void(SyncWorld&)> cloudChange;
    } rows[] = {
        {"modified in the cloud", "Note\\a.note", [](SyncWorld& w) { w.cloud().modify("Note\\a.note", "cloud a"); }},
        {"its folder moved in the cloud", "Note\\H\\a.note",
         [](SyncWorld& w) {
             w.cloud().move("Note\\G", "Note\\H");
             w.cloud().modify("Note\\H\\a.note", "cloud a");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();
        world = std::make_unique<SyncWorld>();
        const QString seeded = QString::fromLatin1(row.cloudTarget).contains(QLatin1Char('H')) ? QStringLiteral("Note\\G\\a.note")
                                                                                                   : QStringLiteral("Note\\a.note");
        // Another file keeps the roots from looking unmounted to the sync-folder guard.
        const QString id = world->seedSynced({{seeded, "a"}, {QStringLiteral("EXPORT\\keep.txt"), "k"}}).at(seeded);
        ASSERT_TRUE(QFile::remove(world->local().diskPath(seeded)));
        row.cloudChange(*world);
        EXPECT_EQ(world->fullSync(), ranFull);
        const QString target = QString::fromLatin1(row.cloudTarget);
        EXPECT_EQ(world->local().read(target), "cloud a");
        const std::optional<SyncRecord> record = world->recordOf(target);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->path, target);
        EXPECT_EQ(record->serverId, id);
        EXPECT_EQ(record->lastMd5, QString::fromLatin1(QCryptographicHash::hash("cloud a", QCryptographicHash::Md5).toHex()));

        EXPECT_EQ(world->fullSync(), ranFull);
        EXPECT_EQ(world->cloud().idOf(target), id) << "the next run uploads nothing";
        EXPECT_TRUE(world->cloud().recycled().isEmpty());
    }
}

// Each side moved one folder into the other, the cloud's move made while the run worked from a
// listing older than it. Taken by that listing for still in place, the folder the local move goes
// into was made again in the cloud under a new id, and the moved folder travelled inside: every
// later run asked the disk to move a folder below itself. The cloud is asked where the folder
// went, and the local nesting wins, as when both moves are in the listing.
TEST_F(SoakFindingsTest, FoldersMovedIntoEachOtherBehindTheListingSettleOnTheLocalNesting) {
    world->seedSynced({{QStringLiteral("Document\\A\\a.txt"), "a"}, {QStringLiteral("Document\\B\\b.txt"), "b"}});
    const QString a = world->cloud().idOf(QStringLiteral("Document\\A"));
    const QString b = world->cloud().idOf(QStringLiteral("Document\\B"));
    world->local().move(QStringLiteral("Document\\A"), QStringLiteral("Document\\B\\A"));
    {
        const ChangeWhileHeld behindTheListing(*world, "POST", "file/3/files/query/by/path_v3", [](SyncWorld& w) {
            w.cloud().move(QStringLiteral("Document\\B"), QStringLiteral("Document\\A\\B"));
        });
        EXPECT_EQ(world->fullSync(), ranFull);
    }
    const TreeSnapshot tree{{QStringLiteral("Document\\B"), folder},
                            {QStringLiteral("Document\\B\\b.txt"), "b"},
                            {QStringLiteral("Document\\B\\A"), folder},
                            {QStringLiteral("Document\\B\\A\\a.txt"), "a"}};
    expectBothSides(tree);
    EXPECT_EQ(world->cloud().idOf(QStringLiteral("Document\\B")), b);
    EXPECT_EQ(world->cloud().idOf(QStringLiteral("Document\\B\\A")), a);

    const QStringList changed = mutatingRequests();
    EXPECT_EQ(world->fullSync(), ranFull);
    EXPECT_EQ(mutatingRequests(), changed) << "the next run changes nothing";
    expectBothSides(tree);
}

}  // namespace
}  // namespace iw::file_sync::test
