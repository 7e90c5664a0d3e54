// Two devices of one user, end to end: each an app database in its own data folder (its own
// client id and mark folder) with its own sync manager and push client, against one fake cloud.
// The test stands for the push service: it hands a device the "digest" notices of what the other
// changed. One device is active at a time (its data folder, database and client id registered);
// it runs until its queue is quiet before the other takes over.

#include "knowledge_store_fixture.h"
#include "start_up_interceptors.h"

#include "knowledge_base/sync/core/knowledge_extension.h"
#include "knowledge_base/sync/core/net_repository.h"
#include "knowledge_base/sync/core/server_values.h"
#include "knowledge_base/sync/knowledge_sync_manager.h"

#include "fake_cloud/fake_cloud.h"
#include "lib_base/auth_service.h"
#include "lib_base/key_value_store.h"
#include "lib_base/settings_service.h"
#include "test_support/fake_push_socket_client.h"
#include "test_support/wait_until.h"

#include <set>
#include <tuple>

namespace iw::knowledge_base::test {
namespace {

using namespace iw::test::fake_cloud;

constexpr int connected = 2;
constexpr int disconnected = 0;

// A live entry as both sides can tell it: identifier, content, comment and base attribute.
using LiveEntry = std::tuple<QString, QString, QString, QString>;

struct Device {
    explicit Device(QString deviceName) : name(std::move(deviceName)) {}

    QString name;
    QTemporaryDir data;
    std::shared_ptr<db::AppDatabase> database;
    std::shared_ptr<LinkDeviceStorage> links;
    iw::test::FakePushSocketClient push;
    std::unique_ptr<KnowledgeSyncManager> manager;
    std::unique_ptr<DatabaseRepo> repo;
};

class KnowledgeTwoDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        installStartUpInterceptors();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(shared.path()));
        runTask(auth->init());
        settings = DependencyRegistry::instance().put(std::make_shared<SettingsService>(shared.path()));
        runTask(settings->init());
        HttpManager::_getInstance().setBaseUrl(cloud.baseUrl());
        runTask(auth->setLastLoginUrl(cloud.baseUrl()).wait());
        const std::string token = cloud.withModel([](CloudModel& model) {
            return model.issueToken(model.addUser({.email = "a@b.c", .userName = "Ada"}).userId);
        });
        auth->setToken(QString::fromStdString(token));
        originalData = qEnvironmentVariable("XDG_DATA_HOME");
    }
    void TearDown() override {
        for (Device* device : {&a, &b}) {
            if (!device->database) continue;
            use(*device);
            runTask(device->manager->stopSync());
            device->manager.reset();
            device->repo.reset();
            runTask(device->database->close());
        }
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        qputenv("XDG_DATA_HOME", originalData.toUtf8());
        runTask(settings->settingsBox().lastSave().wait());
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<SettingsService>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        setClock(nullptr);
    }

    // The device becomes the registered one: its data folder, database and client id.
    void use(Device& device) {
        qputenv("XDG_DATA_HOME", device.data.path().toUtf8());
        DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        DependencyRegistry::instance().remove<LinkDeviceStorage>({}, RemoveMode::force);
        if (device.database) {
            DependencyRegistry::instance().put(device.database);
            DependencyRegistry::instance().put(device.links);
        }
    }
    // A device whose push connection is up when its manager starts (so a full sync runs).
    void start(Device& device) {
        use(device);
        device.database = std::make_shared<db::AppDatabase>(QStringLiteral("default"), db::DatabaseSettings{testPassphrase, {}});
        runTask(device.database->ready());
        device.links = std::make_shared<LinkDeviceStorage>(device.data.path());
        runTask(device.links->init());
        use(device);
        device.push.setStateQuietly(connected);
        device.manager = std::make_unique<KnowledgeSyncManager>(KnowledgeSyncManager::Collaborators{
            .makeEngine = [&device] { return std::make_unique<sync_base::SyncEngine>(device.push); }, .pause = {}, .parseError = {}});
        // The manager outlives the store; the pointer does not own it.
        device.repo = std::make_unique<DatabaseRepo>(DatabaseRepo::Collaborators{
            .notifier = std::shared_ptr<KnowledgeChangeNotifier>(std::shared_ptr<void>(), device.manager.get()), .print = [](const QString&) {}});
        waitQuiet(device);
    }

    // The device's queue ran its tasks and every row is synced.
    bool quiet(Device& device) const {
        sync_base::SyncEngine* engine = device.manager->engine();
        if (engine->queue().isProcessing() || engine->queue().waitingCount() > 0 || !engine->queue().fullSyncSucceeded()) return false;
        const db::SqlResult rows = runTask(device.database->executor().select(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM knowledge WHERE sync_state = 0) + (SELECT COUNT(*) FROM knowledge_base WHERE sync_state = 0) AS c")));
        return std::get<std::int64_t>(rows.value(0, QStringLiteral("c"))) == 0;
    }
    void waitQuiet(Device& device) const {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(iw::test::waitUntil([&] { return quiet(device); }, std::chrono::seconds(20))) << device.name.toStdString() << " never got quiet";
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        }
    }
    // The device's connection drops, or comes back (which runs a full sync).
    static void setConnected(Device& device, bool up) {
        device.push.publishState(up ? connected : disconnected);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // A "digest" notice as the push service sends it: the envelope's text, an update with the
    // cloud's record of the id, a delete with the id alone.
    void pushDigest(Device& device, const char* messageType, const char* dataType, qint64 serverId) {
        Json data = cloud.withModel([&](CloudModel& model) {
            for (const auto& [user, store] : model.summary.byUser)
                for (const Json& record : std::string(dataType) == "1" ? store.groups : store.summaries)
                    if (record.value("id", std::int64_t{-1}) == serverId && std::string(messageType) != "DELETE_DIGEST") return record;
            return Json{{"id", serverId}};
        });
        data["messageType"] = messageType;
        data["dataType"] = dataType;
        device.push.deliver(QStringLiteral("digest"), nlohmann::ordered_json(Json{{"code", "200"}, {"data", data}}.dump()));
    }

    std::vector<db::KnowledgeData> rows(const Device& device) const {
        const db::SqlResult result = runTask(device.database->executor().select(QStringLiteral("SELECT * FROM knowledge WHERE state != 1 ORDER BY id")));
        std::vector<db::KnowledgeData> list;
        for (std::size_t i = 0; i < result.rows.size(); ++i) list.push_back(db::KnowledgeTable::map(result, i));
        return list;
    }
    std::vector<db::KnowledgeBaseData> bases(const Device& device) const {
        const db::SqlResult result = runTask(device.database->executor().select(QStringLiteral("SELECT * FROM knowledge_base WHERE state != 1 ORDER BY id")));
        std::vector<db::KnowledgeBaseData> list;
        for (std::size_t i = 0; i < result.rows.size(); ++i) list.push_back(db::KnowledgeBaseTable::map(result, i));
        return list;
    }
    std::set<LiveEntry> live(const Device& device) const {
        std::set<LiveEntry> entries;
        for (const db::KnowledgeData& row : rows(device))
            entries.emplace(KnowledgeExtension::identifier(row).value_or(QString()), row.content, row.commentStr.value_or(QString()),
                            row.knowledgeBaseUniqueAttribute);
        return entries;
    }
    std::set<LiveEntry> cloudEntries() {
        return cloud.withModel([](CloudModel& model) {
            std::set<LiveEntry> entries;
            for (const auto& [user, store] : model.summary.byUser)
                for (const Json& record : store.summaries) {
                    const SummaryEntity entry = SummaryEntity::fromJson(record);
                    entries.emplace(SummaryEntityMetaExtension::identifier(entry).value_or(QString()), entry.content.value_or(QString()),
                                    entry.commentStr.value_or(QString()), entry.parentUniqueIdentifier.value_or(QString()));
                }
            return entries;
        });
    }
    std::set<QString> cloudBases() {
        return cloud.withModel([](CloudModel& model) {
            std::set<QString> attributes;
            for (const auto& [user, store] : model.summary.byUser)
                for (const Json& group : store.groups) attributes.insert(QString::fromStdString(group.value("uniqueIdentifier", std::string())));
            return attributes;
        });
    }
    static std::set<QString> attributes(const std::vector<db::KnowledgeBaseData>& list) {
        std::set<QString> names;
        for (const db::KnowledgeBaseData& base : list) names.insert(base.uniqueAttribute);
        return names;
    }
    const db::KnowledgeData& byContent(const std::vector<db::KnowledgeData>& list, const QString& content) const {
        for (const db::KnowledgeData& row : list)
            if (row.content == content) return row;
        ADD_FAILURE() << "no entry " << content.toStdString();
        return list.front();
    }
    // Every device and the cloud hold the same live entries.
    void expectAllAgree() {
        use(b);
        const std::set<LiveEntry> onB = live(b);
        use(a);
        EXPECT_EQ(live(a), onB);
        EXPECT_EQ(cloudEntries(), onB);
    }

    iw::test::FakeClock clock;
    QTemporaryDir shared;
    FakeCloud cloud;
    std::shared_ptr<AuthService> auth;
    std::shared_ptr<SettingsService> settings;
    QString originalData;
    Device a{QStringLiteral("A")};
    Device b{QStringLiteral("B")};
};

TEST_F(KnowledgeTwoDevicesTest, EditsMovesDeletesAndConflictsReachBothDevicesAndTheCloud) {
    start(a);
    const db::KnowledgeBaseData base = runTask(a.repo->insertOrUpdateKnowledgeBase(QStringLiteral("Reading")));
    for (const char* content : {"first", "second", "third"}) {
        clock.advance(std::chrono::seconds(1));
        runTask(a.repo->addKnowledge(QString::fromLatin1(content), base.uniqueAttribute, 4,
                                     NewKnowledge{.metadata = QStringLiteral(R"({"unique_identifier":"id-%1"})").arg(QString::fromLatin1(content))}));
    }
    waitQuiet(a);
    ASSERT_EQ(cloudEntries().size(), 3u);

    // B's full sync brings the same base and entries with the same identifiers.
    start(b);
    EXPECT_EQ(attributes(bases(b)), std::set<QString>{base.uniqueAttribute});
    EXPECT_EQ(live(b), cloudEntries());
    {
        use(a);
        const std::set<LiveEntry> onA = live(a);
        use(b);
        EXPECT_EQ(live(b), onA);
    }

    // B edits one, moves one to the default base and deletes one.
    const std::vector<db::KnowledgeData> onB = rows(b);
    const db::KnowledgeData edited = byContent(onB, QStringLiteral("first"));
    const db::KnowledgeData moved = byContent(onB, QStringLiteral("second"));
    const db::KnowledgeData deleted = byContent(onB, QStringLiteral("third"));
    clock.advance(std::chrono::seconds(1));
    runTask(b.repo->updateKnowledge(edited.id, KnowledgeChanges{.commentStr = QStringLiteral("edited on B"), .content = QStringLiteral("first, edited")}));
    b.manager->notifyLocalKnowledgeChange(edited.id, SyncOperation::update);
    runTask(b.repo->moveKnowledge(moved.id, QString()));
    runTask(b.repo->deleteKnowledgeById(deleted.id));
    waitQuiet(b);
    EXPECT_EQ(cloudEntries(), live(b));
    EXPECT_EQ(cloudEntries().size(), 2u);

    // A learns of them by the pushes.
    use(a);
    pushDigest(a, "UPDATE_DIGEST", "2", *edited.serviceId);
    pushDigest(a, "UPDATE_DIGEST", "2", *moved.serviceId);
    pushDigest(a, "DELETE_DIGEST", "2", *deleted.serviceId);
    waitQuiet(a);
    expectAllAgree();

    // Both edit the same entry while A is offline: the later edit wins, though it goes up last.
    const qint64 shared = *edited.serviceId;
    setConnected(a, false);
    use(b);
    clock.advance(std::chrono::seconds(1));
    runTask(b.repo->updateKnowledge(edited.id, KnowledgeChanges{.content = QStringLiteral("earlier on B")}));
    b.manager->notifyLocalKnowledgeChange(edited.id, SyncOperation::update);
    waitQuiet(b);
    use(a);
    clock.advance(std::chrono::seconds(1));
    const db::KnowledgeData onA = byContent(rows(a), QStringLiteral("first, edited"));
    runTask(a.repo->updateKnowledge(onA.id, KnowledgeChanges{.content = QStringLiteral("later on A")}));
    setConnected(a, true);
    waitQuiet(a);
    use(b);
    pushDigest(b, "UPDATE_DIGEST", "2", shared);
    waitQuiet(b);
    expectAllAgree();
    EXPECT_TRUE(live(a).contains(LiveEntry{KnowledgeExtension::identifier(onA).value_or(QString()), QStringLiteral("later on A"),
                                           QStringLiteral("edited on B"), base.uniqueAttribute}));

    // The same moment on both: the server's version (B's, which went up first) wins.
    setConnected(a, false);
    clock.advance(std::chrono::seconds(1));
    use(b);
    runTask(b.repo->updateKnowledge(edited.id, KnowledgeChanges{.content = QStringLiteral("tie on B")}));
    b.manager->notifyLocalKnowledgeChange(edited.id, SyncOperation::update);
    waitQuiet(b);
    use(a);
    runTask(a.repo->updateKnowledge(onA.id, KnowledgeChanges{.content = QStringLiteral("tie on A")}));
    setConnected(a, true);
    waitQuiet(a);
    expectAllAgree();
    EXPECT_EQ(byContent(rows(a), QStringLiteral("tie on B")).serviceId, shared);
}

TEST_F(KnowledgeTwoDevicesTest, ABaseDeletedOnOneDeviceWhileTheOtherAddsToItSurvivesWithTheEntry) {
    start(a);
    const db::KnowledgeBaseData base = runTask(a.repo->insertOrUpdateKnowledgeBase(QStringLiteral("Shared")));
    waitQuiet(a);
    start(b);
    ASSERT_EQ(attributes(bases(b)), std::set<QString>{base.uniqueAttribute});

    use(a);
    setConnected(a, false);
    clock.advance(std::chrono::seconds(1));
    runTask(a.repo->deleteKnowledgeBaseWithItems(base.id));
    use(b);
    clock.advance(std::chrono::seconds(1));
    runTask(b.repo->addKnowledge(QStringLiteral("added on B"), base.uniqueAttribute, 4,
                                 NewKnowledge{.metadata = QStringLiteral(R"({"unique_identifier":"id-added"})")}));
    waitQuiet(b);

    use(a);
    setConnected(a, true);
    waitQuiet(a);
    // A held no entry of the base, so its run deleted the base on the server; B's next run puts
    // it back (its base holds an entry), and A's next run brings it back to A.
    use(b);
    EXPECT_TRUE(runTask(b.manager->startFullSync()));
    waitQuiet(b);

    EXPECT_EQ(attributes(bases(b)), std::set<QString>{base.uniqueAttribute});
    EXPECT_EQ(cloudBases(), std::set<QString>{base.uniqueAttribute});
    use(a);
    EXPECT_TRUE(runTask(a.manager->startFullSync()));
    waitQuiet(a);
    EXPECT_EQ(attributes(bases(a)), std::set<QString>{base.uniqueAttribute});
    expectAllAgree();
    EXPECT_EQ(cloudEntries().size(), 1u);
}

}  // namespace
}  // namespace iw::knowledge_base::test
