// The sync-folder service: start-up, the readiness check with its dialog and recoveries, and the
// switch to an empty folder, with fake prompts and a fake sync table.

#include "sync_directory_fixture.h"

#include "core/app_paths.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/database/app_database.h"
#include "lib_base/sync_directory/app_database_sync_history.h"
#include "lib_base/sync_directory/sync_directory_service.h"

namespace iw::test {
namespace {

// Drives SyncDirectoryService through init, ensureSyncDirectoryReady, refreshHealth and the switch
// to an empty folder, and checks the state, the stored settings and the folders on disk. The
// stored root path and the confirmed flag go in through settings; fake prompts record dialogs and
// toasts, and callbacks registered by name stand for the folder picker and count follow-up
// requests. Two global flags affect the result, so SetUp resets them. A second fixture swaps the
// fake history for the real database and repeats the two rules that depend on the sync table.
const QStringList standardNames{"Note", "Document", "INBOX", "SCREENSHOT", "EXPORT", "MyStyle"};

// The service is built but not initialised, so a test can prepare settings and folders before it
// calls init. Tests that build another service pass the same fakes, so the prompts keep adding up
// across services.
class SyncDirectoryServiceTest : public SyncDirectoryTest {
protected:
    void SetUp() override {
        SyncDirectoryTest::SetUp();
        // Both flags are globals and would carry over from an earlier test in the same process.
        syncDirectoryMigrating = false;
        fullSyncCheckingDirectory = false;
        service = std::make_shared<SyncDirectoryService>(prompts, history);
        // The callbacks capture this fixture, so every SetUp registers them anew for its own
        // counters.
        FileOpenServiceFactory::instance().registerCallback("refreshSyncOverlayRoot", [this] { ++overlayRefreshes; });
        FileOpenServiceFactory::instance().registerCallback("requestFileSyncAfterDirectoryReady",
                                                            [this] { ++syncRequests; });
    }
    void TearDown() override {
        // Dropped before the base fixture takes down what the service was built on.
        service.reset();
        SyncDirectoryTest::TearDown();
    }
    void init() { drive(service->init(), clock); }
    bool ready() { return drive(service->ensureSyncDirectoryReady(), clock); }
    QString defaultFolder() const { return util::getDefaultSyncPath(); }
    // Only writes settings. The folder itself is not created, which
    // DeletedFolderIsMissingUntilChangeSyncDirMakesOne relies on.
    void confirm(const QString& folder) {
        settings->setRootPath(folder);
        settings->setSyncDirConfirmed();
    }
    static void expectStandardSubfolders(const QString& folder) {
        for (const QString& name : standardNames) EXPECT_TRUE(QFileInfo(folder + "/" + name).isDir()) << name.toStdString();
    }

    // Both fakes are made with the object itself, so they exist when SetUp passes them to the
    // service.
    std::shared_ptr<FakePrompts> prompts = std::make_shared<FakePrompts>();
    std::shared_ptr<FakeHistory> history = std::make_shared<FakeHistory>();
    std::shared_ptr<SyncDirectoryService> service;
    int overlayRefreshes = 0;
    int syncRequests = 0;
};

TEST_F(SyncDirectoryServiceTest, InitTable) {
    // The app's own folder for user 7 is not accepted as a sync folder. The row stores it with a
    // trailing slash, which must not hide the match.
    const QString userFolder = applicationSupportDir() + "/7";
    struct Row {
        const char* name;
        // Tells a key that was not stored (nullopt) from one stored as an empty string; both end
        // in the default unless the user has confirmed.
        std::optional<QString> stored;
        bool confirmed;
        std::optional<QString> expected;  // the stored path after init
    } rows[] = {
        {"AbsentBecomesDefault", std::nullopt, false, defaultFolder()},
        {"EmptyBecomesDefault", QString(""), false, defaultFolder()},
        {"UserFolderBecomesDefault", userFolder + "/", false, defaultFolder()},
        {"OtherStays", scratch("elsewhere"), false, scratch("elsewhere")},
        {"ConfirmedIsLeftAlone", QString(""), true, QString("")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the row before, above all its confirmed flag, which would keep init from setting
        // a default.
        settings->settingsBox().erase();
        settings->setRootPath(row.stored);
        if (row.confirmed) settings->setSyncDirConfirmed();
        int writes = 0;
        // Registered after the row has stored its own path, so only writes made by init are
        // counted.
        auto stopListening = settings->settingsBox().listenKey("rootPath_7", [&](const StoreJson&) { ++writes; });
        service = std::make_shared<SyncDirectoryService>(prompts, history);
        init();
        stopListening();
        EXPECT_EQ(settings->rootPath(), row.expected);
        // For a confirmed user the stored and the expected path are equal, so the value alone
        // would not reveal a needless rewrite. The count does.
        if (row.confirmed) {
            EXPECT_EQ(writes, 0);
        }
    }
}

TEST_F(SyncDirectoryServiceTest, InitDeletesLegacyPartStorage) {
    // Both files named partStorage go whatever their extension, and keep.txt shows that the rest
    // of the folder is left alone.
    for (const char* name : {"partStorage.gs", "partStorage.bak", "keep.txt"}) makeFile(defaultFolder() + "/" + name);
    init();
    EXPECT_FALSE(exists(defaultFolder() + "/partStorage.gs"));
    EXPECT_FALSE(exists(defaultFolder() + "/partStorage.bak"));
    EXPECT_TRUE(exists(defaultFolder() + "/keep.txt"));
}

TEST_F(SyncDirectoryServiceTest, ExistingFolderOfUnconfirmedUserIsConfirmedSilently) {
    // An empty first value selects the default folder in the next line. The scratch folder must
    // end up as custom, the default one as not custom.
    for (const auto& [folder, custom] : {std::pair{scratch("mine"), true}, {QString(), false}}) {
        const QString path = folder.isEmpty() ? defaultFolder() : folder;
        settings->settingsBox().erase();
        settings->setRootPath(path);
        // The folder must exist before init: that is what leads to the silent confirmation.
        // FirstRunStartSync has no folder and gets the dialog instead.
        makeFolder(path);
        service = std::make_shared<SyncDirectoryService>(prompts, history);
        init();
        EXPECT_TRUE(settings->syncDirConfirmed());
        EXPECT_EQ(settings->syncDirIsCustom(), custom);
        expectStandardSubfolders(path);
        EXPECT_EQ(service->state(), SyncDirectoryState::ready);
    }
    EXPECT_TRUE(prompts->shownFor.isEmpty());
}

TEST_F(SyncDirectoryServiceTest, FirstRunStartSync) {
    init();
    EXPECT_EQ(service->state(), SyncDirectoryState::notConfigured);
    // Init alone leaves the disk untouched; the folder appears only once the dialog has been
    // answered.
    EXPECT_FALSE(exists(defaultFolder()));
    EXPECT_TRUE(ready());
    EXPECT_EQ(prompts->shownFor, QStringList{defaultFolder()});
    EXPECT_EQ(settings->rootPath(), defaultFolder());
    EXPECT_TRUE(settings->syncDirConfirmed());
    EXPECT_FALSE(settings->syncDirIsCustom());
    expectStandardSubfolders(defaultFolder());
    EXPECT_EQ(service->state(), SyncDirectoryState::ready);
    EXPECT_EQ(service->displayPath(), defaultFolder());
    // One successful set-up gives exactly one overlay refresh and one sync request.
    EXPECT_EQ(overlayRefreshes, 1);
    EXPECT_EQ(syncRequests, 1);

    // Stands for a check made from within a full sync. The folder is ready by now, so the counters
    // and the number of dialogs must all stay at 1.
    fullSyncCheckingDirectory = true;
    EXPECT_TRUE(ready());
    EXPECT_EQ(syncRequests, 1) << "the engine's own check requests no second sync";
    EXPECT_EQ(overlayRefreshes, 1);
    EXPECT_EQ(prompts->shownFor.size(), 1);
}

TEST_F(SyncDirectoryServiceTest, FirstRunChangeLink) {
    const QString picked = work.path() + QStringLiteral("/x/Pick");
    // One answer is used up per press: the first, empty one counts as no choice, the second is the
    // folder. The two presses below match the two answers.
    QStringList answers{"", picked};
    FileOpenServiceFactory::instance().registerCallback("pickSyncDirectory", [&answers] {
        return QVariant(answers.takeFirst());
    });
    prompts->presses = {FakePrompts::Press::change, FakePrompts::Press::change};
    init();
    EXPECT_TRUE(ready());
    // The dialog hears false for the empty answer and stays open, then true for the picked path.
    EXPECT_EQ(prompts->answers, (std::vector<bool>{false, true})) << "no answer leaves the dialog open";
    EXPECT_EQ(settings->rootPath(), picked);
    EXPECT_TRUE(settings->syncDirIsCustom());
}

TEST_F(SyncDirectoryServiceTest, ConcurrentChecksShareOneDialogAndOneError) {
    init();
    // A QCoro task starts running when it is called, so the first check is already under way when
    // the second begins and can join it. Driving the first to its end before starting the second
    // would not test the sharing.
    QCoro::Task<bool> first = service->ensureSyncDirectoryReady();
    QCoro::Task<bool> second = service->ensureSyncDirectoryReady();
    EXPECT_TRUE(drive(std::move(first), clock));
    EXPECT_TRUE(drive(std::move(second), clock));
    EXPECT_EQ(prompts->shownFor.size(), 1);

    // A fresh user, so the dialog comes again, and this time it fails.
    signInAs(8);
    // Both callers must see the error of the one shared dialog, not just the caller that opened
    // it.
    prompts->failWith = "dialog broke";
    QCoro::Task<bool> failing1 = service->ensureSyncDirectoryReady();
    QCoro::Task<bool> failing2 = service->ensureSyncDirectoryReady();
    EXPECT_THROW(drive(std::move(failing1), clock), IwError);
    EXPECT_THROW(drive(std::move(failing2), clock), IwError);
    // One dialog from the first pair and one from the failing pair make 2.
    EXPECT_EQ(prompts->shownFor.size(), 2);
    // The fake would go on failing otherwise. A failed check must not be remembered, so the next
    // call opens dialog number 3.
    prompts->failWith.reset();
    EXPECT_TRUE(ready()) << "the next call starts a new check";
    EXPECT_EQ(prompts->shownFor.size(), 3);
}

TEST_F(SyncDirectoryServiceTest, DeletedFolderIsMissingUntilChangeSyncDirMakesOne) {
    const QString folder = scratch("Sync");
    // Confirmed but absent on disk: this pair is what separates missing from notConfigured.
    confirm(folder);
    init();
    EXPECT_EQ(service->state(), SyncDirectoryState::missing);
    EXPECT_FALSE(exists(folder)) << "a health check does not recreate the folder";
    for (bool answer : {false, true}) {
        // Each round registers its own handler under the same name. The folder is made inside the
        // handler, so the check has to look at the disk again after a true answer.
        FileOpenServiceFactory::instance().registerCallback("changeSyncDir", [&, answer]() -> QCoro::Task<bool> {
            if (answer) makeFolder(folder);
            co_return answer;
        });
        EXPECT_EQ(ready(), answer);
    }
    EXPECT_EQ(service->state(), SyncDirectoryState::ready);
    EXPECT_TRUE(prompts->shownFor.isEmpty());
}

TEST_F(SyncDirectoryServiceTest, FailingProbeIsPermissionDenied) {
    const QString folder = scratch("Locked");
    makeFolder(folder);
    confirm(folder);
    // The folder exists and only the write of the probe file is refused, so the state must come
    // from the probe and not from a test for existence.
    fs.failOn(FsOp::write, folder + "/.iw_perm_test", EACCES);
    init();
    EXPECT_EQ(service->state(), SyncDirectoryState::permissionDenied);
    EXPECT_FALSE(ready());
    // A confirmed folder without access brings a toast and no request to sync.
    EXPECT_EQ(prompts->toasts, QStringList{"Unable to access sync folder"});
    EXPECT_EQ(syncRequests, 0);
}

TEST_F(SyncDirectoryServiceTest, MigratingSuspendsHealthAndReadiness) {
    init();
    service->setMigrating(true);
    EXPECT_TRUE(syncDirectoryMigrating);
    // The health check must leave the state at migrating and not overwrite it with what it would
    // find on disk.
    drive(service->refreshHealth(), clock);
    EXPECT_EQ(service->state(), SyncDirectoryState::migrating);
    EXPECT_FALSE(ready());
    // While a migration runs the check answers false silently, with neither dialog nor toast.
    EXPECT_TRUE(prompts->shownFor.isEmpty());
    EXPECT_TRUE(prompts->toasts.isEmpty());
    // With no unfinished move to hold it, this clears the flag at once.
    service->setMigrating(false);
    EXPECT_FALSE(syncDirectoryMigrating);
}

TEST_F(SyncDirectoryServiceTest, SwitchToEmptyDirectoryEmptiesTheTableFirst) {
    init();
    history->rows = 3;
    std::optional<int> rowsWhenStored;
    // Reads the row count at the moment the new path is stored. A result of 0 proves that the
    // table was emptied first; 3 would mean the wrong order, and no value that the path was not
    // written.
    auto stop = settings->settingsBox().listenKey("rootPath_7", [&](const StoreJson&) { rowsWhenStored = history->rows; });
    drive(service->switchToEmptyDirectoryAndResync(scratch("Fresh")), clock);
    stop();
    EXPECT_EQ(rowsWhenStored, 0);
    EXPECT_EQ(settings->rootPath(), scratch("Fresh"));
    EXPECT_TRUE(settings->syncDirIsCustom());
    EXPECT_EQ(service->state(), SyncDirectoryState::ready);
}

TEST_F(SyncDirectoryServiceTest, HistoryThatAppearsAfterInitConfirmsWithoutDialog) {
    auto late = std::make_shared<FakeHistory>();
    late->broken = true;  // no database yet at start-up
    service = std::make_shared<SyncDirectoryService>(prompts, late);
    init();
    EXPECT_EQ(service->state(), SyncDirectoryState::notConfigured);
    // The history becomes readable with one row only after init has settled on notConfigured, so
    // the readiness check must ask it again and not rely on the answer from start-up.
    late->broken = false;
    late->rows = 1;
    EXPECT_TRUE(ready());
    EXPECT_TRUE(prompts->shownFor.isEmpty());
    expectStandardSubfolders(defaultFolder());
}

}  // namespace
}  // namespace iw::test

namespace iw::test {
namespace {

// The same two rules against the real app database, registered after the service started.
class SyncDirectoryWithAppDatabase : public SyncDirectoryServiceTest {
protected:
    // Replaces the service built by the base before init has run, so the fake history is not
    // asked.
    void SetUp() override {
        SyncDirectoryServiceTest::SetUp();
        service = std::make_shared<SyncDirectoryService>(prompts, std::make_shared<AppDatabaseSyncHistory>());
    }
    void TearDown() override {
        // The database exists only if the test opened it. It is closed before it leaves the
        // registry, and both happen before the base fixture is torn down.
        if (database) {
            runTask(database->close());
            DependencyRegistry::instance().remove<db::AppDatabase>({}, RemoveMode::force);
        }
        SyncDirectoryServiceTest::TearDown();
    }
    void openDatabaseWithOneRow() {
        db::DatabaseSettings dbSettings{QStringLiteral("Tq4x9Pm2Lr7Zk3Wd"), [] { return util::resolveSyncPath(); }};
        database = DependencyRegistry::instance().put(std::make_shared<db::AppDatabase>("7", dbSettings));
        // The insert must wait until the database reports ready. One row is enough to count as
        // sync history.
        runTask(database->ready());
        runTask(database->executor().execute("INSERT INTO file_sync_info (path) VALUES ('Note/a.note')"));
    }
    std::int64_t rows() {
        const db::SqlResult result = runTask(database->executor().select("SELECT COUNT(*) AS c FROM file_sync_info"));
        return std::get<std::int64_t>(result.value(0, "c"));
    }
    std::shared_ptr<db::AppDatabase> database;
};

TEST_F(SyncDirectoryWithAppDatabase, LateHistoryConfirmsAndSwitchEmptiesTheTableFirst) {
    init();
    EXPECT_EQ(service->state(), SyncDirectoryState::notConfigured);
    // Opened only after init, so the service starts without a database and must find it in the
    // registry later.
    openDatabaseWithOneRow();
    EXPECT_TRUE(ready());
    EXPECT_TRUE(prompts->shownFor.isEmpty());
    expectStandardSubfolders(defaultFolder());

    // Issued when the key is written, so it runs on the database's worker right after whatever
    // came before the write.
    std::optional<QCoro::Task<db::SqlResult>> countWhenStored;
    auto stop = settings->settingsBox().listenKey("rootPath_7", [&](const StoreJson&) {
        // Keeps the count from the first write only; a later write of the key must not replace it.
        if (!countWhenStored) countWhenStored = database->executor().select("SELECT COUNT(*) AS c FROM file_sync_info");
    });
    drive(service->switchToEmptyDirectoryAndResync(scratch("Fresh")), clock);
    stop();
    // Stops the test here if the path was not stored, since the next line dereferences the
    // optional.
    ASSERT_TRUE(countWhenStored);
    // Awaited only after the switch, yet it holds the count from the time of the write. The line
    // below then checks that the table is still empty at the end.
    EXPECT_EQ(std::get<std::int64_t>(runTask(std::move(*countWhenStored)).value(0, "c")), 0);
    EXPECT_EQ(rows(), 0);
}

}  // namespace
}  // namespace iw::test
