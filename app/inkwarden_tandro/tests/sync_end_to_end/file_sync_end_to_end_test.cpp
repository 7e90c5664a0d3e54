// The file sync end to end, as the home window starts it for a signed-in user: the real sync
// manager and automatic sync over the app database, the folder watcher on inotify, the push
// client against a scripted socket.io peer, the fake cloud, the shell's sync-status and push
// socket services, all timers on one fake clock. One walk through a session: the connection's
// full sync, a saved file, pushed changes, the sync button, the minimised window, the log. Then
// the file tab's work, the file manager's icons over the overlay plugin, and a change of the sync
// folder from the settings page.
// A program of its own: it uses the process's push client and folder watcher.

#include "sync/auto_sync_wake_handler.h"
#include "sync/file_sync_manager.h"
#include "sync/file_sync_status_service.h"
#include "sync/knowledge_sync.h"
#include "sync/push_socket_service.h"
#include "sync/sync_directory_callbacks.h"
#include "sync/sync_overlay_bridge.h"

#include "overlay_core/status_reader.h"
#include "overlay_plugin/sync_overlay_channel.h"
#include "plugin_registrar/plugin_registrar.h"
#include "sync_world/sync_world.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

#include "assistant/routes/init_services.h"
#include "assistant/ui/page/settings/settings_page.h"
#include "assistant/ui/simple_tile.h"
#include "file_explorer/file_container_controller.h"
#include "file_explorer/file_sync_overlay_status.h"
#include "new_sync/auto_sync_wake.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/sync_manager.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/interface_locale.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/local_paths.h"
#include "lib_base/socket_manager_client.h"
#include "lib_base/sync_directory/app_database_sync_history.h"
#include "lib_base/sync_directory/path_rules.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "lib_base/sync_directory/sync_directory_widget_prompts.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/toast_card.h"
#include "sync_base/core/push_socket_client.h"
#include "window_manager/window_manager.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QStandardPaths>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWidget>

#include <sys/stat.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace iw::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;

// What the process's push client is built from; the client is made once, so its sources read
// the running test's addresses.
struct PushAddresses {
    QString apiBaseUrl;
    QString pushOrigin;
};
PushAddresses& pushAddresses() {
    static PushAddresses addresses;
    return addresses;
}

PushSocketSources testPushSources() {
    return PushSocketSources{
        .token = [] { return DependencyRegistry::instance().find<AuthService>()->token().value_or(QString()); },
        .clientId = [] { return DependencyRegistry::instance().find<LinkDeviceStorage>()->_getClientId(); },
        .baseUrl = [] { return pushAddresses().apiBaseUrl; },
        .isPrivate = [] { return false; },
        .privateCloudUrl = [] { return std::optional<QString>(); },
        .pushHosts = [] { return std::vector<PushHost>{{pushAddresses().apiBaseUrl, pushAddresses().pushOrigin}}; },
        .signingKey = [] { return QByteArray("ZTJlLXB1c2gta2V5"); },
    };
}

// One pushed "ServerMessage" frame: the envelope with code "200" and the batch, as a JSON text.
QString serverMessageFrame(const ordered_json& batch) {
    const ordered_json envelope = {{"code", "200"}, {"data", batch}};
    return QStringLiteral("42") + QString::fromStdString(ordered_json::array({"ServerMessage", envelope.dump()}).dump());
}

// A change of a cloud file as the server announces it.
ordered_json fileMessage(const char* type, const QString& serverId, const QString& path) {
    return {{"messageType", type},
            {"id", serverId.toLongLong()},
            {"originalPath", file_sync::cloud_paths::platformPath2CloudPath(path.section(QLatin1Char('\\'), 0, -2)).toStdString()},
            {"originalName", path.section(QLatin1Char('\\'), -1).toStdString()}};
}

// The knowledge sync, which has nothing to stop here.
class IdleKnowledgeSync final : public shell::KnowledgeSyncManager {
public:
    bool isInitialized() const override { return true; }
    void init() override {}
    QCoro::Task<> reinitialize() override { co_return; }
    QCoro::Task<> stopSync() override { co_return; }
    QCoro::Task<> startFullSync() override { co_return; }
    void dispose() override {}
    shell::KnowledgeSyncMessage lastMessage() const override { return {}; }
    std::optional<QString> statusText() const override { return std::nullopt; }
};

// The texts of the toasts up now, spaces dropped (toast lines may break at any of them).
QStringList toastTexts() {
    QStringList texts;
    for (const auto& toast : ui::EasyFloat::instance().toasts()) {
        std::unique_ptr<QWidget> widget = toast.content();
        if (auto* card = qobject_cast<ui::ToastCard*>(widget.get())) texts << card->lineTexts().join(QString()).remove(QLatin1Char(' '));
    }
    return texts;
}

ui::MessageDialog* openMessageDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ui::MessageDialog*>(window); dialog && dialog->isVisible()) return dialog;
    return nullptr;
}

QString buttonText(QWidget* button) {
    auto* push = qobject_cast<QPushButton*>(button);
    return push ? push->text() : QString();
}

// The modification time of a file to the nanosecond.
std::optional<std::pair<qint64, qint64>> modifiedAt(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return std::pair<qint64, qint64>{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

class FileSyncEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        pushAddresses() = {world.fakeCloud().baseUrl(), peer.origin().toString()};
        // Before anything asks for the process's client, which is built from these once.
        SocketManagerClient::setProcessSources(testPushSources());
        engine = file_sync::SyncManager::create();
        syncManager = std::make_shared<shell::FileSyncManager>(engine);
        status = std::make_shared<shell::FileSyncStatusService>(syncManager);
        QObject::connect(status.get(), &shell::SyncStatusService::socketStatusChanged, status.get(),
                         [this](SocketStatus shown) { statuses.push_back(shown); });
        window.resize(400, 300);
        window.show();
        wm::WindowManager::instance().attach(&window);
    }

    void TearDown() override {
        // Before anything below lets the engine run again: a test that stopped at a failed check
        // leaves its bridge handed over.
        syncManager->setOverlayBridge(nullptr);
        auto& registry = DependencyRegistry::instance();
        // What a sync folder change registered.
        for (const char* name : {"isFileSyncRunning", "prepareSyncDirectoryMigration", "finishSyncDirectoryMigration"})
            FileOpenServiceFactory::instance().registerCallback(QString::fromLatin1(name), [] {});
        assistant::routes::initServices([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        file_explorer::FileExplorerSyncStatus::instance().setProvider(nullptr);
        registry.remove<SyncDirectoryService>({}, RemoveMode::force);
        registry.remove<shell::SocketManagerService>({}, RemoveMode::force);
        registry.remove<shell::SyncStatusService>({}, RemoveMode::force);
        file_sync::registerAutoSyncWakeHandler({});
        wm::WindowManager::instance().attach(nullptr);
        syncManager->cancel();
        sync_base::pushSocketClient().stop();
        waitUntil([] { return false; }, 100ms);  // the cancelled tasks and the socket's close settle
        runTask(file_sync::DirectoryWatchService::instance().stop());
    }

    // What the home window does for a signed-in user: the sync-status service (which starts the
    // sync manager), the push socket service, the watcher's wake handler, then the automatic-sync
    // decision and the manager.
    void startAsTheHomeDoes() {
        auto& registry = DependencyRegistry::instance();
        registry.put(std::static_pointer_cast<shell::SyncStatusService>(status));
        const auto socket = registry.put(std::static_pointer_cast<shell::SocketManagerService>(std::make_shared<shell::PushSocketService>()));
        file_sync::registerAutoSyncWakeHandler(shell::autoSyncWakeHandler(syncManager));
        socket->start();
        socket->switchAutoSync();
        syncManager->init();
    }

    void save(const QString& path, const QByteArray& bytes) {
        QFile file(world.local().diskPath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Moves the fake clock in small steps, letting real traffic and inotify run between them,
    // until the condition holds (bounded in steps and in real time).
    bool advanceUntil(const std::function<bool()>& condition, std::chrono::milliseconds step = 100ms, int steps = 300) {
        for (int i = 0; i < steps; ++i) {
            if (waitUntil(condition, 30ms)) return true;
            world.clock().advance(step);
        }
        return condition();
    }

    bool shownSince(std::size_t from, SocketStatus wanted) const {
        return std::find(statuses.begin() + static_cast<std::ptrdiff_t>(from), statuses.end(), wanted) != statuses.end();
    }
    // The engine has ended its work and shown the status since the index.
    bool settledWith(std::size_t from, SocketStatus wanted) const {
        return shownSince(from, wanted) && !engine->isFileSyncRunning();
    }
    // The statuses shown so far, for a failure's message.
    std::string shown() const {
        QStringList texts;
        for (SocketStatus s : statuses) texts << socketStatusText(s);
        return texts.join(QLatin1Char(' ')).toStdString();
    }
    bool connected() const { return sync_base::pushSocketClient().isConnected(); }

    // The sync button's press. Its state is shared with the running press, which outlives a test
    // that stopped at a failed check.
    struct ButtonPress {
        bool done = false;
        std::exception_ptr error;
    };
    static QCoro::Task<> pressSyncButton(std::shared_ptr<ButtonPress> press) {
        try {
            QCoro::Task<> synced = DependencyRegistry::instance().find<shell::SyncStatusService>()->startAllSync();
            co_await std::move(synced);
        } catch (...) {
            press->error = std::current_exception();
        }
        press->done = true;
    }

    // The full syncs the cloud has heard of (each starts with "synchronous/start").
    std::size_t fullSyncStarts() {
        const auto requests = world.fakeCloud().requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.path.find("synchronous/start") != std::string::npos;
        }));
    }

    // The paths the cloud was asked for, from the index on, for a failure's message.
    std::string requestsSince(std::size_t from) {
        std::string paths;
        const auto requests = world.fakeCloud().requests();
        for (std::size_t i = from; i < requests.size(); ++i) paths += requests[i].method + " " + requests[i].path + "\n";
        return paths;
    }

    // The requests that change the cloud, from the index on.
    QStringList cloudChangesSince(std::size_t from) {
        QStringList found;
        const auto requests = world.fakeCloud().requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            const QString path = QString::fromStdString(requests[i].path);
            for (const char* verb : {"create_folder", "move", "copy", "delete", "upload"})
                if (path.contains(QLatin1String(verb))) found << path;
        }
        return found;
    }

    SyncWorld world;
    ScriptedEioPeer peer;
    LogTail logTail;
    std::shared_ptr<file_sync::SyncManager> engine;
    std::shared_ptr<shell::FileSyncManager> syncManager;
    std::shared_ptr<shell::FileSyncStatusService> status;
    // A test's bridge outlives its body: the engine and a sync folder change in flight hold it.
    std::unique_ptr<shell::SyncOverlayBridge> bridge;
    std::vector<SocketStatus> statuses;
    QWidget window;
};

TEST_F(FileSyncEndToEndTest, ASignedInSessionFollowsBothSidesOverThePushConnection) {
    world.cloud().write(QStringLiteral("Note\\seed.note"), "seeded note");
    world.cloud().write(QStringLiteral("Document\\Books\\b.pdf"), "seeded pdf");
    startAsTheHomeDoes();

    // The connection's full sync brings the seeded drive down.
    ASSERT_TRUE(advanceUntil([&] { return connected(); }));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(0, SocketStatus::syncFinish); })) << shown();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), SocketStatus::connectSuccess);
    EXPECT_EQ(world.local().read(QStringLiteral("Note\\seed.note")), "seeded note");
    EXPECT_EQ(world.local().read(QStringLiteral("Document\\Books\\b.pdf")), "seeded pdf");
    EXPECT_EQ(engine->state(), file_sync::STATE::SUCCESS);

    EXPECT_EQ(fullSyncStarts(), 1u);

    // A file saved in the folder: watcher, change intake, the manager's single task, uploaded.
    std::size_t from = statuses.size();
    save(QStringLiteral("Note\\saved.note"), "saved on this computer");
    ASSERT_TRUE(advanceUntil([&] { return world.cloud().snapshot().value(QStringLiteral("Note\\saved.note")) == "saved on this computer"; }))
        << shown();
    ASSERT_TRUE(advanceUntil([&] { return settledWith(from, SocketStatus::syncFinish); })) << shown();
    const std::optional<file_sync::SyncRecord> savedRecord = world.recordOf(QStringLiteral("Note\\saved.note"));
    ASSERT_TRUE(savedRecord);
    EXPECT_EQ(savedRecord->serverId, world.cloud().idOf(QStringLiteral("Note\\saved.note")));
    EXPECT_EQ(fullSyncStarts(), 1u) << "a single task, no full sync";

    // A pushed DOWNLOADFILE brings the file down, and the push is acknowledged.
    from = statuses.size();
    const QString pushedId = world.cloud().write(QStringLiteral("Note\\pushed.note"), "from another device");
    peer.send(serverMessageFrame(ordered_json::array({fileMessage("DOWNLOADFILE", pushedId, QStringLiteral("Note\\pushed.note"))})));
    ASSERT_TRUE(advanceUntil([&] { return world.local().read(QStringLiteral("Note\\pushed.note")) == "from another device"; }));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(from, SocketStatus::syncFinish); })) << shown();
    EXPECT_TRUE(peer.received().contains(QStringLiteral(R"(42["ClientMessage","Received"])")));
    EXPECT_EQ(fullSyncStarts(), 1u) << "a single task, no full sync";

    // The connection drops and comes back; its full sync fails at the cloud, so the server's
    // STARTSYNC is honoured and its full sync brings down what changed meanwhile.
    from = statuses.size();
    world.fakeCloud().setFault("POST", "file/2/files/synchronous/start", {.status = 500});
    peer.dropConnections();
    ASSERT_TRUE(advanceUntil([&] { return peer.connectionCount() == 2 && connected(); }, 250ms));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(from, SocketStatus::netError); })) << shown();
    EXPECT_TRUE(shownSince(from, SocketStatus::connectSuccess)) << shown();
    EXPECT_EQ(engine->state(), file_sync::STATE::FAILURE);
    EXPECT_EQ(fullSyncStarts(), 2u);
    from = statuses.size();
    world.cloud().write(QStringLiteral("Note\\late.note"), "changed while away");
    peer.send(serverMessageFrame(ordered_json::array({ordered_json{{"messageType", "STARTSYNC"}}})));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(from, SocketStatus::syncFinish); })) << shown();
    EXPECT_EQ(world.local().read(QStringLiteral("Note\\late.note")), "changed while away");
    EXPECT_EQ(engine->state(), file_sync::STATE::SUCCESS);
    EXPECT_EQ(fullSyncStarts(), 3u);

    // The sync button's full sync completes over sides already equal and changes nothing.
    from = statuses.size();
    const std::size_t requestsBefore = world.fakeCloud().requests().size();
    const auto press = std::make_shared<ButtonPress>();
    QCoro::Task<> pressed = pressSyncButton(press);
    ASSERT_TRUE(advanceUntil([&] { return press->done; }));
    EXPECT_FALSE(press->error);
    EXPECT_TRUE(shownSince(from, SocketStatus::syncFinish)) << shown();
    EXPECT_EQ(cloudChangesSince(requestsBefore), QStringList());
    EXPECT_EQ(fullSyncStarts(), 4u);
    EXPECT_EQ(world.local().snapshot(), world.cloud().snapshot());

    // Minimised, the socket closes 60 s later.
    ASSERT_TRUE(connected());
    const qsizetype closesBefore = peer.received().count(QStringLiteral("41"));
    wm::WindowManager::instance().minimize();
    QCoreApplication::processEvents();
    world.clock().advance(59s);
    EXPECT_TRUE(waitUntil([&] { return connected(); }, 200ms));
    EXPECT_EQ(peer.received().count(QStringLiteral("41")), closesBefore);
    world.clock().advance(1s);
    EXPECT_EQ(sync_base::pushSocketClient().state(), SocketManagerClient::disconnected);
    EXPECT_TRUE(waitUntil([&] { return peer.received().count(QStringLiteral("41")) > closesBefore; }));

    // Still minimised, a file saved in the folder wakes the connection; its full sync uploads
    // the file, and the socket closes again once the window stayed in the background 60 s.
    from = statuses.size();
    const std::size_t requestsBeforeAway = world.fakeCloud().requests().size();
    save(QStringLiteral("Note\\away.note"), "saved while minimised");
    ASSERT_TRUE(advanceUntil([&] { return peer.connectionCount() == 3 && connected(); }));
    ASSERT_TRUE(advanceUntil([&] {
        return world.cloud().snapshot().value(QStringLiteral("Note\\away.note")) == "saved while minimised" &&
               settledWith(from, SocketStatus::syncFinish);
    })) << shown() << "\n" << requestsSince(requestsBeforeAway);
    EXPECT_EQ(fullSyncStarts(), 5u) << shown() << " connections " << peer.connectionCount() << "\n"
                                    << requestsSince(requestsBeforeAway);
    EXPECT_EQ(world.local().snapshot(), world.cloud().snapshot());
    world.clock().advance(60s);
    EXPECT_EQ(sync_base::pushSocketClient().state(), SocketManagerClient::disconnected);

    // The day's log holds neither the token nor a connection's signature.
    const QString logged = logTail.lines().join(QLatin1Char('\n'));
    EXPECT_FALSE(logged.isEmpty());
    const QString token = DependencyRegistry::instance().find<AuthService>()->token().value_or(QString());
    ASSERT_FALSE(token.isEmpty());
    EXPECT_FALSE(logged.contains(token));
    for (const QUrl& address : peer.requestUrls())
        EXPECT_FALSE(logged.contains(QUrlQuery(address).queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded)));
}

// The file tab's work reaches the cloud through the folder watcher: files handed over by the
// share sheet are imported (a refused name cleaned after the dialog), one is moved, one deleted.
TEST_F(FileSyncEndToEndTest, TheFileTabsImportsMovesAndDeletesReachTheCloud) {
    startAsTheHomeDoes();
    ASSERT_TRUE(advanceUntil([&] { return connected(); }));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(0, SocketStatus::syncFinish); })) << shown();

    const QString outside = world.home() + QStringLiteral("/shared");
    QDir().mkpath(outside);
    for (const char* name : {"a:b.txt", "plain.txt"}) {
        QFile file(outside + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("bytes of ") + name);
    }
    file_explorer::ContainerSeams seams = file_explorer::defaultContainerSeams();
    int dialogs = 0;
    seams.confirmIllegalNames = [&dialogs](QList<file_explorer::IllegalName>) -> QCoro::Task<bool> {
        ++dialogs;
        co_return true;
    };
    file_explorer::FileContainerController tab(seams);
    tab.changeRootDir(file_explorer::SDirectory::fromPath(world.local().diskPath(QStringLiteral("Note"))));

    // The share hand-over: the target-folder mode with a copy to import, confirmed in Note.
    std::size_t from = statuses.size();
    const std::size_t requestsBeforeImport = world.fakeCloud().requests().size();
    tab.enterMoveMode({file_explorer::FileEntity::fromPath(outside + QStringLiteral("/a:b.txt")),
                       file_explorer::FileEntity::fromPath(outside + QStringLiteral("/plain.txt"))},
                      true, true);
    tab.moveLastSelect();
    ASSERT_TRUE(advanceUntil([&] {
        const TreeSnapshot cloud = world.cloud().snapshot();
        return cloud.contains(QStringLiteral("Note\\a_b.txt")) && cloud.contains(QStringLiteral("Note\\plain.txt")) &&
               settledWith(from, SocketStatus::syncFinish);
    })) << shown() << "\n" << requestsSince(requestsBeforeImport);
    EXPECT_EQ(dialogs, 1);

    from = statuses.size();
    QCoro::Task<> moving = tab.moveFile(file_explorer::SFile::fromPath(world.local().diskPath(QStringLiteral("Note\\a_b.txt"))),
                                        world.local().diskPath(QStringLiteral("Document")));
    runTask(std::move(moving));
    QCoro::Task<> deleting =
        tab.batchDelete({{file_explorer::SFile::fromPath(world.local().diskPath(QStringLiteral("Note\\plain.txt"))), true}});
    runTask(std::move(deleting));
    ASSERT_TRUE(advanceUntil([&] {
        return world.cloud().snapshot() == world.local().snapshot() && !world.cloud().snapshot().contains(QStringLiteral("Note\\plain.txt")) &&
               !engine->isFileSyncRunning();
    })) << shown();
    EXPECT_EQ(world.local().read(QStringLiteral("Document\\a_b.txt")), "bytes of a:b.txt");
    EXPECT_TRUE(world.cloud().recycled().contains(QStringLiteral("plain.txt"))) << world.cloud().recycled().join(u',').toStdString();
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/plain.txt");
    EXPECT_TRUE(QFileInfo::exists(trash));
}

// The file manager's icons as a user meets them: the overlay plugin registered as the host
// registers it, the bridge on the real channel client. A saved file reads "syncing" while the
// cloud holds its upload, "synced" after, and its folder follows; once the plugin ends with its
// engine, every item reads "unsynced".
TEST_F(FileSyncEndToEndTest, TheFileManagersIconsFollowASavedFile) {
    auto pluginEngine = std::make_unique<plugins::PluginEngine>();
    plugins::SyncOverlayPluginCApiRegisterWithRegistrar(&pluginEngine->registrar(QStringLiteral("SyncOverlayPluginCApi")));
    DependencyRegistry::instance().find<SettingsService>()->setRootPath(world.root());
    startAsTheHomeDoes();
    ASSERT_TRUE(advanceUntil([&] { return connected(); }));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(0, SocketStatus::syncFinish); })) << shown();
    bridge = std::make_unique<shell::SyncOverlayBridge>();
    runTask(bridge->init());
    ASSERT_TRUE(bridge->isEnabled());
    syncManager->setOverlayBridge(bridge.get());

    // What the file manager's extension reads for an item, as the file manager asks.
    const auto icon = [](const QString& path) { return std::string(overlay::StatusReader().QueryPathStatus(path.toStdU16String())); };
    const QString folder = platformPathRules().join(bridge->syncRoot(), QStringLiteral("Note"));
    const QString file = platformPathRules().join(folder, QStringLiteral("saved.note"));

    world.fakeCloud().setFault("POST", "file/3/files/upload/apply", {.stall = true});
    const std::size_t from = statuses.size();
    save(QStringLiteral("Note\\saved.note"), "saved on this computer");
    ASSERT_TRUE(advanceUntil([&] { return world.fakeCloud().stalledCount() > 0 && icon(file) == "syncing"; })) << icon(file);
    EXPECT_EQ(icon(folder), "syncing");
    EXPECT_EQ(icon(bridge->syncRoot()), "syncing");
    world.fakeCloud().releaseStalled();
    ASSERT_TRUE(advanceUntil([&] { return settledWith(from, SocketStatus::syncFinish) && icon(file) == "synced"; })) << shown() << " " << icon(file);
    EXPECT_TRUE(advanceUntil([&] { return icon(folder) == "synced"; })) << icon(folder);
    EXPECT_EQ(world.cloud().snapshot().value(QStringLiteral("Note\\saved.note")), "saved on this computer");

    syncManager->setOverlayBridge(nullptr);
    pluginEngine.reset();
    EXPECT_EQ(icon(file), "unsynced");
    EXPECT_EQ(icon(folder), "unsynced");
}

// The sync folder moves from the settings page to an empty folder on another file system: the
// files arrive with their bytes and times, the overlay follows the new root, and the engine,
// started again on the new folder, finds nothing to send.
TEST_F(FileSyncEndToEndTest, ASyncFolderChangeToAnotherFileSystemSendsNothing) {
    QTemporaryDir shm(QStringLiteral("/dev/shm/iw-sync-folder-XXXXXX"));
    ASSERT_TRUE(shm.isValid());
    struct stat here {}, there {};
    ASSERT_EQ(::stat(QFile::encodeName(world.root()).constData(), &here), 0);
    ASSERT_EQ(::stat(QFile::encodeName(shm.path()).constData(), &there), 0);
    if (here.st_dev == there.st_dev) GTEST_SKIP() << "/dev/shm and the sync folder share one file system here";

    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    // Signed in as the sign-in leaves it: the account's record (which the settings page fetches
    // again) and the sync folder stored for that account.
    auto& registry = DependencyRegistry::instance();
    StoreJson user = StoreJson::object();
    user["userId"] = world.fakeCloud().withModel([](fake_cloud::CloudModel& model) { return model.users.front().userId; });
    registry.find<AuthService>()->userBox().write(auth_keys::user, user);
    const auto settings = registry.find<SettingsService>();
    settings->setRootPath(world.root());
    settings->setSyncDirConfirmed();
    world.cloud().write(QStringLiteral("Note\\seed.note"), "seeded note");
    world.cloud().write(QStringLiteral("Document\\Books\\b.pdf"), "seeded pdf");
    startAsTheHomeDoes();
    ASSERT_TRUE(advanceUntil([&] { return connected(); }));
    ASSERT_TRUE(advanceUntil([&] { return settledWith(0, SocketStatus::syncFinish); })) << shown();
    const TreeSnapshot before = world.local().snapshot();
    ASSERT_EQ(before, world.cloud().snapshot());
    const QStringList files{QStringLiteral("Note/seed.note"), QStringLiteral("Document/Books/b.pdf")};
    std::map<QString, std::optional<std::pair<qint64, qint64>>> times;
    for (const QString& file : files) times[file] = modifiedAt(world.root() + u'/' + file);

    // The services the program starts, and the shell's part of the change as it registers it.
    const auto folders = registry.put(
        std::make_shared<SyncDirectoryService>(std::make_shared<SyncDirectoryWidgetPrompts>(), std::make_shared<AppDatabaseSyncHistory>()));
    runTask(folders->init());
    bridge = std::make_unique<shell::SyncOverlayBridge>();
    runTask(bridge->init());
    ASSERT_EQ(bridge->syncRoot(), platformPathRules().canonical(world.root()));
    const auto knowledge = std::make_shared<IdleKnowledgeSync>();
    auto& factory = FileOpenServiceFactory::instance();
    factory.registerCallback(QStringLiteral("isFileSyncRunning"), [this] { return syncManager->isFileSyncRunning(); });
    factory.registerCallback(QStringLiteral("prepareSyncDirectoryMigration"),
                             [this, knowledge] { return shell::prepareSyncDirectoryMigration(syncManager, knowledge); });
    factory.registerCallback(QStringLiteral("finishSyncDirectoryMigration"),
                             [this] { return shell::finishSyncDirectoryMigration(bridge.get(), syncManager); });
    const QString target = shm.path() + QStringLiteral("/Inkwarden");
    ASSERT_TRUE(QDir().mkpath(target));
    const auto picks = std::make_shared<int>(0);
    assistant::routes::initServices([target, picks]() -> QCoro::Task<std::optional<QString>> {
        ++*picks;
        co_return target;
    });

    const std::size_t requestsBefore = world.fakeCloud().requests().size();
    const std::size_t fullSyncsBefore = fullSyncStarts();
    assistant::SettingsPage page;
    page.resize(480, 900);
    page.show();
    ASSERT_TRUE(waitUntil([&] { return page.row(QStringLiteral("Set Sync Folders")) != nullptr; }));
    assistant::SimpleTile* row = page.row(QStringLiteral("Set Sync Folders"));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(row, &release);
    QStringList dialogs;
    ASSERT_TRUE(advanceUntil([&] {
        if (ui::MessageDialog* dialog = openMessageDialog()) {
            dialogs << dialog->titleLabel()->text();
            if (buttonText(dialog->cancelButton()) == QStringLiteral("Select New Folder")) qobject_cast<QPushButton*>(dialog->cancelButton())->click();
            else if (dialog->titleLabel()->text() == QStringLiteral("Change Sync Folder")) qobject_cast<QPushButton*>(dialog->confirmButton())->click();
        }
        return toastTexts().contains(QStringLiteral("SyncFolderChangeSuccessful"));
    })) << dialogs.join(u',').toStdString();
    EXPECT_EQ(*picks, 1);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("Set Sync Folders"), QStringLiteral("Change Sync Folder")}));

    // The files stand in the new folder as they were, and only there.
    EXPECT_EQ(util::getLocalPath(), target);
    for (const QString& file : files) {
        QFile moved(target + u'/' + file);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(moved.readAll(), before.value(QString(file).replace(u'/', u'\\')));
        EXPECT_EQ(modifiedAt(moved.fileName()), times[file]) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(world.root() + u'/' + file));
    }
    EXPECT_EQ(bridge->syncRoot(), platformPathRules().canonical(target));

    // The engine, started again on the new folder, syncs sides that are equal.
    const auto press = std::make_shared<ButtonPress>();
    QCoro::Task<> pressed = pressSyncButton(press);
    ASSERT_TRUE(advanceUntil([&] { return press->done && !engine->isFileSyncRunning(); })) << shown();
    EXPECT_GT(fullSyncStarts(), fullSyncsBefore);
    EXPECT_EQ(engine->state(), file_sync::STATE::SUCCESS);
    EXPECT_EQ(cloudChangesSince(requestsBefore), QStringList());
    EXPECT_EQ(world.cloud().snapshot(), before);
}

}  // namespace
}  // namespace iw::test
