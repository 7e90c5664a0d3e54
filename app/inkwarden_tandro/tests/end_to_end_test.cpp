// The shell end to end over real stores and databases: a first start, the merge offer after a
// start signed in, a file dropped on the window, files handed over one after another, and the to-do sync over the fake cloud with the
// move of an unlinked account's to-dos.

#include "shell_fixture.h"

#include "assistant/model/net/interceptor.h"
#include "calendar/app/controllers/task_group_controller.h"
#include "calendar/app/controllers/task_link_click.h"
#include "calendar/app/controllers/todo_all_controller.h"
#include "calendar/app/controllers/todo_controller.h"
#include "calendar/common/event_bus_manager.h"
#include "calendar/data/calendar_database.h"
#include "calendar/data/net/todo_models.h"
#include "calendar/link_entity.h"
#include "channel/file_open_handler.h"
#include "channel/window_channel_handler.h"
#include "fake_cloud/fake_cloud.h"
#include "lib_base/app_config.h"
#include "lib_base/database/table_writes.h"
#include "lib_base/guarded_context.h"
#include "lib_base/http_manager.h"
#include "lib_base/link_device_storage.h"
#include "lib_base/local_paths.h"
#include "lib_base/ui/message_dialog.h"
#include "method_channels/method_channel.h"
#include "note_data_layer.h"
#include "note_fixture/paged_note.h"
#include "pdf_fixture/pdf_builder.h"
#include "plugin_note/activity/states/note_state.h"
#include "plugin_note/domain/caches/note_page_cache.h"
#include "plugin_note/domain/usecases/get_layer_images_usecase.h"
#include "plugin_note/injection.h"
#include "services/file_browser_opener.h"
#include "test_support/qt_printers.h"
#include "test_support/sqlcipher_lines.h"
#include "ui/splash/splash_page.h"
#include "util/unlogin_data_util.h"

#include <QAbstractButton>
#include <QProcess>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QPushButton>
#include <QStackedWidget>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

// Drives the whole program with a fake clock and a real event loop. A test prepares databases or
// files, starts the application, moves the clock over a known delay and waits until the result
// shows. The two kinds of time are separate: settling turns the loop, but a delay on the clock
// ends when the test advances it. A delay must therefore be pending before the clock moves, or the
// advance is lost on it.
class ShellEndToEndTest : public ShellFixture {
protected:
    void TearDown() override {
        // The merge sources and the drop callback are static and outlive a test. They are put back
        // here so that the next test does not start with this one's.
        shell::MergeDataUtil::setSources(shell::MergeDataUtil::standardSources());
        shell::FileOpenHandler::setOnFileDroppedCallback({});
        ShellFixture::TearDown();
    }
    // Null while no message dialog exists below the window, which the tests use both to wait for
    // the offer and to check that it has not come early.
    ui::MessageDialog* dialog() const { return app_.window()->findChild<ui::MessageDialog*>(); }
    // The merge offer's two seconds start when the home starts the file sync services, which on
    // a busy machine may come after more turns of the loop than the start's own: the clock
    // moves once a two-second delay of the start runs.
    void waitForTheMergeOffersDelay(TimePoint started) {
        // The start time must be read before startApp. The offer's delay is then due exactly two
        // seconds after it, as the fake clock stands still during the start.
        settleUntil([&] { return clock_.hasTimerDueAt(started + 2s); });
        ASSERT_TRUE(clock_.hasTimerDueAt(started + 2s)) << "the merge offer does not wait on the clock";
    }
};

TEST_F(ShellEndToEndTest, AFirstStartShowsTheWelcomeOnceOverTheToDoTab) {
    // Without the stored flag this counts as a start on which the welcome was never offered.
    stores_->settings->settingsBox().remove(settings_keys::initWelcome);
    startApp(false);
    clock_.advance(100ms);
    settle();
    EXPECT_EQ(navigator()->history(), (QStringList{"/", "/adaptiveView"}));
    auto* splash = app_.window()->findChild<shell::SplashPage*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(app_.window()->findChild<QStackedWidget*>()->currentIndex(), 1) << "the to-do tab below";
    splash->skipButton()->click();
    settle();
    EXPECT_EQ(navigator()->history(), QStringList{"/"});
    // What the next start reads: the welcome was offered.
    SettingsService reread(applicationSupportDir());
    // A second service loads the settings from the same directory, so the check sees what was
    // written to storage and not the running service's memory.
    runTask(reread.init());
    EXPECT_TRUE(reread.initWelcome());
}

TEST_F(ShellEndToEndTest, TwoSecondsAfterAStartSignedInTheOfflineDigestsAreOfferedAndMerged) {
    {
        // "default" is the database of the signed-out user. It is filled and closed before the
        // application starts, so the merge finds finished rows and no second connection from here.
        db::AppDatabase offline(QStringLiteral("default"), testDatabaseSettings());
        const TimePoint now = clock().now();
        std::vector<db::KnowledgeCompanion> entries;
        for (const char* identifier : {"e-1", "e-2"}) {
            db::KnowledgeInsertOptions options;
            // Each entry gets its own identifier in the metadata; the other values are the same in
            // both.
            options.metadata = std::optional<QString>(QStringLiteral("{\"unique_identifier\":\"%1\"}").arg(QLatin1String(identifier)));
            entries.push_back(db::KnowledgeCompanion::insert(QStringLiteral("excerpt"), QStringLiteral("base"), 1, QStringLiteral("md5"),
                                                             db::KnowledgeRecordState::added, db::KnowledgeSyncStatus::unsynced, now,
                                                             now, options));
        }
        runTask(db::insertRows<db::KnowledgeTable>(offline.executor(), entries));
        runTask(offline.close());
    }
    shell::MergeSources sources = shell::MergeDataUtil::standardSources();
    // The merge must open the signed-out database with the settings it was written with above, so
    // the sources are replaced before the start.
    sources.databaseSettings = testDatabaseSettings();
    shell::MergeDataUtil::setSources(sources);
    const TimePoint started = clock_.now();
    startApp(true, true);
    waitForTheMergeOffersDelay(started);
    // 1999 ms without a dialog and one more with it pin the delay to exactly 2 seconds.
    clock_.advance(1999ms);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    clock_.advance(1ms);
    settleUntil([&] { return dialog() != nullptr; });
    ASSERT_NE(dialog(), nullptr);
    static_cast<QAbstractButton*>(dialog()->confirmButton())->click();
    const auto account = DependencyRegistry::instance().find<db::AppDatabase>();
    // The knowledge merge pauses a millisecond after each entry.
    settleUntil([&] {
        // The clock has to move inside the wait: the merge pauses on it between entries and would
        // stop at its first pause if the clock stood still.
        clock_.advance(1ms);
        return runTask(account->getAllPoint()).size() == 2;
    });
    EXPECT_EQ(runTask(account->getAllPoint()).size(), 2u);
    // The signed-out tables are emptied once the merge has ended.
    db::AppDatabase offline(QStringLiteral("default"), testDatabaseSettings());
    // The rows arrive in the account before the signed-out tables are emptied, so this needs a
    // wait of its own. It reads through a new connection to the same database.
    settleUntil([&] {
        clock_.advance(1ms);
        return runTask(offline.getAllPoint()).empty();
    });
    EXPECT_TRUE(runTask(offline.getAllPoint()).empty());
    runTask(offline.close());
}

// The rows of the file as the sqlcipher tool lists them, keyed on standard input.
QStringList sqlcipherLines(const QString& path, const QString& sql) {
    // Adds the configured passphrase to the shared helper. Reading with the separate tool checks
    // the file itself, past the application's own database code and its caches.
    return test::sqlcipherLines(path, AppConfig::text("database.passphrase").toUtf8(), sql);
}

// The columns that must come through a merge unchanged. The has_sync mark is not among them, so
// the comparison says nothing about it.
const QString todoTaskColumns = QStringLiteral("task_list_id, task_id, title, status, links, completed_time, sort");

TEST_F(ShellEndToEndTest, TwoSecondsAfterAStartSignedInTheOfflineToDosAreOfferedAndMerged) {
    std::vector<calendar::TaskData> tasks;
    for (const char* id : {"t1", "t2", "t3"}) {
        calendar::TaskData row;
        row.taskId = QString::fromLatin1(id);
        row.title = QStringLiteral("Task ") + row.taskId;
        row.taskListId = QStringLiteral("g1");
        row.status = QStringLiteral("needsAction");
        row.lastModified = 1709629621000;
        // The size before the row is added serves as its position: 0, 1 and 2.
        row.sort = static_cast<std::int64_t>(tasks.size());
        tasks.push_back(row);
    }
    // The three tasks differ on purpose: t1 is open, t2 is completed with a time, and t3 carries
    // links. The comparison thus covers filled and empty columns.
    tasks[1].status = QStringLiteral("completed");
    tasks[1].completedTime = 1709629622000;
    tasks[2].links = QStringLiteral("eyJhcHBOYW1lIjoibm90ZSJ9");
    calendar::TaskGroupData group;
    group.taskListId = QStringLiteral("g1");
    group.title = QStringLiteral("Home");
    group.lastModified = group.createTime = 1709629621000;
    {
        calendar::CalendarDatabase offline(calendar::_openConnection(QStringLiteral("default")));
        runTask(offline.insertTasks(tasks));
        runTask(offline.insertTaskGroup({group}));
        // Closed before the tool reads the file and before the application opens it.
        runTask(offline.close());
    }
    const QString offlineFile = applicationSupportDir() + QStringLiteral("/default/en_calendar_db.sqlite");
    const QString taskQuery = QStringLiteral("SELECT %1 FROM task ORDER BY task_id; SELECT task_list_id, title FROM task_group;").arg(todoTaskColumns);
    const QStringList written = sqlcipherLines(offlineFile, taskQuery);
    // Three task rows and one group row make four lines. A wrong count here means the preparation
    // failed, and the later comparison would be of no use.
    ASSERT_EQ(written.size(), 4) << written.join(u'\n').toStdString();

    shell::MergeSources sources = shell::MergeDataUtil::standardSources();
    sources.databaseSettings = testDatabaseSettings();
    shell::MergeDataUtil::setSources(sources);
    bool synced = false;
    // Subscribed before the start so the event cannot be missed. The flag stays set once the sync
    // event was seen, even if other events follow, and the subscription is held in a variable for
    // the length of the test.
    Subscription events = calendar::EventBusManager::eventBus().on<calendar::TodoMainEvent>([&](const calendar::TodoMainEvent& event) {
        synced = synced || event.action == calendar::TodoMainEventAction::syncTaskData;
    });
    const TimePoint started = clock_.now();
    startApp(true, true);
    waitForTheMergeOffersDelay(started);
    clock_.advance(1999ms);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    clock_.advance(1ms);
    settleUntil([&] { return dialog() != nullptr; });
    ASSERT_NE(dialog(), nullptr);
    static_cast<QAbstractButton*>(dialog()->confirmButton())->click();
    // The to-do sync event marks the end of the merge, so the files are read after it.
    settleUntil([&] { return synced; });
    ASSERT_TRUE(synced);

    // The listing taken before the merge is the expected value: the account's file must give the
    // same lines in the same order.
    EXPECT_EQ(sqlcipherLines(applicationSupportDir() + QStringLiteral("/42/en_calendar_db.sqlite"), taskQuery), written);
    EXPECT_EQ(sqlcipherLines(offlineFile, QStringLiteral("SELECT count(*) FROM task; SELECT count(*) FROM task_group;")),
              (QStringList{"0", "0"}));
}

TEST_F(ShellEndToEndTest, ADroppedFileGoesHomeAndOpensAsANoteHalfASecondLater) {
    startApp(true);
    // The test begins one page above home, so that the way back can be seen in the history.
    navigator()->push(QStringLiteral("/settings"));
    // The handler object ends with this statement; what install() registers has to work without
    // it.
    shell::FileDropHandler().install();
    const channels::MethodChannel channel(QStringLiteral("file_open_handler"));
    // Plays the platform's side of the channel. The path arrives as a file URL, and the page must
    // receive it decoded: "x%20y.note" becomes "x y.note".
    runTask(channel.invokeMethod(QStringLiteral("onFileDropped"),
                                 QVariantMap{{QStringLiteral("filepath"), QStringLiteral("file:///tmp/x%20y.note")}}));
    settle();
    EXPECT_EQ(navigator()->history(), QStringList{"/"}) << "back home first";
    // 499 ms and then 1 ms show that the note opens at 500 ms and not sooner.
    clock_.advance(499ms);
    settle();
    EXPECT_EQ(navigator()->history(), QStringList{"/"});
    clock_.advance(1ms);
    settleUntil([&] { return navigator()->history().size() == 2; });
    ASSERT_EQ(navigator()->history().size(), 2);
    const routing::RouteSettings opened = routing::parseRoute(navigator()->currentRoute());
    EXPECT_EQ(opened.path, QStringLiteral("/noteMainView"));
    EXPECT_EQ(opened.parameter(QStringLiteral("notePath")), QStringLiteral("/tmp/x y.note"));
}

// A file a second start hands over replaces the note or reader page on screen at once, though
// that page stays open: a note, then a PDF, then a note again.
TEST_F(ShellEndToEndTest, EachHandedOverFileReplacesThePageOnScreen) {
    // Declared first, so it is destroyed after the other locals and the data layer is there for as
    // long as the test works with notes.
    const NoteDataLayer notes;
    startApp(false);
    shell::WindowChannelHandler(shell::standardFileOpener()).install();
    const QString folder = util::getLocalPath() + QStringLiteral("/Note");
    QDir().mkpath(folder);
    PagedNotePlan plan;
    plan.pages.resize(2);
    const PagedNote note = buildPagedNote(plan);
    // Both notes have the same content and differ in their path alone, so the check below has to
    // go by the path.
    for (const char* name : {"/a.note", "/c.note"}) note.file.writeFile((folder + QLatin1String(name)).toStdString());
    PdfBuilder pdf;
    pdf.page(595, 842).textLine(72, 80, 14, "Handed over");
    pdf.write((folder + QStringLiteral("/b.pdf")).toStdString());

    const channels::MethodChannel channel(QStringLiteral("com.inkwarden/window"));
    // Becomes null when the page object is destroyed, which shows that the replaced page is really
    // gone and not just covered.
    QPointer<QWidget> before;
    // The first element names the pair type; the braces after it take that type and could not be
    // deduced alone.
    for (const auto& [name, route] : {std::pair{"/a.note", "/noteMainView"}, {"/b.pdf", "/doc_pdfView"}, {"/c.note", "/noteMainView"}}) {
        SCOPED_TRACE(name);
        const QString path = folder + QLatin1String(name);
        // The path is sent inside quotation marks, and the opened route must carry it without
        // them.
        EXPECT_TRUE(runTask(channel.invokeMethod(QStringLiteral("receiveFilePath"), QStringLiteral("\"%1\"").arg(path))).isNull());
        // The way home ends within the wait, which the fake clock would make take no time.
        settleUntil([&] { return navigator()->history() == QStringList{QStringLiteral("/")}; });
        clock_.advance(500ms);
        // Holds when one page lies above home, its route and file are the expected ones and the
        // previous page has been destroyed. A note carries its file as "notePath", a PDF as
        // "path". On the first round there is no previous page, so that part holds from the start.
        const auto shows = [&] {
            const routing::RouteSettings shown = routing::parseRoute(navigator()->currentRoute());
            return navigator()->history().size() == 2 && shown.path == QLatin1String(route) &&
                   shown.parameters.value(shown.path == QStringLiteral("/noteMainView") ? QStringLiteral("notePath") : QStringLiteral("path")) == path &&
                   !before;
        };
        // Runs on real time, unlike the fixture's clock, so a page that never appears ends in a
        // failed check after three seconds instead of an endless loop.
        QDeadlineTimer hangGuard(3000);
        while (!shows() && !hangGuard.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // processEvents does not deliver deferred deletions when no outer event loop runs.
            // Without this line a page released with deleteLater would stay alive and the previous
            // page's pointer would never become null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(shows()) << "history: " << navigator()->history().join(QLatin1Char(' ')).toStdString();
        ASSERT_NE(navigator()->currentPage(), nullptr);
        EXPECT_TRUE(navigator()->currentPage()->isVisible());
        before = navigator()->currentPage();
    }

    // The last note's open runs to its end (on a busy machine it ends after its page shows), then
    // the neighbouring pages' loads it planned, before the data layer goes.
    settleUntil([&] { return plugin_note::NoteState::get()->notePath == folder + QStringLiteral("/c.note"); });
    const auto cache = DependencyRegistry::instance().find<note::NotePageCache>();
    // The neighbouring pages load after this delay on the fake clock, so without the advance they
    // would not start.
    clock_.advance(std::chrono::milliseconds(note::GetLayerImagesUseCase::preloadDelayMs));
    // Both parts are needed: the queue can be empty while its last task still runs.
    settleUntil([&] { return !cache->taskQueue.isRunning() && cache->taskQueue.size() == 0; });
    navigator()->back();
    settle();
}

// A task's link, written as the tablet writes it, opens its note in the note window at the
// linked page.
TEST_F(ShellEndToEndTest, ATasksLinkOpensItsNoteAtTheLinkedPage) {
    const NoteDataLayer notes;
    startApp(true);
    // The link below names the file under the tablet's folder, "/sdcard/Note/a.note". The same
    // "/Note/a.note" under the local path is the file that must open.
    const QString file = util::getLocalPath() + QStringLiteral("/Note/a.note");
    QDir().mkpath(QFileInfo(file).path());
    PagedNotePlan plan;
    // With twelve pages, the third is neither the first nor the last, so opening at a default page
    // would not pass.
    plan.pages.resize(12);
    const PagedNote note = buildPagedNote(plan);
    note.file.writeFile(file.toStdString());
    calendar::LinkEntity link;
    link.appName = QStringLiteral("note");
    link.filePath = QStringLiteral("/sdcard/Note/a.note");
    link.fileId = QStringLiteral("F-paged");
    // The page number counts from one and the id list from zero: page 3 goes with pageIds[2], and
    // both fields name the same page.
    link.page = 3;
    link.pageId = QString::fromStdString(note.pageIds[2]);
    auto task = std::make_shared<calendar::TaskEntity>(std::nullopt, std::nullopt, QStringLiteral("Call back"));
    // The stored form is the link's map as compact JSON, encoded in Base64.
    task->links = QString::fromLatin1(QJsonDocument(link.toMap()).toJson(QJsonDocument::Compact).toBase64());

    // Started without waiting for its result, so the test watches the note's state to learn when
    // the page is there.
    startDetached(calendar::openTaskLink(std::make_shared<calendar::OpenLinkUseCase>(), task));
    const auto state = plugin_note::NoteState::get();
    settleUntil([&] { return state->notePath == file && state->currentPageNum() == 3; });
    EXPECT_EQ(state->notePath, file);
    EXPECT_EQ(state->currentPageNum(), 3) << "the linked page shows";
    const routing::RouteSettings opened = routing::parseRoute(navigator()->currentRoute());
    EXPECT_EQ(opened.path, QStringLiteral("/noteMainView"));
    EXPECT_EQ(opened.parameter(QStringLiteral("pageNum")), QStringLiteral("3"));

    // The neighbouring pages' loads run to their end before the data layer goes.
    const auto cache = DependencyRegistry::instance().find<note::NotePageCache>();
    clock_.advance(std::chrono::milliseconds(note::GetLayerImagesUseCase::preloadDelayMs));
    // Lets the delay that is now due put its loads into the queue. Otherwise the wait below could
    // take a queue that has not begun for one that has finished.
    settle();
    settleUntil([&] { return !cache->taskQueue.isRunning() && cache->taskQueue.size() == 0; });
    navigator()->back();
    settle();
}

// The same program signed in on the fake cloud, where user 42 keeps two lists and five tasks.
class ToDoEndToEndTest : public ShellEndToEndTest {
protected:
    // Fills the fake cloud and points the client at it, but does not start the application; a test
    // does that itself and can still change the cloud first.
    void SetUp() override {
        ShellEndToEndTest::SetUp();
        links_ = std::make_shared<LinkDeviceStorage>(applicationSupportDir());
        runTask(links_->init());
        DependencyRegistry::instance().put(links_);
        http::HttpClient& client = HttpManager::_getInstance().client();
        client.addInterceptor(assistant::getInterceptor([](const QString&) {}));
        HttpManager::_getInstance().setBaseUrl(cloud_.baseUrl());
        cloud_.withModel([](fake_cloud::CloudModel& model) {
            model.addUser({.userId = 42, .email = "a@b.co", .userName = "Ada", .fileServer = "1"});
            // Tokens map to user ids in the model, so a request with this one is answered as user
            // 42.
            model.tokens["token-42"] = 42;
            for (const char* id : {"g1", "g2"})
                model.todo.groups.push_back({{"taskListId", id}, {"userId", 42}, {"title", std::string("List ") + id},
                                             {"lastModified", 1709629621000}, {"createTime", 1709629621000}, {"isDeleted", "N"}});
            const struct {
                const char* id;
                // Tasks t1 and t2 belong to g1, t3 and t4 to g2. The fifth has no list at all,
                // which covers the missing id on its way through sync and move.
                std::optional<QString> group;
            } tasks[] = {{"t1", QStringLiteral("g1")}, {"t2", QStringLiteral("g1")}, {"t3", QStringLiteral("g2")},
                         {"t4", QStringLiteral("g2")}, {"t5", std::nullopt}};
            for (const auto& row : tasks) {
                calendar::TaskEntity task(std::nullopt, 1709629621000, QStringLiteral("Task ") + QLatin1String(row.id));
                task.taskId = QString::fromLatin1(row.id);
                task.taskListId = row.group;
                task.status = calendar::statusNeedsAction;
                // The rows are made with the application's own entity and model, so the cloud
                // holds them in the form the client reads and writes.
                model.todo.tasks.push_back(calendar::TaskModel::fromEntity(task).toJson());
            }
        });
    }
    void TearDown() override {
        auto& registry = DependencyRegistry::instance();
        // The order matters: the controllers go first, then the wait lets their database
        // repository leave the locator, and after that the shared states are removed. The link
        // storage stays until the base teardown has finished.
        registry.remove<calendar::TaskGroupController>({}, RemoveMode::force);
        registry.remove<calendar::TodoAllController>({}, RemoveMode::force);
        registry.remove<calendar::TodoController>({}, RemoveMode::force);
        settleUntil([] { return !note::injection::locator().isRegistered<calendar::DBRepository>(); });
        registry.remove<calendar::TaskAllState>({}, RemoveMode::force);
        registry.remove<calendar::TodoState>({}, RemoveMode::force);
        ShellEndToEndTest::TearDown();
        registry.remove<LinkDeviceStorage>({}, RemoveMode::force);
    }
    // A click on the home window's sync button, and the to-do sync's debounce passed.
    void clickSync() {
        auto* button = app_.window()->findChild<QAbstractButton*>(QStringLiteral("syncButton"));
        ASSERT_NE(button, nullptr);
        button->click();
        // The controller may not exist yet right after the click, so its registration is checked
        // before it is looked up. The clock moves once the debounce is pending; moved earlier, it
        // would pass before the timer was set.
        settleUntil([] {
            DependencyRegistry& registry = DependencyRegistry::instance();
            return registry.isRegistered<calendar::TodoController>() && registry.find<calendar::TodoController>()->syncDataUseCase().isDebouncing();
        });
        clock_.advance(3s);
    }
    static QString todoFile(const char* user) {
        // Each user has a folder of their own: "42" gives "/42/en_calendar_db.sqlite" below the
        // support directory, and "default" is the signed-out user's.
        return applicationSupportDir() + u'/' + QLatin1String(user) + QStringLiteral("/en_calendar_db.sqlite");
    }

    fake_cloud::FakeCloud cloud_;
    std::shared_ptr<LinkDeviceStorage> links_;
};

TEST_F(ToDoEndToEndTest, TheSyncButtonBringsTheCloudsToDosAnUnlinkKeepsThemSignedOutTheNextAccountTakesThem) {
    startApp(true);
    clickSync();
    const auto loaded = [] {
        const std::shared_ptr<calendar::TodoState> state = calendar::TodoState::get();
        // The state's group list holds six entries while the cloud and the database table hold
        // two, so the two counts must not be taken for each other.
        return state->taskList.items().size() == 5 && state->taskGroupList.items().size() == 6;
    };
    settleUntil(loaded);
    ASSERT_TRUE(loaded()) << "the cloud's lists and tasks in the shared state";
    const QString counts = QStringLiteral("SELECT count(*) FROM task; SELECT count(*) FROM task_group;");
    EXPECT_EQ(sqlcipherLines(todoFile("42"), counts), (QStringList{"5", "2"}));

    cloud_.withModel([](fake_cloud::CloudModel& model) {
        for (fake_cloud::CloudUser& user : model.users)
            if (user.userId == 42) user.bindValue = "U";
    });
    // The next to-do sync, as an edit on the to-do tab asks for it (the button still spins).
    calendar::EventBusManager::eventBus().fire(calendar::TodoMainEvent{calendar::TodoMainEventAction::syncTaskData, true});
    settleUntil([&] { return !stores_->auth->isLogin(); });
    ASSERT_FALSE(stores_->auth->isLogin()) << "the unlinked account signed out";
    settle();
    clock_.advance(2s);
    // The move ends with the former account's tables emptied.
    settleUntil([&] {
        // Both files are part of the condition, because for a while the rows may exist in both:
        // they are moved by copying first and emptying afterwards.
        return sqlcipherLines(todoFile("default"), counts) == QStringList{"5", "2"} && sqlcipherLines(todoFile("42"), counts) == QStringList{"0", "0"};
    });
    EXPECT_EQ(sqlcipherLines(todoFile("default"), counts), (QStringList{"5", "2"})) << "the rows kept for the signed-out user";
    EXPECT_EQ(sqlcipherLines(todoFile("42"), counts), (QStringList{"0", "0"}));
    // DISTINCT folds the five rows into one line, so a single "0" proves that none is still marked
    // as synced. The next account's cloud has never seen them.
    EXPECT_EQ(sqlcipherLines(todoFile("default"), QStringLiteral("SELECT DISTINCT has_sync FROM task;")), QStringList{"0"});

    // Another account with an empty cloud signs in and takes the offer: its first sync creates them.
    cloud_.withModel([](fake_cloud::CloudModel& model) {
        model.addUser({.userId = 7, .email = "c@d.co", .userName = "Cy", .fileServer = "1"});
        model.tokens["token-7"] = 7;
        // The to-do lists are emptied so that whatever the cloud holds at the end must have been
        // uploaded by the second account.
        model.todo.groups.clear();
        model.todo.tasks.clear();
    });
    // The token is set before the user is written, so it is already there when the change of user
    // sets the merge offer going.
    stores_->auth->setToken(QStringLiteral("token-7"));
    stores_->auth->userBox().write(auth_keys::user, StoreJson{{"userId", 7}});
    // The offer waits 2 s from the user change, which a loaded machine reaches late: the clock
    // moves on while the test waits.
    settleUntil([&] {
        clock_.advance(100ms);
        return dialog() != nullptr;
    });
    ASSERT_NE(dialog(), nullptr) << "the merge offer";
    static_cast<QAbstractButton*>(dialog()->confirmButton())->click();
    // The sync below is asked for after the merged rows are in the new account's file, so it finds
    // them there to upload.
    settleUntil([&] { return sqlcipherLines(todoFile("7"), counts) == QStringList{"5", "2"}; });
    calendar::EventBusManager::eventBus().fire(calendar::TodoMainEvent{calendar::TodoMainEventAction::syncTaskData, true});
    // As in clickSync, the debounce has to be pending before the three seconds pass.
    settleUntil([] { return calendar::TodoController::get()->syncDataUseCase().isDebouncing(); });
    clock_.advance(3s);
    const auto created = [&] {
        // Counts the live rows, five tasks and two lists, which is what the first account had.
        return cloud_.withModel([](fake_cloud::CloudModel& model) { return model.todo.liveTasks().size() == 5 && model.todo.liveGroups().size() == 2; });
    };
    int reloads = 0;
    // Counts the reloads the controller asks for. It is connected before the wait so that none is
    // missed while the upload runs.
    QObject::connect(calendar::TodoController::get().get(), &calendar::TodoController::refreshRequested, [&] { ++reloads; });
    settleUntil(created);
    EXPECT_TRUE(created()) << "the second account's cloud holds them";
    // The run's end reloads the lists: nothing of it is left running into the teardown.
    const int beforeTheEnd = reloads;
    // A count above the one taken when the cloud was complete means that a reload came after the
    // upload, which marks the end of the run.
    settleUntil([&] { return reloads > beforeTheEnd; });
}

}  // namespace
}  // namespace iw::test
