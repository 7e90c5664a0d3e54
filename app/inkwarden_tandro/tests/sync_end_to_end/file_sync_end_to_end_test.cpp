// The file sync end to end, as the home window starts it for a signed-in user: the real sync
// manager and automatic sync over the app database, the folder watcher on inotify, the push
// client against a scripted socket.io peer, the fake cloud, the shell's sync-status and push
// socket services, all timers on one fake clock. One walk through a session: the connection's
// full sync, a saved file, pushed changes, the sync button, the minimised window, the log.
// A program of its own: it uses the process's push client and folder watcher.

#include "sync/auto_sync_wake_handler.h"
#include "sync/file_sync_manager.h"
#include "sync/file_sync_status_service.h"
#include "sync/push_socket_service.h"

#include "sync_world/sync_world.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

#include "file_explorer/file_container_controller.h"
#include "new_sync/auto_sync_wake.h"
#include "new_sync/monitor/directory_watch_service.h"
#include "new_sync/net/cloud_path_mapping.h"
#include "new_sync/sync_manager.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/socket_manager_client.h"
#include "sync_base/core/push_socket_client.h"
#include "window_manager/window_manager.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QFile>
#include <QUrlQuery>
#include <QWidget>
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
        auto& registry = DependencyRegistry::instance();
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

    // The full syncs the cloud has heard of (each starts with "synchronous/start").
    std::size_t fullSyncStarts() {
        const auto requests = world.fakeCloud().requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.path.find("synchronous/start") != std::string::npos;
        }));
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
    bool buttonDone = false;
    std::exception_ptr buttonError;
    auto button = [&]() -> QCoro::Task<> {
        try {
            QCoro::Task<> synced = DependencyRegistry::instance().find<shell::SyncStatusService>()->startAllSync();
            co_await std::move(synced);
        } catch (...) {
            buttonError = std::current_exception();
        }
        buttonDone = true;
    };
    QCoro::Task<> pressed = button();
    ASSERT_TRUE(advanceUntil([&] { return buttonDone; }));
    EXPECT_FALSE(buttonError);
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
    save(QStringLiteral("Note\\away.note"), "saved while minimised");
    ASSERT_TRUE(advanceUntil([&] { return peer.connectionCount() == 3 && connected(); }));
    ASSERT_TRUE(advanceUntil([&] {
        return world.cloud().snapshot().value(QStringLiteral("Note\\away.note")) == "saved while minimised" &&
               settledWith(from, SocketStatus::syncFinish);
    })) << shown();
    EXPECT_EQ(fullSyncStarts(), 5u);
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
    tab.enterMoveMode({file_explorer::FileEntity::fromPath(outside + QStringLiteral("/a:b.txt")),
                       file_explorer::FileEntity::fromPath(outside + QStringLiteral("/plain.txt"))},
                      true, true);
    tab.moveLastSelect();
    ASSERT_TRUE(advanceUntil([&] {
        const TreeSnapshot cloud = world.cloud().snapshot();
        return cloud.contains(QStringLiteral("Note\\a_b.txt")) && cloud.contains(QStringLiteral("Note\\plain.txt")) &&
               settledWith(from, SocketStatus::syncFinish);
    })) << shown();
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

}  // namespace
}  // namespace iw::test
