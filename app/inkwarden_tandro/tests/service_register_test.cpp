// The shell's named callbacks and service objects over the home window, real stores and
// databases, recording sync services and a fake clock.

#include "note_data_layer.h"
#include "shell_fixture.h"

#include "test_support/qt_printers.h"

#include "calendar/todo_service.h"
#include "file_explorer/file_sync_overlay_status.h"
#include "file_explorer/mobile_note.h"
#include "lib_base/local_paths.h"
#include "lib_base/sync_directory/sync_directory_globals.h"
#include "lib_base/translation.h"
#include "lib_base/ui/loading_overlay.h"
#include "note_fixture/navigation_notes.h"
#include "ui/home/home_page.h"

#include <QDialog>
#include <QFile>
#include <QUrl>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

// What a pending callback ended with.
struct CallbackOutcome {
    bool done = false;
    QVariant value;
    std::optional<QString> error;
};

QCoro::Task<> showDialog(shell::Navigator* navigator) {
    QCoro::Task<std::optional<bool>> shown = navigator->showDialog(new QDialog, ui::Dismissible::Yes);
    co_await std::move(shown);
}

QCoro::Task<> record(CallbackResult result, std::shared_ptr<CallbackOutcome> outcome) {
    try {
        outcome->value = co_await result.outcome();
    } catch (const IwError& error) {
        outcome->error = QString::fromUtf8(error.what());
    }
    outcome->done = true;
}

// The link check answers after the delay on the clock.
struct DelayedCheck final : note::CheckLinkUseCase {
    DelayedCheck() : CheckLinkUseCase(nullptr) {}
    std::chrono::milliseconds delay{0};
    std::optional<QString> failure;
    QCoro::Task<note::Result<note::CheckLinkResponse>> call(note::CheckLinkParams params) override {
        const std::optional<QString> failed = failure;
        if (delay.count() > 0) co_await clock().sleep(delay);
        if (failed) co_return note::Result<note::CheckLinkResponse>::failure(note::Failure(*failed));
        co_return note::Result<note::CheckLinkResponse>::value(note::CheckLinkResponse{params.filePath + QStringLiteral(".linked"), params.page + 1});
    }
};

class ServiceRegisterTest : public ShellFixture {
protected:
    std::shared_ptr<CallbackOutcome> call(const QString& name, std::optional<QVariant> argument = std::nullopt) {
        auto outcome = std::make_shared<CallbackOutcome>();
        CallbackResult result = FileOpenServiceFactory::instance().callFunc(name, argument);
        tasks_.push_back(record(std::move(result), outcome));
        settle();
        return outcome;
    }
    shell::HomePage* homePage() const { return qobject_cast<shell::HomePage*>(navigator()->currentPage()); }

    std::vector<QCoro::Task<>> tasks_;
};

TEST_F(ServiceRegisterTest, SetsTheThreeServicesAndRegistersTheCallbacksInTheirOrder) {
    auto& factory = FileOpenServiceFactory::instance();
    EXPECT_NE(std::dynamic_pointer_cast<file_explorer::MobileNote>(factory.openService), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<shell::SyncFileImpl>(factory.syncFileService), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<calendar::ToDoService>(factory.todoService), nullptr);
    EXPECT_EQ(factory.names(),
              (QStringList{"openFileHandler", "backToHome", "isFileSyncRunning", "prepareSyncDirectoryMigration",
                           "finishSyncDirectoryMigration", "requestFileSyncAfterDirectoryReady", "refreshSyncOverlayRoot",
                           "updateTab", "toImport", "toTransfer", "openAdapter", "delayToLogin", "openFilePath",
                           "checkLinkUseCase", "openFile", "startKnowledgeSync", "getKnowledgeByPath", "isCloudFileExists",
                           "openKnowledgeDetail", "createKnowledge", "deleteKnowledge", "openKnowledgeDetailByUniqueId"}));
}

TEST_F(ServiceRegisterTest, BackToHomeClosesEverythingAboveHomeAndRebuildsIt) {
    const struct {
        const char* name;
        bool signedIn;
        int tab;
    } rows[] = {{"signed in: the file tab", true, 0}, {"signed out: the to-do tab", false, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        startApp(row.signedIn);
        stores_->settings->setFeedbackContact(QStringLiteral("me@example.com"));
        home()->updateTabIndex(2);
        const shell::VerticalTabbedPage* before = homePage()->tabs();
        tasks_.push_back(showDialog(navigator()));
        settle();
        ASSERT_TRUE(navigator()->isDialogOpen());
        call(QStringLiteral("backToHome"));
        settle();
        EXPECT_FALSE(navigator()->isDialogOpen());
        EXPECT_EQ(navigator()->history(), QStringList{QStringLiteral("/")});
        EXPECT_NE(homePage()->tabs(), before) << "the home page was rebuilt";
        EXPECT_EQ(home()->tabIndex(), row.tab);
        EXPECT_EQ(stores_->settings->feedbackContact(), std::nullopt);
    }
}

TEST_F(ServiceRegisterTest, BackToHomeWithoutTheHomeControllerReplacesThePageAndASecondCallEndsHomeToo) {
    startApp(false);
    navigator()->push(QStringLiteral("/login"));
    DependencyRegistry::instance().remove<shell::HomeLogic>();
    call(QStringLiteral("backToHome"));
    EXPECT_EQ(navigator()->history(), (QStringList{QStringLiteral("/"), QStringLiteral("/")}));

    // Two calls in a row, with a page and a dialog above home.
    navigator()->push(QStringLiteral("/settings"));
    tasks_.push_back(showDialog(navigator()));
    auto first = call(QStringLiteral("backToHome"));
    auto second = call(QStringLiteral("backToHome"));
    settleUntil([&] { return first->done && second->done; });
    EXPECT_EQ(navigator()->currentRoute(), QStringLiteral("/"));
    EXPECT_FALSE(navigator()->isDialogOpen());
}

TEST_F(ServiceRegisterTest, RefreshSyncOverlayRootPointsTheOverlayAndTheFileTabAtTheSyncFolder) {
    // Signed out: nothing.
    startApp(false);
    file_explorer::FileExplorerSyncStatus::instance().setProvider(nullptr);
    test::runTask(bridge_.onSyncRootChanged(QString()));
    call(QStringLiteral("refreshSyncOverlayRoot"));
    EXPECT_EQ(bridge_.syncRoot(), QString());
    EXPECT_EQ(file_explorer::FileExplorerSyncStatus::instance().provider(), nullptr);

    TearDown();
    SetUp();
    startApp(true);
    file_explorer::FileExplorerSyncStatus::instance().setProvider(nullptr);
    const auto tab = DependencyRegistry::instance().find<shell::FileTabLogic>();
    const int version = tab->container().listingVersion();
    auto done = call(QStringLiteral("refreshSyncOverlayRoot"));
    settleUntil([&] { return done->done; });
    const QString root = util::getLocalPath();
    EXPECT_EQ(bridge_.syncRoot(), root);
    EXPECT_EQ(file_explorer::FileExplorerSyncStatus::instance().provider(), &bridge_);
    QStringList roots;
    for (const file_explorer::FileEntity& folder : tab->rootList()) roots << folder.path();
    EXPECT_EQ(roots, (QStringList{root + "/Note", root + "/Document", root + "/INBOX", root + "/SCREENSHOT", root + "/EXPORT",
                                  root + "/MyStyle"}));
    EXPECT_EQ(tab->container().rootDirectory()->path(), root + "/Note");
    EXPECT_EQ(tab->container().listingVersion(), version + 1);
}

TEST_F(ServiceRegisterTest, ResumeAndMigrationCallbacks) {
    startApp(true);
    const struct {
        const char* name;
        QString callback;
        DirectorySyncResumeMode mode;
        bool autoSync;
        bool migratingBefore;
        QStringList journal;
        bool migratingAfter;
    } rows[] = {
        {"interrupted with auto-sync off: no sync", "requestFileSyncAfterDirectoryReady", DirectorySyncResumeMode::autoSyncInterrupted,
         false, false, {}, false},
        {"interrupted with auto-sync on: one sync", "requestFileSyncAfterDirectoryReady", DirectorySyncResumeMode::autoSyncInterrupted,
         true, false, {"sync.full"}, false},
        {"a resync is required: one sync", "requestFileSyncAfterDirectoryReady", DirectorySyncResumeMode::directoryResyncRequired,
         false, false, {"sync.full"}, false},
        {"prepare: flag, cancel, knowledge stop", "prepareSyncDirectoryMigration", DirectorySyncResumeMode::none, false, false,
         {"sync.cancel", "knowledge.stop"}, true},
        {"finish: flag cleared, sync manager again, resumed", "finishSyncDirectoryMigration",
         DirectorySyncResumeMode::directoryResyncRequired, false, true, {"sync.init", "sync.full"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GlobalPath::directorySyncResumeMode = row.mode;
        stores_->settings->setIsAutoSyncOpen(row.autoSync);
        syncDirectoryMigrating = row.migratingBefore;
        bridge_.onSyncRootChanged(QString());
        journal_->clear();
        auto done = call(row.callback);
        settleUntil([&] { return done->done; });
        EXPECT_EQ(*journal_, row.journal);
        EXPECT_EQ(GlobalPath::directorySyncResumeMode, row.callback.startsWith("prepare") ? row.mode : DirectorySyncResumeMode::none);
        EXPECT_EQ(syncDirectoryMigrating, row.migratingAfter);
    }
    EXPECT_EQ(bridge_.syncRoot(), util::getLocalPath()) << "the finish refreshed the overlay root";
}

TEST_F(ServiceRegisterTest, CheckLinkUseCaseRacesTheCheckAgainstTwentySeconds) {
    startApp(true);
    const QVariantMap link{{"filePath", "/notes/a.note"}, {"fileId", "F1"}, {"page", 3}, {"pageId", "P9"}};
    auto check = std::make_shared<DelayedCheck>();
    checkLink_ = check;
    auto& loading = ui::LoadingIndicator::instance();

    // Success: the dark mask while it runs, then the answer and no mask.
    check->delay = 1s;
    auto answer = call(QStringLiteral("checkLinkUseCase"), link);
    EXPECT_TRUE(loading.isShowing());
    EXPECT_EQ(loading.mask(), ui::LoadingMask::Dark);
    EXPECT_EQ(loading.status(), QStringLiteral("Loading..."));
    clock_.advance(1s);
    settle();
    ASSERT_TRUE(answer->done);
    EXPECT_EQ(answer->value.toMap(), (QVariantMap{{"linkFilePath", "/notes/a.note.linked"}, {"destPageNum", 4}}));
    EXPECT_FALSE(loading.isShowing());
    EXPECT_TRUE(console_.contains(QStringLiteral("checkLinkUseCase complete /notes/a.note.linked 4")));

    // The check's failure carries its own message.
    check->failure = QStringLiteral("The link target no longer exists.");
    auto failed = call(QStringLiteral("checkLinkUseCase"), link);
    clock_.advance(1s);
    settle();
    ASSERT_TRUE(failed->done);
    EXPECT_EQ(failed->error, QStringLiteral("The link target no longer exists."));

    // Slower than 20 s: the time-out's error at 20 s; the late answer changes nothing.
    check->failure.reset();
    check->delay = 25s;
    auto slow = call(QStringLiteral("checkLinkUseCase"), link);
    clock_.advance(19999ms);
    settle();
    EXPECT_FALSE(slow->done);
    clock_.advance(1ms);
    settle();
    ASSERT_TRUE(slow->done);
    EXPECT_EQ(slow->error, QStringLiteral("The linked item no longer exists."));
    EXPECT_FALSE(loading.isShowing());
    loading.show(QStringLiteral("another job"));
    clock_.advance(5s);
    settle();
    EXPECT_EQ(slow->error, QStringLiteral("The linked item no longer exists."));
    EXPECT_TRUE(loading.isShowing()) << "the late answer leaves another job's indicator alone";
    loading.dismiss();

    // A map without pageId fails at once.
    QVariantMap incomplete = link;
    incomplete.remove("pageId");
    auto refused = call(QStringLiteral("checkLinkUseCase"), incomplete);
    EXPECT_TRUE(refused->done);
    EXPECT_TRUE(refused->error.has_value());
    clock_.advance(20s);
}

// The program's link check behind the callback, over notes of the sync folder that the note
// library reads.
TEST_F(ServiceRegisterTest, CheckLinkUseCaseFindsTheNoteAndPageInTheSyncFolder) {
    startApp(true);
    const NoteDataLayer notes;
    shell::ShellCallbackNeighbours program = callbackNeighbours();
    program.checkLinkUseCase = shell::standardCheckLinkUseCase;
    shell::initRegist(program);
    const QString root = util::getLocalPath();
    const auto writeNote = [&](const QString& name, const std::string& fileId, const std::vector<std::string>& pageIds) {
        std::vector<NoteFileBuilder::TextItems> pages;
        for (const std::string& id : pageIds) pages.push_back({{"PAGEID", id}});
        QDir().mkpath(QFileInfo(root + name).path());
        writeSimpleNote((root + name).toStdString(), "IW_FILE_VER_20260016", {{"FILE_ID", fileId}}, pages);
    };
    writeNote("/Note/A.note", "FA", {"PA1", "PA2"});
    writeNote("/Work/B.note", "FB", {"PB1", "PB2", "PB3"});

    const struct {
        const char* name;
        QString filePath;
        const char* fileId;
        int page;
        const char* pageId;
        QString linkFilePath;  // "" for the missing target
        int destPageNum;
    } rows[] = {
        {"the stored note, its page by id", root + "/Note/A.note", "FA", 1, "PA2", root + "/Note/A.note", 2},
        {"a moved note, found by its file id", root + "/Note/B.note", "FB", 1, "PB3", root + "/Work/B.note", 3},
        {"no page id keeps the stored page", root + "/Gone/B.note", "FB", 5, "none", root + "/Work/B.note", 5},
        {"no note has the page id", root + "/Work/B.note", "FB", 1, "PX", QString(), 0},
        {"no note has the file id", root + "/Note/A.note", "FX", 1, "none", QString(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QVariantMap link{{"filePath", row.filePath}, {"fileId", row.fileId}, {"page", row.page}, {"pageId", row.pageId}};
        auto answer = call(QStringLiteral("checkLinkUseCase"), link);
        settleUntil([&] { return answer->done; });
        ASSERT_TRUE(answer->done);
        if (row.linkFilePath.isEmpty()) {
            EXPECT_EQ(answer->error, iw::tr(QStringLiteral("txt_the_link_target_no_exist")));
            continue;
        }
        EXPECT_EQ(answer->value.toMap(), (QVariantMap{{"linkFilePath", row.linkFilePath}, {"destPageNum", row.destPageNum}}));
    }
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    clock_.advance(20s);
}

TEST_F(ServiceRegisterTest, OtherCallbacks) {
    startApp(true);
    const QString root = util::getLocalPath();
    QDir().mkpath(root + "/Note");
    QFile copy(root + "/Note/a.note");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();

    // openFile: none → nothing; a cloud file with its copy opens it at the page; without, a toast.
    journal_->clear();
    EXPECT_TRUE(FileOpenServiceFactory::instance().callFunc("openFile", QVariant::fromValue(QUrl())).isNone());
    call("openFile", QUrl(QStringLiteral("inkwarden://cloud.file/Note/a.note?page=3")));
    EXPECT_EQ(*journal_, QStringList{"openFile " + root + "/Note/a.note page 3"});
    journal_->clear();
    call("openFile", QUrl(QStringLiteral("inkwarden://cloud.file/Note/gone.note")));
    settle();
    EXPECT_TRUE(journal_->isEmpty());
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("The file to download no longer exists."))) << toastTexts().join("|").toStdString();
    // A link whose path leaves the sync root opens nothing, not even the missing-file toast.
    journal_->clear();
    const auto missingToasts = [this] { return toastTexts().count(QStringLiteral("The file to download no longer exists.")); };
    const qsizetype before = missingToasts();
    call("openFile", QUrl(QStringLiteral("inkwarden://cloud.file/../../etc/passwd")));
    settle();
    EXPECT_TRUE(journal_->isEmpty());
    EXPECT_EQ(missingToasts(), before);

    // openKnowledgeDetail: a map is ignored; an entry opens its detail 100 ms after the oldest
    // open detail left.
    EXPECT_TRUE(FileOpenServiceFactory::instance().callFunc("openKnowledgeDetail", QVariantMap{{"id", 1}}).isNone());
    navigator()->push("/detailDialog?initId=1");
    navigator()->push("/detailDialog?initId=2");
    db::KnowledgeData entry;
    entry.id = 3;
    auto detail = call("openKnowledgeDetail", QVariant::fromValue(entry));
    EXPECT_EQ(navigator()->history(), (QStringList{"/", "/detailDialog?initId=2"}));
    EXPECT_TRUE(console_.contains("Route in stack: /detailDialog?initId=1"));
    clock_.advance(100ms);
    settle();
    EXPECT_EQ(navigator()->history(), (QStringList{"/", "/detailDialog?initId=2", "/detailDialog?initId=3"}));
    EXPECT_TRUE(detail->done);
    navigator()->popUntil([](const QString& route) { return route == "/"; });

    // createKnowledge needs content, path and meta; getKnowledgeByPath a text.
    auto created = call("createKnowledge", QVariantMap{{"content", "c"}, {"path", "/a.pdf"}});
    EXPECT_TRUE(created->done);
    EXPECT_TRUE(created->value.isNull());
    auto byPath = call("getKnowledgeByPath", 5);
    EXPECT_EQ(byPath->value.toList(), QVariantList());

    // delayToLogin: the sign-in page in the adapter dialog a second later.
    call("delayToLogin");
    clock_.advance(999ms);
    settle();
    EXPECT_FALSE(navigator()->isDialogOpen());
    clock_.advance(1ms);
    settle();
    EXPECT_TRUE(navigator()->isDialogOpen());
    navigator()->closeDialogs();
    settle();

    // updateTab: the console line and the tab.
    call("updateTab", 1);
    EXPECT_TRUE(console_.contains("updateTab : 1"));
    EXPECT_EQ(home()->tabIndex(), 1);

    // The wake handler: the push socket made sure of, then the socket service told.
    journal_->clear();
    ASSERT_TRUE(wakeHandler_);
    wakeHandler_();
    EXPECT_EQ(*journal_, (QStringList{"sync.ensureConnected", "socket.activity"}));
}

}  // namespace
}  // namespace iw::test
