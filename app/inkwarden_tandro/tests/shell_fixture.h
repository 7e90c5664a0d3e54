/*
 * Runs the main window inside a gtest process, with its neighbours replaced by objects that answer
 * at once and note what they were asked. SetUp installs the clock, the overlay plugin, the emptied
 * stores and the shell callbacks; a test then calls startApp, which registers the user's database
 * before the window starts. The recorders append to one shared string list, so the order of calls
 * across different neighbours can be checked. Work the window posts runs when the event loop is
 * turned, through settle or settleUntil. TearDown goes the other way: controllers, database,
 * stores, then the global pointers.
 */
#pragma once
// The home window over real stores and app databases, a fake clock and recording neighbours:
// the home controller's (HomeNeighbours) and the shell's callbacks' (initRegist) share one
// recording sync manager and knowledge sync, as in the program.

#include "app/my_app.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/data/db_datasource.h"
#include "core/app_paths.h"
#include "knowledge_base/knowledge_callbacks.h"
#include "lib_base/auth_service.h"
#include "lib_base/console.h"
#include "lib_base/database/app_database.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/settings_service.h"
#include "lib_base/ui/toast_card.h"
#include "navigation/navigator.h"
#include "plugin_note/injection.h"
#include "routes/route_tables.h"
#include "service_register.h"
#include "services/standard_neighbours.h"
#include "shell_stores.h"
#include "sync/sync_overlay_bridge.h"
#include "sync_overlay/sync_overlay_platform.h"
#include "test_support/fake_clock.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"
#include "ui/file_tab/file_tab_logic.h"
#include "ui/home/home_logic.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace iw::test {

using Journal = std::shared_ptr<QStringList>;

// The overlay plugin is absent.
class NoOverlayPlugin final : public overlay::SyncOverlayPlatform {
public:
    // The answers stay the same whatever was called before: a root given to setSyncRoot is
    // dropped, so getSyncRoot stays empty, and a file passed to updateFileStatus still reads as
    // unsynced.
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

// Journals the four calls that start, stop or connect a sync. The bridge handed to
// setOverlayBridge is neither kept nor journalled, so tests that care about it look at the
// fixture's own bridge_.
struct RecordingSyncManager final : shell::SyncManager {
    Journal journal;
    // Set by the test to play a sync in progress. startFullSync leaves it alone, so a started sync
    // does not count as running by itself.
    bool running = false;
    explicit RecordingSyncManager(Journal j) : journal(std::move(j)) {}
    void init() override { *journal << QStringLiteral("sync.init"); }
    void cancel() override { *journal << QStringLiteral("sync.cancel"); }
    void setOverlayBridge(shell::SyncOverlayBridge*) override {}
    bool isFileSyncRunning() const override { return running; }
    // The entry is written as soon as this is called, since a QCoro task runs up to its first
    // suspension without being awaited; the task is already finished when the caller gets it.
    QCoro::Task<> startFullSync() override {
        *journal << QStringLiteral("sync.full");
        co_return;
    }
    void ensureConnected() override { *journal << QStringLiteral("sync.ensureConnected"); }
};

// Reports itself initialized from the start, so callers that ask first go straight on to syncing.
// Stop and full sync are journalled; init, reinitialize and dispose leave no trace.
struct RecordingKnowledgeSync final : shell::KnowledgeSyncManager {
    Journal journal;
    explicit RecordingKnowledgeSync(Journal j) : journal(std::move(j)) {}
    bool isInitialized() const override { return true; }
    void init() override {}
    QCoro::Task<> reinitialize() override { co_return; }
    QCoro::Task<> stopSync() override {
        *journal << QStringLiteral("knowledge.stop");
        co_return;
    }
    QCoro::Task<> startFullSync() override {
        *journal << QStringLiteral("knowledge.full");
        co_return;
    }
    void dispose() override {}
    shell::KnowledgeSyncMessage lastMessage() const override { return {}; }
    std::optional<QString> statusText() const override { return std::nullopt; }
};

// Records only the file activity it is told of.
struct ActivitySocket final : shell::SocketManagerService {
    Journal journal;
    explicit ActivitySocket(Journal j) : journal(std::move(j)) {}
    void start() override {}
    void stop() override {}
    void switchAutoSync() override {}
    void onUserFileActivity() override { *journal << QStringLiteral("socket.activity"); }
    void stopClient() override {}
};

struct RecordingOpener final : shell::FileOpener {
    Journal journal;
    explicit RecordingOpener(Journal j) : journal(std::move(j)) {}
    // Journals for example "openFile /n/a.note page 3", or "page none" without a page number. Both
    // texts go into one arg call, which fills the places in a single pass, so a path that itself
    // contains "%2" is not expanded again.
    QCoro::Task<> openFile(QString path, std::optional<int> pageNum) override {
        *journal << QStringLiteral("openFile %1 page %2").arg(path, pageNum ? QString::number(*pageNum) : QStringLiteral("none"));
        co_return;
    }
};

// The detail as the route "/detailDialog?initId=" or "?uniqueId=" on the main navigator.
struct RouteDetail final : knowledge_base::KnowledgeDetail {
    // An initId wins over a uniqueId: initId 7 gives "/detailDialog?initId=7" even when both are
    // set. With neither, the route ends in an empty uniqueId. The task answers true right after
    // the push and does not wait for the dialog to close, and it needs navigator 0 to exist
    // already.
    QCoro::Task<QVariant> openKnowledgeDetail(QWidget*, knowledge_base::KnowledgeDetailKey key) override {
        shell::Navigator* navigator = shell::Navigator::withId(0);
        const QString route = key.initId ? QStringLiteral("/detailDialog?initId=%1").arg(*key.initId)
                                         : QStringLiteral("/detailDialog?uniqueId=") + key.uniqueId.value_or(QString());
        navigator->push(route);
        co_return QVariant(true);
    }
};

// Refuses every document request in the mildest way: nothing created, nothing deleted, an empty
// book. No exception is thrown, so callers take their ordinary "no result" path.
struct NoDocuments final : knowledge_base::KnowledgeDocuments {
    QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t) override { co_return false; }
    QCoro::Task<std::vector<db::KnowledgeData>> getKnowledgeByBook(QString) override {
        co_return std::vector<db::KnowledgeData>{};
    }
};

// The cloud answers that the tablet is bound.
struct BoundAccount final : shell::BindStatusQuery {
    QCoro::Task<std::optional<QString>> bindValue() override { co_return std::optional<QString>(QStringLiteral("B")); }
};

// The folder is given as a function, so applicationSupportDir() is read when that function is
// called and not when the settings are made.
inline db::DatabaseSettings testDatabaseSettings() {
    return db::DatabaseSettings{QStringLiteral("test-passphrase"), [] { return applicationSupportDir() + QStringLiteral("/sync"); }};
}

class ShellFixture : public ::testing::Test {
protected:
    // The order counts: the stores have to exist before setInitWelcome can write to them.
    // ShellStores has just erased the settings box, so the welcome flag must be set again for each
    // test.
    void SetUp() override {
        clock_.install();
        overlay::SyncOverlayPlatform::setInstance(&plugin_);
        shell::RouteTables().appendFeedbackRoute();
        stores_ = std::make_unique<ShellStores>();
        stores_->settings->setInitWelcome();
        shell::initRegist(callbackNeighbours());
    }
    void TearDown() override {
        // Lets the waits of the home controller (the bind check 2 s after start) end.
        clock_.advance(std::chrono::seconds(3));
        auto& registry = DependencyRegistry::instance();
        // Dialogs are closed while HomeLogic and FileTabLogic are still registered, since the
        // removals below take those controllers away.
        if (app_.navigator()) app_.navigator()->closeDialogs();
        registry.remove<shell::HomeLogic>();
        registry.remove<shell::FileTabLogic>();
        registry.remove<shell::SyncStatusService>();
        registry.remove<shell::SocketManagerService>();
        // The to-do tab's main controller, when its page scope outlived the test: closed here, while
        // the log still takes its lines.
        registry.remove<calendar::TodoController>({}, RemoveMode::force);
        // Its close goes on after it: the to-do database's last checkpoint and close, which end
        // with its data source's removal. On a busy machine that takes more than a few turns.
        settleUntil([] { return !note::injection::locator().isRegistered<calendar::DBDatasource>(); });
        // A user change still running may register the next user's database while one closes.
        while (registry.isRegistered<db::AppDatabase>()) {
            // The local shared pointer keeps the database alive while its close runs, and runTask
            // may let other work change the registry meanwhile. The entry is removed just when it
            // is still this same object. If a user change has put the database of "default" in
            // place of that of "42", the loop finds the new one and closes it in its next round.
            const std::shared_ptr<db::AppDatabase> database = registry.find<db::AppDatabase>();
            runTask(database->close());
            if (registry.isRegistered<db::AppDatabase>() && registry.find<db::AppDatabase>() == database)
                registry.remove<db::AppDatabase>({}, RemoveMode::force);
        }
        // The stores go after the database loop, because their destructor takes the sign-in and
        // settings services out of the registry and a user change may still be running until then.
        stores_.reset();
        // plugin_ is a member of this fixture and the global instance is a bare pointer to it, so
        // the pointer is cleared before the fixture is destroyed. The same holds for the clock on
        // the next line.
        overlay::SyncOverlayPlatform::setInstance(nullptr);
        setClock(nullptr);
    }

    // Used once, by SetUp. The two lambdas capture the fixture, so they may be called just while
    // it lives. checkLinkUseCase reads checkLink_ at each call, which lets a test set it after
    // SetUp.
    shell::ShellCallbackNeighbours callbackNeighbours() {
        return shell::ShellCallbackNeighbours{
            .syncManager = syncManager_,
            .knowledgeSync = knowledgeSync_,
            .fileOpener = opener_,
            .knowledgeDocuments = documents_,
            .knowledgeDetail = std::make_shared<RouteDetail>(),
            .checkLinkUseCase = [this] { return checkLink_; },
            .overlayBridge = &bridge_,
            .print = [this](const QString& line) { console_ << line; },
        };
    }
    // Starts from the standard neighbours and replaces those a test must observe or keep from
    // acting, so a neighbour not named here remains the standard one. The socket service is a
    // factory that makes a new object per call; its entries still land in the same journal because
    // the journal is shared.
    shell::HomeNeighbours homeNeighbours() {
        shell::HomeNeighbours neighbours = shell::standardHomeNeighbours();
        neighbours.socketManagerService = [this] { return std::make_shared<ActivitySocket>(journal_); };
        neighbours.syncManager = syncManager_;
        neighbours.knowledgeSync = knowledgeSync_;
        neighbours.fileOpener = opener_;
        neighbours.bindStatusQuery = std::make_shared<BoundAccount>();
        neighbours.overlayBridge = &bridge_;
        neighbours.installWakeHandler = [this](std::function<void()> handler) { wakeHandler_ = std::move(handler); };
        // The code is noted and the call returns, unlike a real process exit, so code after the
        // exit request goes on running in a test.
        neighbours.exitProcess = [this](int code) { exitCodes_ << code; };
        return neighbours;
    }

    // Signs user 42 in (or nobody) and starts the main window over that user's database.
    // Signed in, the merge offer counts as made unless offerMerge.
    void startApp(bool signedIn, bool offerMerge = false) {
        if (signedIn) {
            // The token and the stored user id make up the sign-in. The number 42 must match the
            // database name "42" used below.
            stores_->auth->setToken(QStringLiteral("token-42"));
            stores_->auth->userBox().write(auth_keys::user, StoreJson{{"userId", 42}});
            if (!offerMerge) stores_->auth->setMergeTodo();
        }
        // Registered before runMain, so the window finds its database from the first lookup. The
        // entry is permanent, which is why TearDown has to remove it with RemoveMode::force.
        DependencyRegistry::instance().put(
            std::make_shared<db::AppDatabase>(signedIn ? QStringLiteral("42") : QStringLiteral("default"), testDatabaseSettings()),
            {{}, Permanence::permanent});
        app_.runMain({});
        app_.window()->resize(1200, 800);
        settle();
    }
    // processEvents does not deliver deferred deletions when no event loop is running, so they are
    // sent by hand; without that, widgets given to deleteLater would stay alive through the test.
    // Several turns are made because one event may post another.
    void settle(int turns = 8) {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Running out of time is not reported here: after kWaitBound it simply returns, so the caller
    // must check the condition itself. When done() is already true, just the closing settle runs.
    void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(kWaitBound);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle();
    }
    shell::Navigator* navigator() const { return app_.navigator(); }
    // The texts of the toasts the window shows.
    QStringList toastTexts() const {
        QStringList texts;
        // A card waiting for its deferred deletion is still a child of the window and still
        // counted, so call settle first when a toast should be gone. The lines of one card are
        // joined with a space.
        for (const ui::ToastCard* card : app_.window()->findChildren<ui::ToastCard*>()) texts << card->lineTexts().join(QLatin1Char(' '));
        return texts;
    }
    std::shared_ptr<shell::HomeLogic> home() const { return DependencyRegistry::instance().find<shell::HomeLogic>(); }
    // Saves the widget's grab as screenshots/<name>.png and checks it reads back at its size.
    static void saveScreenshot(QWidget* widget, const QString& name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // A failed ASSERT leaves this function but not the calling test, which goes on after it.
        ASSERT_TRUE(widget->grab().save(file));
        // grab() yields device pixels while the widget's size is in logical ones: 1200x800 at a
        // ratio of 1.5 must read back as 1800x1200. A file that cannot be read gives an empty
        // image and fails here too.
        EXPECT_EQ(QImage(file).size(), widget->size() * widget->devicePixelRatioF());
    }

    FakeClock clock_;
    NoOverlayPlugin plugin_;
    // Must stay above the recorders: members are initialized in the order they are declared, and
    // each recorder copies this pointer.
    Journal journal_ = std::make_shared<QStringList>();
    QStringList console_;
    QList<int> exitCodes_;
    // Empty until the window installs its handler; a test calls it to play the system waking up. A
    // later installation replaces the earlier one.
    std::function<void()> wakeHandler_;
    std::shared_ptr<RecordingSyncManager> syncManager_ = std::make_shared<RecordingSyncManager>(journal_);
    std::shared_ptr<RecordingKnowledgeSync> knowledgeSync_ = std::make_shared<RecordingKnowledgeSync>(journal_);
    std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>(journal_);
    std::shared_ptr<NoDocuments> documents_ = std::make_shared<NoDocuments>();
    // Null unless a test sets it.
    std::shared_ptr<note::CheckLinkUseCase> checkLink_;
    shell::SyncOverlayBridge bridge_;
    std::unique_ptr<ShellStores> stores_;
    // Declared last, so it is destroyed first, while the bridge, the journal and the recorders it
    // was given still exist. The neighbours are built when the lambda is called and not when the
    // fixture is constructed.
    shell::MyApp app_{[this] { return homeNeighbours(); }};
};

}  // namespace iw::test
