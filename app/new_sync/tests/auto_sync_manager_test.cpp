// The automatic sync: what a connection and each pushed batch make the sync manager do.

#include "sync_fixture.h"

#include "new_sync/msg/auto_sync_manager.h"
#include "new_sync/net/socket_status_sink.h"

#include "test_support/fake_push_socket_client.h"

namespace iw::file_sync::test {
namespace {

using nlohmann::ordered_json;

class SpyOwner : public AutoSyncOwner {
public:
    void startFullSync() override { calls.append(QStringLiteral("full")); }
    void onFromLocal(const SyncRecord& record) override { calls.append(QStringLiteral("local ") + record.path.value_or(QString())); }
    void onFromCloud(const QString& serverId) override { calls.append(QStringLiteral("cloud ") + serverId); }
    void onFromCloudCopy(const QString& serverId, const QString& newId, const QString& newPath) override {
        calls.append(QStringLiteral("copy %1 %2 %3").arg(serverId, newId, newPath));
    }
    QStringList calls;
};

ordered_json message(const char* type, int id, const char* folder, const char* name = "a.note") {
    ordered_json bean = {{"messageType", type}, {"id", id}, {"originalName", name}};
    if (folder) bean["originalPath"] = folder;
    return bean;
}

class AutoSyncTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        setSocketStatusSink([this](SocketStatus status, const QString&, const std::optional<ErrorState>&) { statuses.append(int(status)); });
        manager = std::make_unique<AutoSyncManager>(owner, localChanges, client);
        manager->init();
    }
    void TearDown() override {
        manager.reset();
        setSocketStatusSink({});
        SyncTest::TearDown();
    }
    QStringList push(const ordered_json& batch) {
        owner.calls.clear();
        manager->_handleServerMessage(batch);
        return owner.calls;
    }
    void state(int value) {
        client.publishState(value);
        QCoreApplication::processEvents();
    }

    iw::test::FakePushSocketClient client;
    SpyOwner owner;
    Broadcast<SyncRecord> localChanges;
    std::unique_ptr<AutoSyncManager> manager;
    QList<int> statuses;
};

TEST_F(AutoSyncTest, PushedBatchesBecomeCloudTasksCopiesOrAFullSync) {
    const ordered_json startThenDownload = ordered_json::array({message("STARTSYNC", 0, "/NOTE/Note"), message("DOWNLOADFILE", 7, "/NOTE/Note")});
    EXPECT_EQ(push(startThenDownload), QStringList{"full"});
    for (int asked = 1; asked < 5; ++asked) EXPECT_EQ(push(ordered_json::array({message("STARTSYNC", 0, "/NOTE/Note")})), QStringList{"full"});
    EXPECT_EQ(manager->startSyncCount(), 5);
    EXPECT_EQ(push(startThenDownload), QStringList{"cloud 7"}) << "the sixth full sync of a connection is not asked";

    ordered_json moveIn = message("MOVEFILE", 8, "/NOTE/Other");
    moveIn["newPath"] = "/NOTE/Note";
    moveIn["newName"] = "b.note";
    ordered_json moveOutside = message("MOVEFILE", 9, "/NOTE/Other");
    moveOutside["newPath"] = "/NOTE/Elsewhere";
    ordered_json copyWithout = message("COPYFILE", 10, "/NOTE/Note");
    copyWithout["newPath"] = "/NOTE/Note";
    ordered_json copy = copyWithout;
    copy["newId"] = "11";
    copy["newName"] = "c.note";
    const ordered_json batch = ordered_json::array({message("DELETEFILE", 12, "/NOTE/Other"), moveIn, moveOutside, copyWithout, copy,
                                                    message("SOMETHINGNEW", 13, "/NOTE/Note"), message("MODIFYFILE", 14, nullptr),
                                                    message("MODIFYFILE", 15, "/elsewhere"), message("UPLOADFILE", 16, "/DOCUMENT/Document", "d.pdf")});
    // Without a new place a change passes the root rule wherever it lies.
    EXPECT_EQ(push(batch), (QStringList{"cloud 12", "cloud 8", R"(copy 10 11 Note\c.note)", "cloud 15", "cloud 16"}));

    manager->setFullSynced();
    EXPECT_TRUE(push(ordered_json::array({message("STARTSYNC", 0, "/NOTE/Note")})).isEmpty());
    EXPECT_TRUE(push(ordered_json("not a list")).isEmpty());
}

TEST_F(AutoSyncTest, AConnectionRunsAFullSyncAndForwardsLocalChangesUntilItDrops) {
    manager->setFullSynced();
    state(1);
    EXPECT_TRUE(owner.calls.isEmpty());
    state(2);
    EXPECT_EQ(owner.calls, QStringList{"full"});
    EXPECT_EQ(statuses, QList<int>{int(SocketStatus::connectSuccess)});
    EXPECT_EQ(manager->startSyncCount(), 0);

    SyncRecord record;
    record.path = QStringLiteral(R"(Note\a.note)");
    localChanges.add(record);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.calls.last(), QStringLiteral(R"(local Note\a.note)"));

    state(0);
    owner.calls.clear();
    localChanges.add(record);
    QCoreApplication::processEvents();
    EXPECT_TRUE(owner.calls.isEmpty()) << "disconnected: local changes only update their records";

    manager->close();
    EXPECT_EQ(client.calls.last(), QStringLiteral("disconnect ServerMessage"));
    EXPECT_FALSE(manager->isOpen());
}

}  // namespace
}  // namespace iw::file_sync::test
