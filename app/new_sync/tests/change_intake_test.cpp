// The local change intake on the real database: what each change does to the records and what
// it publishes.

#include "store_fixture.h"

#include "new_sync/monitor/file_change_manager.h"

#include "lib_base/sync_directory/sync_directory_globals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;

class ChangeIntakeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        subscription = FileChangeManager::instance().events().listen([this](const SyncRecord& record) { published.push_back(record); });
    }
    void TearDown() override {
        subscription.cancel();
        syncDirectoryMigrating = false;
        StoreTest::TearDown();
    }
    // Hands one change over and lets its publication arrive.
    void handle(const WatchEvent& event) {
        runTask(FileChangeManager::instance().addFileChangeEvent(event));
        QCoreApplication::sendPostedEvents();
    }

    BroadcastSubscription subscription;
    SyncRecords published;
};

TEST_F(ChangeIntakeTest, DroppedChangesLeaveTheRecordsAlone) {
    insert({.path = QStringLiteral("Note\\a.note"), .serverId = QStringLiteral("s1")});
    const SyncRecords before = all();
    syncDirectoryMigrating = true;
    for (const WatchEvent& event : {WatchEvent::create(QStringLiteral("Note\\b.note"), false), WatchEvent::modify(QStringLiteral("Note\\a.note"), true),
                                    WatchEvent::remove(QStringLiteral("Note\\a.note")),
                                    WatchEvent::move(QStringLiteral("Note\\a.note"), QStringLiteral("Note\\c.note"), false)})
        handle(event);
    syncDirectoryMigrating = false;
    // A rename to a lock name is dropped whole, though the old name is an ordinary file.
    handle(WatchEvent::move(QStringLiteral("Note\\a.note"), QStringLiteral("Note\\.~lock.a.note#"), false));
    handle(WatchEvent::create(QStringLiteral("Note\\.~lock.x#"), false));
    EXPECT_EQ(all(), before);
    EXPECT_TRUE(published.empty());
}

TEST_F(ChangeIntakeTest, CreatesAndModifiesGiveRecordsOfTheirKind) {
    handle(WatchEvent::create(QStringLiteral("Note\\Folder"), true));
    handle(WatchEvent::modify(QStringLiteral("Note\\new.pdf"), true));
    const std::optional<SyncRecord> folder = byPath(QStringLiteral("Note\\Folder"));
    const std::optional<SyncRecord> file = byPath(QStringLiteral("Note\\new.pdf"));
    ASSERT_TRUE(folder && file);
    EXPECT_FALSE(folder->isFile);
    EXPECT_EQ(folder->eventType, FileEventType::create);
    EXPECT_TRUE(file->isFile);
    EXPECT_EQ(file->eventType, FileEventType::modify);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].path, QStringLiteral("Note\\Folder"));
    EXPECT_EQ(published[1].path, QStringLiteral("Note\\new.pdf"));
}

TEST_F(ChangeIntakeTest, AMoveKeepsTheServerId) {
    insert({.path = QStringLiteral("Note\\a.note"), .serverId = QStringLiteral("s1")});
    handle(WatchEvent::move(QStringLiteral("Note\\a.note"), QStringLiteral("Note\\b.note"), false));
    EXPECT_FALSE(byPath(QStringLiteral("Note\\a.note")));
    const std::optional<SyncRecord> moved = byPath(QStringLiteral("Note\\b.note"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->serverId, QStringLiteral("s1"));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].path, QStringLiteral("Note\\b.note"));
}

// A move whose target holds other bytes than the source's synced version, or none any more (a
// delete and a create the watcher paired, the target moved on since), is the source's delete and
// a new file, so the old cloud file is deleted rather than written over; the same bytes stay a
// move. A file's delete paired with a folder's create is the file's delete and a new folder.
TEST_F(ChangeIntakeTest, AMoveToOtherContentIsADeleteAndACreate) {
    QDir().mkpath(root + QStringLiteral("/Note"));
    const auto writeFile = [&](const QString& name, const QByteArray& bytes) {
        QFile file(root + QStringLiteral("/Note/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString oldMd5 = QString::fromLatin1(QCryptographicHash::hash("old bytes", QCryptographicHash::Md5).toHex());
    insert({.path = QStringLiteral("Note\\gone.pdf"), .serverId = QStringLiteral("s1"), .lastMd5 = oldMd5});
    insert({.path = QStringLiteral("Note\\kept.pdf"), .serverId = QStringLiteral("s2"), .lastMd5 = oldMd5});
    writeFile(QStringLiteral("new.png"), "unrelated new bytes");
    writeFile(QStringLiteral("renamed.pdf"), "old bytes");
    handle(WatchEvent::move(QStringLiteral("Note\\gone.pdf"), QStringLiteral("Note\\new.png"), false));
    handle(WatchEvent::move(QStringLiteral("Note\\kept.pdf"), QStringLiteral("Note\\renamed.pdf"), false));
    insert({.path = QStringLiteral("Note\\away.pdf"), .serverId = QStringLiteral("s3"), .lastMd5 = oldMd5});
    handle(WatchEvent::move(QStringLiteral("Note\\away.pdf"), QStringLiteral("Note\\moved-on.pdf"), false));

    const std::optional<SyncRecord> created = byPath(QStringLiteral("Note\\new.png"));
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->serverId);
    EXPECT_EQ(created->eventType, FileEventType::create);
    const std::optional<SyncRecord> renamed = byPath(QStringLiteral("Note\\renamed.pdf"));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->serverId, QStringLiteral("s2"));
    const std::optional<SyncRecord> movedOn = byPath(QStringLiteral("Note\\moved-on.pdf"));
    ASSERT_TRUE(movedOn);
    EXPECT_FALSE(movedOn->serverId);
    ASSERT_EQ(published.size(), 5u);
    EXPECT_EQ(published[0].serverId, QStringLiteral("s1"));
    EXPECT_EQ(published[0].eventType, FileEventType::delete_);
    EXPECT_EQ(published[0].deletePath, QStringLiteral("Note\\gone.pdf"));
    EXPECT_EQ(published[1].path, QStringLiteral("Note\\new.png"));
    EXPECT_EQ(published[2].path, QStringLiteral("Note\\renamed.pdf"));
    EXPECT_EQ(published[3].deletePath, QStringLiteral("Note\\away.pdf"));
    EXPECT_EQ(published[4].path, QStringLiteral("Note\\moved-on.pdf"));

    insert({.path = QStringLiteral("Note\\f21.bin"), .serverId = QStringLiteral("s4"), .lastMd5 = oldMd5});
    QDir().mkpath(root + QStringLiteral("/Note/g59"));
    handle(WatchEvent::move(QStringLiteral("Note\\f21.bin"), QStringLiteral("Note\\g59"), true));
    const std::optional<SyncRecord> folder = byPath(QStringLiteral("Note\\g59"));
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->isFile);
    EXPECT_FALSE(folder->serverId);
    ASSERT_EQ(published.size(), 7u);
    EXPECT_EQ(published[5].serverId, QStringLiteral("s4"));
    EXPECT_EQ(published[5].deletePath, QStringLiteral("Note\\f21.bin"));
    EXPECT_EQ(published[6].path, QStringLiteral("Note\\g59"));
}

TEST_F(ChangeIntakeTest, DeletingAFolderMarksItAndItsChildren) {
    const SyncRecord folder = insert({.path = QStringLiteral("Note\\A"), .serverId = QStringLiteral("f"), .isFile = false});
    insert({.path = QStringLiteral("Note\\A\\x.pdf"), .serverId = QStringLiteral("x")});
    insert({.path = QStringLiteral("Note\\A\\B"), .isFile = false});
    insert({.path = QStringLiteral("Note\\AB\\other.pdf")});
    handle(WatchEvent::remove(QStringLiteral("Note\\A")));

    QStringList deletePaths;
    for (const SyncRecord& record : all()) {
        if (record.path) continue;
        EXPECT_EQ(record.eventType, FileEventType::delete_);
        deletePaths << *record.deletePath;
    }
    deletePaths.sort();
    EXPECT_EQ(deletePaths, (QStringList{"Note\\A", "Note\\A\\B", "Note\\A\\x.pdf"}));
    EXPECT_TRUE(byPath(QStringLiteral("Note\\AB\\other.pdf")));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].id, folder.id);
    EXPECT_EQ(published[0].serverId, QStringLiteral("f"));

    // A delete of a path without a record changes and publishes nothing.
    const SyncRecords before = all();
    handle(WatchEvent::remove(QStringLiteral("Note\\missing.pdf")));
    EXPECT_EQ(all(), before);
    EXPECT_EQ(published.size(), 1u);
}

TEST_F(ChangeIntakeTest, DeletedFilesKeepTheirRecordsAndComeBack) {
    const SyncRecord unsynced = insert({.path = QStringLiteral("Note\\local.pdf")});
    const SyncRecord synced = insert({.path = QStringLiteral("Note\\synced.pdf"), .serverId = QStringLiteral("s9"), .lastMd5 = QStringLiteral("m")});
    handle(WatchEvent::remove(QStringLiteral("Note\\local.pdf")));
    handle(WatchEvent::remove(QStringLiteral("Note\\synced.pdf")));
    SyncRecords rows = all();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, unsynced.id);
    EXPECT_EQ(rows[0].path, std::nullopt);
    EXPECT_EQ(rows[0].deletePath, QStringLiteral("Note\\local.pdf"));

    published.clear();
    handle(WatchEvent::create(QStringLiteral("Note\\synced.pdf"), false));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].id, synced.id);
    EXPECT_EQ(published[0].serverId, QStringLiteral("s9"));
    EXPECT_EQ(published[0].path, QStringLiteral("Note\\synced.pdf"));
}

TEST_F(ChangeIntakeTest, ALateListenerGetsNothingEarlier) {
    subscription.cancel();
    handle(WatchEvent::create(QStringLiteral("Note\\early.pdf"), false));
    SyncRecords late;
    const BroadcastSubscription listening =
        FileChangeManager::instance().events().listen([&late](const SyncRecord& record) { late.push_back(record); });
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(late.empty());
    handle(WatchEvent::create(QStringLiteral("Note\\later.pdf"), false));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].path, QStringLiteral("Note\\later.pdf"));
}

}  // namespace
}  // namespace iw::file_sync::test
