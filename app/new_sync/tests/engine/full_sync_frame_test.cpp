// The frame of a full sync and the guard of the sync folder: what happens around the phases
// (binding, synchronous start and end, server choice, the listener's steps) and the runs that
// must change nothing because the sync folder is not the one the records describe.

#include "engine_fixture.h"

#include "lib_base/app_config.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/server_addresses.h"
#include "lib_base/file_open_service_factory.h"
#include "new_sync/utils/sync_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>

#include "new_sync/task/full_sync_task.h"

namespace iw::file_sync::test {
namespace {

using FullSyncFrameTest = EngineTest;

using iw::test::fake_cloud::CloudModel;

// A failed run: the queue cancels what it held after the failure.
const std::vector<S> failedRun{S::manual_running, S::manual_failed, S::manual_canceled};

// The bodies of the synchronous-end requests, in order.
QStringList syncEnds(SyncWorld& w) {
    QStringList ends;
    for (const auto& request : w.fakeCloud().requests()) {
        if (request.path.find("synchronous/end") != std::string::npos) ends << QString::fromStdString(request.body);
    }
    return ends;
}

bool heard(SyncWorld& w, const char* route) {
    for (const auto& request : w.fakeCloud().requests()) {
        if (request.path.find(route) != std::string::npos) return true;
    }
    return false;
}

void setFileServer(SyncWorld& w, const char* server) {
    w.fakeCloud().withModel([server](CloudModel& model) { model.users.front().fileServer = server; });
}

TEST_F(FullSyncFrameTest, RunsBetweenSynchronousStartAndEnd) {
    world->seedSynced({{"Note\\a.note", "a"}});
    world->local().modify("Note\\a.note", "new");
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    QStringList order;
    for (const auto& request : world->fakeCloud().requests()) {
        const QString path = QString::fromStdString(request.path);
        if (path.contains(QLatin1String("synchronous/start"))) order << QStringLiteral("start");
        if (path.contains(QLatin1String("upload/finish"))) order << QStringLiteral("upload");
        if (path.contains(QLatin1String("synchronous/end"))) order << QStringLiteral("end");
    }
    EXPECT_EQ(order, QStringList({"start", "upload", "end"}));
    ASSERT_EQ(syncEnds(*world).size(), 1);
    EXPECT_TRUE(syncEnds(*world).front().contains(QLatin1String("\"Y\""))) << syncEnds(*world).front().toStdString();
    EXPECT_EQ(world->listener()->scanSteps, std::vector<int>({0, 1, 2, 3, 4, 5}));
}

TEST_F(FullSyncFrameTest, NoWorkAddsNoTasks) {
    // The first run ties the six root folders to their cloud entries.
    world->fullSync();
    world->listener()->addedTasks.clear();
    world->listener()->tasksCompleted = 0;
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    EXPECT_TRUE(world->listener()->addedTasks.empty());
    EXPECT_EQ(world->listener()->tasksCompleted, 0);
}

TEST_F(FullSyncFrameTest, UnboundTabletStopsBeforeTheStart) {
    for (const char* bind : {"U", "N"}) {
        SCOPED_TRACE(bind);
        world.reset();
        world = std::make_unique<SyncWorld>();
        world->fakeCloud().withModel([bind](CloudModel& model) { model.users.front().bindValue = bind; });
        EXPECT_EQ(world->fullSync(), failedRun);
        EXPECT_FALSE(heard(*world, "synchronous/start"));
        ASSERT_EQ(world->errors().size(), 1);
        world.reset();
    }
}

TEST_F(FullSyncFrameTest, ServerChoice) {
    struct Row {
        const char* name;
        std::optional<bool> answer;  // none: no callback registered
        bool succeeds;
    } rows[] = {
        {"no server and no choice made", std::nullopt, false},
        {"no server, the user chose none", false, false},
        {"no server, the user chose one", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();
        world = std::make_unique<SyncWorld>();
        setFileServer(*world, "");
        QStringList asked;
        if (row.answer) {
            const bool answer = *row.answer;
            FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [&asked, answer](QVariant route) {
                asked << route.toString();
                return QVariant(answer);
            });
        }
        const std::vector<S> statuses = world->fullSync();
        EXPECT_EQ(statuses, row.succeeds ? std::vector<S>({S::manual_running, S::manual_success}) : failedRun);
        if (row.answer) {
            EXPECT_EQ(asked, QStringList({"/selectServer"}));
        }
        EXPECT_EQ(world->errors().size(), row.succeeds ? 0 : 1);
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](QVariant) { return QVariant(); });
        world.reset();
    }
}

TEST_F(FullSyncFrameTest, RecordsOfOneIdAndVanishedFiles) {
    const auto ids = world->seedSynced({{"Note\\a.note", "a"}, {"Note\\gone.note", "g"}});
    {
        // Two more records of a's id without a path, as an interrupted repair leaves them.
        SyncRecord extra = *world->recordOf("Note\\a.note");
        for (const char* marker : {"Note\\x_delete_1", "Note\\y_delete_2"}) {
            SyncCompanion companion = extra.toCompanion();
            companion.id = {};
            companion.path = std::optional<QString>();
            companion.deletePath = std::optional<QString>(QString::fromLatin1(marker));
            iw::test::runTask(FileSyncInfoDao::current().insertOne(companion));
        }
    }
    // Removed while the program was closed: only the scan finds it.
    QFile::remove(world->local().diskPath("Note\\gone.note"));
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    expectBothSides({{"Note\\a.note", "a"}});
    EXPECT_EQ(iw::test::runTask(FileSyncInfoDao::current().loadByServerId(ids.at("Note\\a.note"))).size(), 1u);
    EXPECT_EQ(world->cloud().recycled(), QStringList({"gone.note"}));
}

// Acts at one step of the full sync it reports to (as a user would between two phases).
class StepListener : public IFileSyncListener {
public:
    void onScanFiles(int step) override {
        if (step == atStep && act) act();
    }
    void onAddTasks(int) override {}
    void onTaskCompleted() override {}
    void onSynced(const QString&) override {}
    void onSkipped(ErrorCode, const std::optional<QString>&) override {}
    void onOperation(const FileOperation&, qint64, qint64) override {}
    void onOperationComplete(const FileOperation&) override {}
    int atStep = 3;  // the cloud tree was read
    std::function<void()> act;
};

// Runs the task outside the queue and waits for its synchronous end; answers whether the run
// failed (the queue would report that failure).
bool runToTheEnd(const std::shared_ptr<FullSyncTask>& task) {
    bool failed = false;
    try {
        iw::test::runTask(task->run());
    } catch (const std::exception&) {
        failed = true;
    }
    QElapsedTimer waited;
    waited.start();
    while (!task->hasEnded() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(task->hasEnded());
    return failed;
}

TEST_F(FullSyncFrameTest, CancelDuringTheRun) {
    world->seedSynced({{"Note\\a.note", "a"}});
    world->local().modify("Note\\a.note", "new");
    TaskContext context = world->newContext();
    const auto listener = std::make_shared<StepListener>();
    const auto task = std::make_shared<FullSyncTask>(context.cloudMgr, context.store, listener, context.callback);
    listener->act = [raw = task.get()] { raw->cancel(); };
    world->statuses().clear();
    EXPECT_FALSE(runToTheEnd(task));
    EXPECT_EQ(world->statuses(), std::vector<S>({S::manual_canceled}));
    EXPECT_FALSE(heard(*world, "upload"));
    ASSERT_FALSE(syncEnds(*world).isEmpty());
    EXPECT_TRUE(syncEnds(*world).back().contains(QLatin1String("\"N\"")));
}

TEST_F(FullSyncFrameTest, CloudEntryWithAnUnsafePathIsSkipped) {
    const auto ids = world->seedSynced({{"Note\\a.note", "a"}});
    const QString id = ids.at("Note\\a.note");
    world->fakeCloud().withModel([&id](CloudModel& model) {
        for (auto& entry : model.entries) {
            if (entry.id == id.toStdString()) entry.fileName = "..";
        }
    });
    const std::size_t before = world->fakeCloud().requests().size();
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    EXPECT_EQ(world->local().read("Note\\a.note"), "a");
    bool skipped = false;
    for (const auto& skip : world->listener()->skipped) skipped = skipped || skip.code == ErrorCode::PATH_ILLEGAL;
    EXPECT_TRUE(skipped);
    const auto requests = world->fakeCloud().requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QString path = QString::fromStdString(requests[i].path);
        for (const char* verb : {"create_folder", "move", "copy", "delete", "upload"}) {
            EXPECT_FALSE(path.contains(QLatin1String(verb))) << path.toStdString();
        }
    }
}

// Each row breaks the sync folder after a synced start; the run must fail with PATH_ILLEGAL
// and change nothing, and once the folder is back the next run converges.
TEST_F(FullSyncFrameTest, SyncFolderGuard) {
    struct Row {
        const char* name;
        std::function<void(SyncWorld&)> breakIt;
        std::function<void(SyncWorld&)> mend;
    } rows[] = {
        {"the sync folder removed",
         [](SyncWorld& w) { ASSERT_TRUE(QDir().rename(w.root(), w.root() + ".away")); },
         [](SyncWorld& w) { ASSERT_TRUE(QDir().rename(w.root() + ".away", w.root())); }},
        {"the root set to a missing path",
         [](SyncWorld& w) { DependencyRegistry::instance().find<SettingsService>()->setRootPath(w.home() + "/missing"); },
         [](SyncWorld& w) { DependencyRegistry::instance().find<SettingsService>()->setRootPath(w.root()); }},
        {"the sync folder replaced by empty root folders, as an unmounted drive's mount point",
         [](SyncWorld& w) {
             ASSERT_TRUE(QDir().rename(w.root(), w.root() + ".away"));
             for (const QString& name : localRoots()) QDir().mkpath(w.root() + "/" + name);
         },
         [](SyncWorld& w) {
             QDir(w.root()).removeRecursively();
             ASSERT_TRUE(QDir().rename(w.root() + ".away", w.root()));
         }},
        {"the sync folder swapped for another one once the scan read the last root folder",
         [](SyncWorld& w) {
             w.files().onceAfterList(w.root() + "/" + localRoots().last(), [&w] {
                 QDir().rename(w.root(), w.root() + ".away");
                 for (const QString& name : localRoots()) QDir().mkpath(w.root() + "/" + name);
                 QFile other(w.root() + "/Note/other.note");
                 if (other.open(QIODevice::WriteOnly)) other.write("other");
             });
         },
         [](SyncWorld& w) {
             QDir(w.root()).removeRecursively();
             ASSERT_TRUE(QDir().rename(w.root() + ".away", w.root()));
         }},
    };
    const TreeSnapshot tree{{"Note\\a.note", "a"}, {"Note\\F", folder}, {"Note\\F\\b.note", "b"}, {"Document\\c.pdf", "c"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();
        world = std::make_unique<SyncWorld>();
        world->seedSynced({{"Note\\a.note", "a"}, {"Note\\F\\b.note", "b"}, {"Document\\c.pdf", "c"}});
        world->fullSync();  // the root folders' records too
        const auto recordsBefore = world->records();
        row.breakIt(*world);
        const std::size_t requestsBefore = world->fakeCloud().requests().size();
        EXPECT_EQ(world->fullSync(), failedRun);
        const auto requests = world->fakeCloud().requests();
        for (std::size_t i = requestsBefore; i < requests.size(); ++i) {
            const QString path = QString::fromStdString(requests[i].path);
            for (const char* verb : {"create_folder", "move", "copy", "delete", "upload"}) {
                EXPECT_FALSE(path.contains(QLatin1String(verb))) << path.toStdString();
            }
        }
        EXPECT_EQ(world->records(), recordsBefore);
        ASSERT_EQ(world->errors().size(), 1);
        const QString root = DependencyRegistry::instance().find<SettingsService>()->rootPath().value_or(QString());
        EXPECT_TRUE(world->errors().front().contains(root)) << world->errors().front().toStdString();
        ASSERT_FALSE(syncEnds(*world).isEmpty());
        EXPECT_TRUE(syncEnds(*world).back().contains(QLatin1String("\"N\"")));
        row.mend(*world);
        EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
        expectBothSides(tree);
        world.reset();
    }
}

TEST_F(FullSyncFrameTest, SignOutDuringTheRunEndsWithTheKeptTokenOnce) {
    const auto auth = DependencyRegistry::instance().find<AuthService>();
    const QString token = auth->token().value_or(QString());
    TaskContext context = world->newContext();
    const auto listener = std::make_shared<StepListener>();
    listener->act = [&auth] { auth->logout(); };
    const auto task = std::make_shared<FullSyncTask>(context.cloudMgr, context.store, listener, context.callback);
    // What the run still asks of the cloud after the sign-out is refused.
    EXPECT_TRUE(runToTheEnd(task));
    const_cast<QStringList&>(world->errors()).clear();
    std::vector<iw::test::RecordedRequest> ends;
    for (const auto& request : world->fakeCloud().requests()) {
        if (request.path.find("synchronous/end") != std::string::npos) ends.push_back(request);
    }
    ASSERT_EQ(ends.size(), 1u) << "the kept token serves one end only";
    EXPECT_EQ(QString::fromStdString(ends.front().header("x-access-token")), token);
    EXPECT_TRUE(QString::fromStdString(ends.front().body).contains(QLatin1String("\"N\"")));
    EXPECT_FALSE(auth->token().has_value());
}

TEST_F(FullSyncFrameTest, AFailingRequestFailsTheRunAndEndsN) {
    world->seedSynced({{"Note\\a.note", "a"}});
    world->fakeCloud().setFault("POST", "file/2/files/list_folder", {.status = 500});
    EXPECT_EQ(world->fullSync(), failedRun);
    ASSERT_EQ(world->errors().size(), 1);
    const_cast<QStringList&>(world->errors()).clear();
    ASSERT_EQ(syncEnds(*world).size(), 1);
    EXPECT_TRUE(syncEnds(*world).front().contains(QLatin1String("\"N\""))) << syncEnds(*world).front().toStdString();
    EXPECT_EQ(world->local().read("Note\\a.note"), "a");
    EXPECT_TRUE(mutatingRequests().isEmpty()) << mutatingRequests().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FullSyncFrameTest, APrivateCloudMakesNoServerChoice) {
    setFileServer(*world, "");
    world->fakeCloud().withModel([](CloudModel& model) { model.fullPathDisplay = true; });
    // Signed in at the fake cloud while the configured public server (in the world's
    // configuration file) is another.
    QFile config(world->home() + "/config.json");
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"api.testCnUrl": "https://public.invalid/api/", "api.testComUrl": "https://public.invalid/api/",
                    "api.prodCnUrl": "https://public.invalid/api/", "api.prodComUrl": "https://public.invalid/api/"})");
    config.close();
    AppConfig::reload();
    DependencyRegistry::instance().find<AuthService>()->setLastLoginUrl(world->fakeCloud().baseUrl());
    ASSERT_TRUE(F::isPrivate());
    QStringList asked;
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [&asked](QVariant route) {
        asked << route.toString();
        return QVariant(false);
    });
    world->cloud().write("Note\\x.note", "x");
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](QVariant) { return QVariant(); });
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(world->local().read("Note\\x.note"), "x");
}

TEST_F(FullSyncFrameTest, RootEntriesAreSyncedWithoutATaskAndEntriesOutsideTheRootsAreLeftOut) {
    world->fakeCloud().withModel([](CloudModel& model) { model.addFileAt("/OTHER/x.note", "outside"); });
    world->fullSync();  // ties the root folders to their entries
    world->listener()->synced.clear();
    const std::size_t before = world->listener()->completed.size();
    EXPECT_EQ(world->fullSync(), std::vector<S>({S::manual_running, S::manual_success}));
    for (const QString& root : localRoots()) EXPECT_TRUE(world->listener()->synced.contains(root)) << root.toStdString();
    for (std::size_t i = before; i < world->listener()->completed.size(); ++i) {
        const OperationType type = world->listener()->completed[i].operationType();
        EXPECT_TRUE(type == OperationType::scanFile || type == OperationType::scanList || type == OperationType::fetchList)
            << world->listener()->completed[i].toString().toStdString();
    }
    EXPECT_TRUE(world->local().snapshot().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(world->root() + "/OTHER"));
    for (const SyncRecord& record : world->records()) EXPECT_FALSE(record.path.value_or(QString()).contains("OTHER"));
}

}  // namespace
}  // namespace iw::file_sync::test
