// The frame of a full sync and the guard of the sync folder: what happens around the phases
// (binding, synchronous start and end, server choice, the listener's steps) and the runs that
// must change nothing because the sync folder is not the one the records describe.

#include "engine_fixture.h"

#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "new_sync/utils/sync_paths.h"

#include <QCoreApplication>
#include <QDir>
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

// Cancels the full sync it reports to once the cloud tree was read.
class CancellingListener : public IFileSyncListener {
public:
    void onScanFiles(int step) override {
        if (step == 3 && task) task->cancel();
    }
    void onAddTasks(int) override {}
    void onTaskCompleted() override {}
    void onSynced(const QString&) override {}
    void onSkipped(ErrorCode, const std::optional<QString>&) override {}
    void onOperation(const FileOperation&, qint64, qint64) override {}
    void onOperationComplete(const FileOperation&) override {}
    FullSyncTask* task = nullptr;
};

TEST_F(FullSyncFrameTest, CancelDuringTheRun) {
    world->seedSynced({{"Note\\a.note", "a"}});
    world->local().modify("Note\\a.note", "new");
    TaskContext context = world->newContext();
    const auto listener = std::make_shared<CancellingListener>();
    const auto task = std::make_shared<FullSyncTask>(context.cloudMgr, context.store, listener, context.callback);
    listener->task = task.get();
    world->statuses().clear();
    iw::test::runTask(task->run());
    QElapsedTimer waited;
    waited.start();
    while (!task->hasEnded() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(task->hasEnded());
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
    };
    const TreeSnapshot tree{{"Note\\a.note", "a"}, {"Note\\F", folder}, {"Note\\F\\b.note", "b"}, {"Document\\c.pdf", "c"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.reset();
        world = std::make_unique<SyncWorld>();
        world->seedSynced({{"Note\\a.note", "a"}, {"Note\\F\\b.note", "b"}, {"Document\\c.pdf", "c"}});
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

}  // namespace
}  // namespace iw::file_sync::test
