// The home controller over real stores and databases, recording neighbours and a fake clock.

#include "ui/home/home_logic.h"

#include "app/initial_route.h"
#include "app/my_app.h"
#include "app/quit_request.h"
#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/database/app_database.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/guarded_context.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/dialog_presenter.h"
#include "navigation/navigator.h"
#include "note_data_layer.h"
#include "note_fixture/paged_note.h"
#include "plugin_note/activity/controllers/note_controller.h"
#include "plugin_note/activity/states/note_state.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/domain/usecases/get_layer_images_usecase.h"
#include "routes/route_tables.h"
#include "shell_stores.h"
#include "shared_prefs/shared_preferences.h"
#include "sync/sync_overlay_bridge.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"
#include "test_support/qt_printers.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "tray/tray.h"
#include "window_manager/window_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace iw::shell {
namespace {

using Journal = std::shared_ptr<QStringList>;

// A call leaves one line and does nothing else, so the order of the home's steps can be read from
// the journal shared by all recorders.
struct RecordingSocket final : SocketManagerService {
    Journal journal;
    explicit RecordingSocket(Journal j) : journal(std::move(j)) {}
    void start() override { *journal << QStringLiteral("socket.start"); }
    void stop() override { *journal << QStringLiteral("socket.stop"); }
    void switchAutoSync() override { *journal << QStringLiteral("socket.switchAutoSync"); }
    void onUserFileActivity() override { *journal << QStringLiteral("socket.activity"); }
    void stopClient() override { *journal << QStringLiteral("socket.stopClient"); }
};

struct RecordingSyncManager final : SyncManager {
    Journal journal;
    explicit RecordingSyncManager(Journal j) : journal(std::move(j)) {}
    void init() override { *journal << QStringLiteral("syncManager.init"); }
    void cancel() override { *journal << QStringLiteral("syncManager.cancel"); }
    void setOverlayBridge(SyncOverlayBridge*) override { *journal << QStringLiteral("syncManager.overlay"); }
    bool isFileSyncRunning() const override { return false; }
    // This and ensureConnected() leave no line, so the tests that compare whole stretches of the
    // journal do not notice calls to them.
    QCoro::Task<> startFullSync() override { co_return; }
    void ensureConnected() override {}
};

struct RecordingKnowledgeSync final : KnowledgeSyncManager {
    Journal journal;
    explicit RecordingKnowledgeSync(Journal j) : journal(std::move(j)) {}
    // Reports itself initialised from the beginning, yet the start sequence is still expected to
    // call init(), and a later sign-in reinitialize().
    bool isInitialized() const override { return true; }
    void init() override { *journal << QStringLiteral("knowledge.init"); }
    QCoro::Task<> reinitialize() override {
        *journal << QStringLiteral("knowledge.reinitialize");
        co_return;
    }
    QCoro::Task<> stopSync() override {
        *journal << QStringLiteral("knowledge.stop");
        throw IwError(QStringLiteral("maybe has stopped"));  // ignored by the sign-out branch
        // Not reached, but it makes the function a coroutine: the error is then kept in the task
        // and appears when the task is awaited, instead of leaving the call itself.
        co_return;
    }
    QCoro::Task<> startFullSync() override { co_return; }
    void dispose() override { *journal << QStringLiteral("knowledge.dispose"); }
    KnowledgeSyncMessage lastMessage() const override { return {}; }
    std::optional<QString> statusText() const override { return std::nullopt; }
};

struct RecordingWatcher final : DocumentFileWatcher {
    Journal journal;
    explicit RecordingWatcher(Journal j) : journal(std::move(j)) {}
    void startListen() override { *journal << QStringLiteral("watcher.start"); }
    void stopListen() override { *journal << QStringLiteral("watcher.stop"); }
};

struct RecordingKnowledgeStore final : KnowledgeStore {
    Journal journal;
    explicit RecordingKnowledgeStore(Journal j) : journal(std::move(j)) {}
    void refreshDatabase() override { *journal << QStringLiteral("knowledge.refreshDatabase"); }
    void refreshHome() override { *journal << QStringLiteral("knowledge.refreshHome"); }
};

struct RecordingTodo final : TodoMerge {
    Journal journal;
    explicit RecordingTodo(Journal j) : journal(std::move(j)) {}
    QCoro::Task<> runMergeOffer() override {
        *journal << QStringLiteral("merge.offer");
        co_return;
    }
    QCoro::Task<> showMergeToDefaultDialog(QString userId) override {
        *journal << QStringLiteral("todo.mergeToDefault ") + userId;
        co_return;
    }
    void removeController() override { *journal << QStringLiteral("todo.remove"); }
};

// The tests set `devices` and `reachable` directly, also between two clicks; the journal shows
// which address was targeted and checked.
struct FakeTabletLink final : TabletLink {
    Journal journal;
    std::vector<PairedTablet> devices;
    bool reachable = true;
    explicit FakeTabletLink(Journal j) : journal(std::move(j)) {}
    QCoro::Task<std::vector<PairedTablet>> getDevices() override {
        std::vector<PairedTablet> listed = devices;  // GCC 12 would move the member out
        co_return listed;
    }
    void setTargetAddress(const QString& address) override { *journal << QStringLiteral("link.target ") + address; }
    QCoro::Task<bool> checkPort(QString address) override {
        *journal << QStringLiteral("link.check ") + address;
        co_return reachable;
    }
    void searchDevice() override { *journal << QStringLiteral("link.search"); }
};

struct FakeBindQuery final : BindStatusQuery {
    // Empty until a test sets it. That may happen after the home has started, because the query
    // comes two seconds later on the fake clock.
    std::optional<QString> answer;
    QCoro::Task<std::optional<QString>> bindValue() override {
        // Answers from a copy, so the member keeps its value for a further query.
        std::optional<QString> value = answer;
        co_return value;
    }
};

struct RecordingNoteLibrary final : NoteLibrary {
    QCoro::Task<> initLocale() override { co_return; }
    QCoro::Task<bool> loadDefaultLanguage(QString) override { co_return true; }
};

struct PathRecordingOpener final : FileOpener {
    Journal journal;
    explicit PathRecordingOpener(Journal j) : journal(std::move(j)) {}
    QCoro::Task<> openFile(QString path, std::optional<int>) override {
        *journal << QStringLiteral("openFile ") + path;
        co_return;
    }
};

// Behaves as an idle service and writes nothing; its creation is journalled by the factory in
// neighbours().
struct RecordingStatus final : SyncStatusService {
    std::optional<QString> lastStatusText() const override { return std::nullopt; }
    std::optional<SyncErrorState> errorState() const override { return std::nullopt; }
    void showSocketStatus(SocketStatus, const QString&, std::optional<SyncErrorState>) override {}
    QCoro::Task<> startAllSync() override { co_return; }
};

// Takes the place of the platform's overlay plugin: it reports no support, gives each file as
// unsynced and completes its calls at once, so the bridge can run without a desktop shell.
class NoPlugin final : public overlay::SyncOverlayPlatform {
public:
    QCoro::Task<bool> isSupported() override { co_return false; }
    QCoro::Task<QString> getPlatformInfo() override { co_return QString(); }
    QCoro::Task<> setSyncRoot(QString) override { co_return; }
    QCoro::Task<std::optional<QString>> getSyncRoot() override { co_return std::nullopt; }
    QCoro::Task<> updateFileStatus(QString, overlay::SyncFileStatus) override { co_return; }
    QCoro::Task<> updateBatch(overlay::StatusBatch) override { co_return; }
    QCoro::Task<overlay::SyncFileStatus> getFileStatus(QString) override { co_return overlay::SyncFileStatus::unsynced; }
    QCoro::Task<> clearAll(QString) override { co_return; }
    QCoro::Task<> refreshShell(std::optional<QString>) override { co_return; }
    QCoro::Task<QString> repairOverlayIcons() override { co_return QString(); }
    QCoro::Task<QStringList> getRecentLogs() override { co_return QStringList(); }
};

// Builds the app with its main window and stores, but leaves the home controller for the test to
// start. What a test does before startHome(), such as signing in or replacing the route, is thus
// part of the state the home finds.
class HomeLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the app is built, so that waits begun while it starts already run on
        // the fake clock.
        clock_.install();
        overlay::SyncOverlayPlatform::setInstance(&plugin_);
        RouteTables().appendFeedbackRoute();
        prefs::useSharedPreferencesFile(temp_.path() + QStringLiteral("/prefs.json"));
        auto& registry = DependencyRegistry::instance();
        stores_ = std::make_unique<test::ShellStores>();
        auth_ = stores_->auth;
        settings_ = stores_->settings;
        // The database of the signed-out state, whose user is called "default". It is registered
        // as permanent, so removing it takes RemoveMode::force.
        registry.put(std::make_shared<db::AppDatabase>(QStringLiteral("default"), shellDatabaseSettings()),
                     {{}, Permanence::permanent});
        // Captures the shared journal rather than `this`: TearDown() leaves the callback
        // registered, and it stays valid after the fixture is gone.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("backToHome"),
                                                            [journal = journal_] { *journal << QStringLiteral("backToHome"); });
        bridge_ = std::make_unique<SyncOverlayBridge>();
        app_.runMain({});
        settle();
    }
    void TearDown() override {
        auto& registry = DependencyRegistry::instance();
        // The home goes first, before the services, database and stores it works with are taken
        // from under it.
        registry.remove<HomeLogic>();
        registry.remove<SyncStatusService>();
        registry.remove<SocketManagerService>();
        registry.remove<plugin_note::NoteController>();
        // The user-change test removes databases itself, so one may be absent if it stopped
        // halfway.
        if (registry.isRegistered<db::AppDatabase>()) {
            // The close is awaited, so the database is shut before its registration is dropped.
            test::runTask(registry.find<db::AppDatabase>()->close());
            registry.remove<db::AppDatabase>({}, RemoveMode::force);
        }
        if (app_.navigator()) app_.navigator()->closeDialogs();
        settle();
        auth_.reset();
        settings_.reset();
        stores_.reset();
        prefs::useSharedPreferencesFile({});
        // The platform instance is a member of the fixture and must not stay set after it.
        overlay::SyncOverlayPlatform::setInstance(nullptr);
        setClock(nullptr);
    }

    static db::DatabaseSettings shellDatabaseSettings();

    // The status and socket services are handed over as factories that write a line when called,
    // which shows when the home creates them. The bridge is passed as a plain pointer and stays
    // owned by the fixture, so it has to outlive the home. exitProcess records the code and
    // returns, so a quit leaves the test process running.
    HomeNeighbours neighbours() {
        return HomeNeighbours{
            .syncStatusService = [this] {
                *journal_ << QStringLiteral("syncStatus.register");
                return std::make_shared<RecordingStatus>();
            },
            .socketManagerService = [this] {
                *journal_ << QStringLiteral("socket.register");
                return std::make_shared<RecordingSocket>(journal_);
            },
            .installWakeHandler = [this](std::function<void()>) { *journal_ << QStringLiteral("wake.install"); },
            .syncManager = std::make_shared<RecordingSyncManager>(journal_),
            .knowledgeSync = std::make_shared<RecordingKnowledgeSync>(journal_),
            .documentWatcher = std::make_shared<RecordingWatcher>(journal_),
            .knowledgeStore = std::make_shared<RecordingKnowledgeStore>(journal_),
            .todoMerge = std::make_shared<RecordingTodo>(journal_),
            .tabletLink = tablets_,
            .bindStatusQuery = bindQuery_,
            .noteLibrary = std::make_shared<RecordingNoteLibrary>(),
            .fileOpener = std::make_shared<PathRecordingOpener>(journal_),
            .overlayBridge = bridge_.get(),
            .exitProcess = [this](int code) { exitCodes_ << code; },
        };
    }
    std::shared_ptr<HomeLogic> startHome() {
        // Registering the controller starts it; settle() then lets its start sequence run as far
        // as it can without the clock moving.
        auto home = DependencyRegistry::instance().put(std::make_shared<HomeLogic>(neighbours()));
        settle();
        return home;
    }
    // One pass is not enough, since a resumed coroutine may post its next step as a new event.
    // Eight turns are a fixed allowance, not a wait for a condition; settleUntil() is there for
    // work that other threads finish.
    void settle(int turns = 8) {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents();
            // processEvents() alone leaves deleteLater() requests pending when no event loop is
            // running, so they are sent explicitly.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Waits for work on the database workers.
    void settleUntil(const std::function<bool()>& done) {
        // Measured in real time, because worker threads do not follow the fake clock. Running out
        // of time is not reported here; the expectation after the call fails instead.
        QDeadlineTimer deadline(iw::test::kWaitBound);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Further turns after the condition holds, so that surplus journal lines arrive too and an
        // exact comparison can catch them.
        settle();
    }
    QStringList journalFrom(qsizetype start) const { return journal_->mid(start); }
    // Works through the stores alone: for 42 it sets "token-42" and then writes the user record. A
    // running home reacts to the change, and one started later finds the user signed in.
    void signIn(qint64 userId) {
        auth_->setToken(QStringLiteral("token-%1").arg(userId));
        auth_->userBox().write(auth_keys::user, StoreJson{{"userId", userId}});
    }
    QString databaseUser() const { return DependencyRegistry::instance().find<db::AppDatabase>()->userId(); }

    test::FakeClock clock_;
    NoPlugin plugin_;
    QTemporaryDir temp_;
    // Has to stay above the tablet link, whose initialiser copies this pointer.
    Journal journal_ = std::make_shared<QStringList>();
    std::shared_ptr<FakeTabletLink> tablets_ = std::make_shared<FakeTabletLink>(journal_);
    std::shared_ptr<FakeBindQuery> bindQuery_ = std::make_shared<FakeBindQuery>();
    std::unique_ptr<SyncOverlayBridge> bridge_;
    std::unique_ptr<test::ShellStores> stores_;
    std::shared_ptr<AuthService> auth_;
    std::shared_ptr<SettingsService> settings_;
    QList<int> exitCodes_;
    // Declared last, so the app and its window are destroyed while the clock, the plugin and the
    // temporary folder still exist.
    MyApp app_;
};

db::DatabaseSettings HomeLogicTest::shellDatabaseSettings() {
    return db::DatabaseSettings{QStringLiteral("test-passphrase"), [] { return applicationSupportDir() + QStringLiteral("/sync"); }};
}

TEST_F(HomeLogicTest, OnInitRegistersTheServicesOwnsTheTrayAndRunsTheStartSequence) {
    auto home = startHome();
    // Both services are registered before the first step. The socket is stopped ahead of the merge
    // offer and started only after it.
    EXPECT_EQ(*journal_, (QStringList{QStringLiteral("syncStatus.register"), QStringLiteral("socket.register"),
                                      QStringLiteral("wake.install"), QStringLiteral("socket.stop"), QStringLiteral("merge.offer"),
                                      QStringLiteral("socket.start"), QStringLiteral("socket.switchAutoSync"),
                                      QStringLiteral("syncManager.init"), QStringLiteral("syncManager.overlay"),
                                      QStringLiteral("knowledge.init"), QStringLiteral("watcher.start")}));
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<SyncStatusService>());
    EXPECT_EQ(tray::Tray::instance().iconPath(), HomeLogic::kTrayIcon);
    EXPECT_EQ(tray::Tray::instance().toolTip(), QStringLiteral("Inkwarden Tandro"));
    // A QIcon can be made from a missing file without an error, so its sizes are asked for to show
    // that an image was loaded.
    EXPECT_TRUE(QIcon(HomeLogic::kTrayIcon).availableSizes().size() > 0) << "the tray icon is among the assets";
    EXPECT_EQ(file_explorer::FileExplorerSyncStatus::instance().provider(), bridge_.get());
}

TEST_F(HomeLogicTest, UserChangesSwapTheDatabaseAndRunTheBranchesOfTheChange) {
    // Like the start sequence, but the knowledge sync is reinitialised rather than initialised,
    // and the watcher is missing because the swap before it has already restarted it.
    const QStringList signInSteps{QStringLiteral("socket.stop"), QStringLiteral("merge.offer"),
                             QStringLiteral("socket.start"), QStringLiteral("socket.switchAutoSync"),
                             QStringLiteral("syncManager.init"), QStringLiteral("syncManager.overlay"),
                             QStringLiteral("knowledge.reinitialize")};
    // The recorder's stopSync() throws, so "knowledge.dispose" after "knowledge.stop" also shows
    // that the branch carries on past that error.
    const QStringList signOutSteps{QStringLiteral("socket.switchAutoSync"),
                              QStringLiteral("syncManager.cancel"), QStringLiteral("knowledge.stop"),
                              QStringLiteral("knowledge.dispose")};
    // The knowledge sync stops (its running task ended) before the database is swapped.
    const QStringList swap{QStringLiteral("knowledge.stop"), QStringLiteral("watcher.stop"), QStringLiteral("watcher.start")};
    // Expected last in the rows that swap the database, when the new one is registered and the
    // sign-in or sign-out steps are done.
    const QStringList refresh{QStringLiteral("knowledge.refreshDatabase"), QStringLiteral("knowledge.refreshHome")};
    const struct {
        const char* name;
        std::optional<qint64> open;  // the registered database's user; none: "default"
        bool registered;
        std::optional<qint64> current;
        QStringList expected;
    } rows[] = {
        {"no database: one is made", std::nullopt, false, 42, {}},
        {"same user: nothing", 42, true, 42, {}},
        {"sign-in", std::nullopt, true, 42, swap + signInSteps + refresh},
        {"sign-out", 42, true, std::nullopt, swap + signOutSteps + refresh},
        {"a direct switch signs A out and B in", 17, true, 42, swap + signOutSteps + signInSteps + refresh},
    };
    auto home = startHome();
    for (const auto& row : rows) {
        auto& registry = DependencyRegistry::instance();
        // The database left by the row before is replaced by hand, so a row does not depend on the
        // one above it.
        test::runTask(registry.find<db::AppDatabase>()->close());
        registry.remove<db::AppDatabase>({}, RemoveMode::force);
        // With the user record gone, only the registered database tells who was there before. The
        // last row relies on it: user 17 exists merely as the name of the open database, and
        // signing in 42 still runs the sign-out steps first.
        auth_->userBox().erase();
        if (row.registered) {
            const QString open = row.open ? QString::number(*row.open) : QStringLiteral("default");
            registry.put(std::make_shared<db::AppDatabase>(open, shellDatabaseSettings()), {{}, Permanence::permanent});
        }
        const QString expectedUser = row.current ? QString::number(*row.current) : QStringLiteral("default");
        // Taken right before the change, so lines written during the set-up of the row are not
        // counted.
        const qsizetype start = journal_->size();
        if (row.current) {
            signIn(*row.current);
        } else {
            auth_->logout();
        }
        // Waits for the database and for the number of lines expected: 3 + 7 + 2 = 12 for a
        // sign-in, 3 + 4 + 2 = 9 for a sign-out and 16 for the direct switch. Registration is
        // checked before the user is read, since a swap may leave no database registered for a
        // moment.
        settleUntil([&] {
            return registry.isRegistered<db::AppDatabase>() && databaseUser() == expectedUser &&
                   (row.expected.isEmpty() || journal_->size() - start >= row.expected.size());
        });
        EXPECT_EQ(journalFrom(start), row.expected) << row.name;
        EXPECT_EQ(databaseUser(), expectedUser) << row.name;
    }
    // The file is created by work that may still be running after the registration, so ready() is
    // awaited before looking for it.
    test::runTask(DependencyRegistry::instance().find<db::AppDatabase>()->ready());
    EXPECT_TRUE(QFile::exists(applicationSupportDir() + QStringLiteral("/42/en_inkwarden.db")));
}

TEST_F(HomeLogicTest, AnUnboundAccountIsSignedOutAndItsTodosMoveTwoSecondsLater) {
    // Signed in before the home starts, so its start is what sets off the two-second wait for the
    // bind query.
    signIn(17);
    auto home = startHome();
    bindQuery_->answer = QStringLiteral("U");
    const qsizetype start = journal_->size();
    clock_.advance(2s);
    settle();
    EXPECT_FALSE(auth_->isLogin());
    EXPECT_TRUE(journalFrom(start).contains(QStringLiteral("backToHome")));
    EXPECT_FALSE(journalFrom(start).contains(QStringLiteral("todo.mergeToDefault 17")));
    clock_.advance(2s);
    settle();
    EXPECT_EQ(journal_->count(QStringLiteral("todo.mergeToDefault 17")), 1);
}

TEST_F(HomeLogicTest, NoBoundTabletSignsOutAndGoesHome) {
    signIn(17);
    auto home = startHome();
    bindQuery_->answer = QStringLiteral("N");
    clock_.advance(2s);
    settle();
    EXPECT_FALSE(auth_->isLogin());
    EXPECT_TRUE(journal_->contains(QStringLiteral("backToHome")));
    // The same further two seconds as for an unbound account, so a move that is merely late would
    // be caught.
    clock_.advance(2s);
    settle();
    // Joined into one text, so the search finds a move for any user id and not just for 17.
    EXPECT_FALSE(journal_->join(QLatin1Char(' ')).contains(QStringLiteral("todo.mergeToDefault")));
}

TEST_F(HomeLogicTest, TheFileOfTheCommandLineIsOpenedOnceHomeIsUp) {
    // Put in place before the home exists, as the start route would be. The space and the "&" in
    // the path have to survive being packed into a route and read back.
    app_.navigator()->replace(_getFileOpenRoute(QStringList{QStringLiteral("/tmp/a b&c.note")}));
    auto home = startHome();
    EXPECT_EQ(journal_->count(QStringLiteral("openFile /tmp/a b&c.note")), 1);
}

TEST_F(HomeLogicTest, TheFirstStartSignedOutShowsTheWelcomeOnce) {
    auto home = startHome();
    // The welcome is due at 100 ms. At 99 ms the flag is still false, and one more millisecond
    // sets it and shows the page.
    clock_.advance(99ms);
    EXPECT_FALSE(settings_->initWelcome());
    clock_.advance(1ms);
    settle();
    EXPECT_TRUE(settings_->initWelcome());
    EXPECT_EQ(app_.navigator()->currentRoute(), QStringLiteral("/adaptiveView"));
    // The view to show travels in the route's arguments, not in its name.
    EXPECT_EQ(app_.navigator()->currentSettings()->arguments.toString(), QStringLiteral("/splash"));
    app_.navigator()->back();

    // A second home over the same settings stands for the next start. The flag is already set, so
    // even ten times the wait brings no welcome.
    DependencyRegistry::instance().remove<HomeLogic>();
    auto again = startHome();
    clock_.advance(1s);
    settle();
    EXPECT_NE(app_.navigator()->currentRoute(), QStringLiteral("/adaptiveView"));
}

TEST_F(HomeLogicTest, TheTrayMenuAndItsItems) {
    auto home = startHome();
    const std::vector<tray::TrayMenuItem>& menu = home->rootMenu();
    QStringList keys;
    // Separators carry no key and are listed as "-", so the comparison covers their places too.
    for (const tray::TrayMenuItem& item : menu) keys << item.key.value_or(QStringLiteral("-"));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("open"), QStringLiteral("-"), QStringLiteral("setting"), QStringLiteral("-"),
                                 QStringLiteral("feedback"), QStringLiteral("-"), QStringLiteral("keyboard_link"),
                                 QStringLiteral("-"), QStringLiteral("exit")}));
    QMenu* shown = tray::Tray::instance().menu();
    // Gives the menu its full size without popping it up, which the picture below needs.
    shown->adjustSize();
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/tray_menu.png");
    ASSERT_TRUE(shown->grab().save(file));
    // grab() renders in device pixels, so the two sizes agree only at a device pixel ratio of 1.
    EXPECT_EQ(QImage(file).size(), shown->size());

    // The tray reports clicks by item id, so the key is first looked up in the home's own menu. A
    // key that is not found fires nothing.
    auto click = [&](const QString& key) {
        for (const tray::TrayMenuItem& item : menu) {
            if (item.key == key) tray::Tray::instance().fireMenuItemClick(item.id);
        }
        settle();
    };
    QWidget* window = app_.window();
    // Two tablets: the last one is checked; reachable → the keyboard state in the dialog.
    tablets_->devices = {{QStringLiteral("A"), QStringLiteral("10.0.0.1")}, {QStringLiteral("B"), QStringLiteral("10.0.0.2")}};
    // Minimised before the click, so that the check for a restored window proves something.
    window->showMinimized();
    qsizetype start = journal_->size();
    click(QStringLiteral("keyboard_link"));
    EXPECT_EQ(journalFrom(start), (QStringList{QStringLiteral("link.target 10.0.0.2"), QStringLiteral("link.check 10.0.0.2"),
                                               QStringLiteral("link.search")}));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(app_.navigator()->isDialogOpen());
    // Closed before the second round, where an open dialog would otherwise be taken for a new one.
    app_.navigator()->closeDialogs();
    settle();
    // Not reachable: the long toast instead of the dialog, the window restored all the same.
    tablets_->reachable = false;
    window->showMinimized();
    start = journal_->size();
    click(QStringLiteral("keyboard_link"));
    // The check ends the sequence here: "link.search" is missing because the tablet did not
    // answer.
    EXPECT_EQ(journalFrom(start), (QStringList{QStringLiteral("link.target 10.0.0.2"), QStringLiteral("link.check 10.0.0.2")}));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_FALSE(app_.navigator()->isDialogOpen());

    // With a dialog of another window in front, "open" still restores the main window.
    QDialog other;
    other.show();
    // Asks for activation, so that the main window is not the one in front when "open" is clicked.
    other.activateWindow();
    window->showMinimized();
    click(QStringLiteral("open"));
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<HomeLogic>()) << "the closed dialog took only its own routes' entries";
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    // Exit: the bounds are saved and the process ends with 0; a settings write of that turn is on disk.
    window->showNormal();
    window->resize(900, 700);
    window->move(40, 50);
    // Written in the same turn as the exit click, with no events processed in between, to show
    // that the quit does not lose a write still pending.
    settings_->setLanguage(QStringLiteral("ja-JP"));
    click(QStringLiteral("exit"));
    settleUntil([&] { return !exitCodes_.isEmpty(); });
    EXPECT_EQ(exitCodes_, QList<int>{0});
    prefs::SharedPreferences& preferences = prefs::sharedPreferences();
    EXPECT_EQ(preferences.getDouble(QStringLiteral("window_width")), 900);
    EXPECT_EQ(preferences.getDouble(QStringLiteral("window_height")), 700);
    EXPECT_EQ(preferences.getDouble(QStringLiteral("window_x")), 40);
    EXPECT_EQ(preferences.getDouble(QStringLiteral("window_y")), 50);
    // Drops the stores held in memory; otherwise the reopened settings could be answered from
    // there, and the check would say nothing about the disk.
    KeyValueStore::forgetOpenStoresForTests();
    SettingsService reopened(applicationSupportDir());
    test::runTask(reopened.init());
    EXPECT_EQ(reopened.language(), QStringLiteral("ja-JP"));
}

TEST_F(HomeLogicTest, ExitEndsWithZeroWhenTheBoundsCannotBeSaved) {
    auto home = startHome();
    // A plain file stands where the preferences need a folder. Unlike a read-only folder, this
    // makes the save fail whatever rights the test runs with.
    QFile blocker(temp_.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prefs::useSharedPreferencesFile(temp_.path() + QStringLiteral("/blocker/prefs.json"));  // its folder is a file
    for (const tray::TrayMenuItem& item : home->rootMenu()) {
        if (item.key == QStringLiteral("exit")) tray::Tray::instance().fireMenuItemClick(item.id);
    }
    settleUntil([&] { return !exitCodes_.isEmpty(); });
    EXPECT_EQ(exitCodes_, QList<int>{0});
}

// The quit stops the sync and the push socket before it saves and ends, and a modal dialog in
// front of the window holds back neither the tray's Exit nor a second way of asking.
TEST_F(HomeLogicTest, AQuitStopsTheSyncFirstAndAModalDialogDoesNotHoldItBack) {
    auto home = startHome();
    auto* dialog = new QDialog;
    // Window and dialog are passed as parameters, which are copied into the coroutine frame.
    // Captures would belong to the lambda object, which is gone after this statement while the
    // coroutine still waits for the dialog.
    startDetached([](QWidget* window, QDialog* shown) -> QCoro::Task<> {
        co_await ui::showDialog(window, shown, ui::Dismissible::No);
    }(app_.window(), dialog));
    settle();
    ASSERT_TRUE(dialog->isVisible());
    const qsizetype before = journal_->size();
    for (const tray::TrayMenuItem& item : home->rootMenu()) {
        if (item.key == QStringLiteral("exit")) tray::Tray::instance().fireMenuItemClick(item.id);
    }
    // Comes before any events are processed for the click, so the two requests overlap; the single
    // exit code below shows that they end in one quit.
    requestQuit();  // as a signal arriving during the quit would
    settleUntil([&] { return !exitCodes_.isEmpty(); });
    EXPECT_EQ(exitCodes_, QList<int>{0}) << "one quit, ended with 0";
    // Just the first two lines are compared, because the order of stopping is the point and what
    // follows is left open.
    EXPECT_EQ(journalFrom(before).mid(0, 2), (QStringList{"syncManager.cancel", "socket.stopClient"}));
    // Ends the wait in showDialog(), so the detached coroutine finishes before the fixture is
    // taken down.
    dialog->reject();
    settle();
}

TEST_F(HomeLogicTest, KeyboardLinkWithoutTabletsOpensThePairingAndLeftClickShowsTheWindow) {
    auto home = startHome();
    QWidget* window = app_.window();
    window->hide();
    tray::Tray::instance().fireButtonDown(tray::TrayButton::left);
    settle();
    EXPECT_TRUE(window->isVisible());

    for (const tray::TrayMenuItem& item : home->rootMenu()) {
        if (item.key == QStringLiteral("keyboard_link")) tray::Tray::instance().fireMenuItemClick(item.id);
    }
    settle();
    // The pairing has a navigator of its own inside the dialog, so its "/" is separate from the
    // main navigator's history. It is reached here because the tablet list was left empty.
    Navigator* nested = Navigator::withId(123);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->currentRoute(), QStringLiteral("/"));
    EXPECT_TRUE(app_.navigator()->isDialogOpen());
}

TEST_F(HomeLogicTest, OpenNoteGoesHomeFirstWhileANoteIsOpen) {
    auto home = startHome();
    app_.navigator()->push(QStringLiteral("/settings"));
    // The registration alone marks a note as open; the controller gets no real argument.
    DependencyRegistry::instance().put(std::make_shared<plugin_note::NoteController>(nullptr));
    auto opening = std::make_shared<bool>(false);
    startDetached([](std::shared_ptr<bool> done) -> QCoro::Task<> {
        QCoro::Task<> opened = openNote(QStringLiteral("/n/a b&c.note"));
        co_await std::move(opened);
        *done = true;
    }(opening));
    settleUntil([&] { return journal_->contains(QStringLiteral("backToHome")); });
    // Going home has happened, but the opening still waits for 500 ms on the fake clock.
    EXPECT_FALSE(*opening);
    clock_.advance(500ms);
    // The task completes once the note has been opened, not when it closes: the note is still in
    // the history below.
    settleUntil([&] { return *opening; });
    const QStringList history = app_.navigator()->history();
    // The fixture's "backToHome" only writes a line and pops nothing, so that callback is not what
    // removed "/settings" from the history.
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history.first(), QStringLiteral("/"));
    const routing::RouteSettings note = routing::parseRoute(history.last());
    EXPECT_EQ(note.path, QStringLiteral("/noteMainView"));
    // The "&" would split the parameter and cut the path short if it were not escaped in the
    // route.
    EXPECT_EQ(note.parameter(QStringLiteral("notePath")), QStringLiteral("/n/a b&c.note"));
}

// The note window the main window shows reads the path exactly as the home gave it.
TEST_F(HomeLogicTest, OpenNoteShowsTheNoteByItsExactPath) {
    const test::NoteDataLayer notes;
    const QString folder = temp_.path() + QStringLiteral("/My Notes");
    // Holds a space, a letter outside ASCII and the characters that separate or escape parts of a
    // route, so a missing or doubled encoding step would change the path.
    const QString file = folder + QStringLiteral("/a&b=c#d%e?f é.note");
    QDir().mkpath(folder);
    test::PagedNotePlan plan;
    // An unusual page count, compared below, shows that the state comes from this file and not
    // from an empty note.
    plan.pages.resize(12);
    test::buildPagedNote(plan).file.writeFile(file.toStdString());

    startDetached(openNote(file));
    const auto state = plugin_note::NoteState::get();
    settleUntil([&] { return state->notePath == file; });
    EXPECT_EQ(state->notePath, file) << "the path byte for byte";
    EXPECT_EQ(state->totalPageNum(), 12);
    EXPECT_EQ(routing::parseRoute(app_.navigator()->currentRoute()).path, QStringLiteral("/noteMainView"));

    // The neighbouring pages' loads run to their end before the data layer goes.
    const auto cache = DependencyRegistry::instance().find<note::NotePageCache>();
    // The preload delay runs on the fake clock, so the loads do not begin until it is moved. An
    // idle queue before that would mean they had not started, not that they were finished.
    clock_.advance(std::chrono::milliseconds(note::GetLayerImagesUseCase::preloadDelayMs));
    settle();
    settleUntil([&] { return !cache->taskQueue.isRunning() && cache->taskQueue.size() == 0; });
    app_.navigator()->back();
    settle();
}

TEST_F(HomeLogicTest, SigningInAndOutThroughTheStoreSwapsTheDatabaseAndLogsNoToken) {
    auto home = startHome();
    // Opened before the sign-in, so the lines around the token's arrival are among those searched.
    test::LogTail log;
    signIn(42);
    settleUntil([&] { return databaseUser() == QStringLiteral("42") && journal_->contains(QStringLiteral("knowledge.refreshHome")); });
    EXPECT_EQ(databaseUser(), QStringLiteral("42"));
    test::runTask(DependencyRegistry::instance().find<db::AppDatabase>()->ready());
    EXPECT_TRUE(QFile::exists(applicationSupportDir() + QStringLiteral("/42/en_inkwarden.db")));
    // The sign-in has already left such a line, so the wait after the logout asks for one more
    // than this count.
    const qsizetype refreshes = journal_->count(QStringLiteral("knowledge.refreshHome"));
    auth_->logout();
    settleUntil([&] { return databaseUser() == QStringLiteral("default") &&
                             journal_->count(QStringLiteral("knowledge.refreshHome")) > refreshes; });
    EXPECT_EQ(databaseUser(), QStringLiteral("default"));
    QStringList wanted;
    for (const QString& line : log.lines()) {
        for (const QString& entry : {QStringLiteral("user listen"), QStringLiteral("isLogin listen login"),
                                     QStringLiteral("isLogin listen logout")}) {
            // The text is matched at the end of the line after " - ", so whatever the logger puts
            // in front does not matter.
            if (line.endsWith(QStringLiteral(" - ") + entry)) wanted << entry;
        }
        EXPECT_FALSE(line.contains(QStringLiteral("token-42"))) << line.toStdString();
    }
    // An entry may be logged several times. The first of each is kept, so the comparison is of the
    // order in which they first appear.
    wanted.removeDuplicates();
    EXPECT_EQ(wanted, (QStringList{QStringLiteral("user listen"), QStringLiteral("isLogin listen login"),
                                   QStringLiteral("isLogin listen logout")}));
}

}  // namespace
}  // namespace iw::shell
