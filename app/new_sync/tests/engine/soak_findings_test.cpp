// What the soak of the full sync found, each in the smallest world that shows it.

#include "engine_fixture.h"

#include <QCryptographicHash>
#include <QFile>

namespace iw::file_sync::test {
namespace {

using SoakFindingsTest = EngineTest;

const std::vector<S> ranFull{S::manual_running, S::manual_success};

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

}  // namespace
}  // namespace iw::file_sync::test
