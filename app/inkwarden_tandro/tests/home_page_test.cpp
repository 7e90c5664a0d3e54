// The home window offscreen: the tab rail, the tabs signed in and out, the back guard, the
// file tab without a database and after the sync folder became ready, and the share sheet.

#include "shell_fixture.h"

#include "assistant/ui/page/direct_transfer/direct_transfer_logic.h"
#include "file_explorer/root_directory_list_widget.h"
#include "lib_base/event_bus.h"
#include "lib_base/sync_directory/sync_directory_layout.h"
#include "lib_base/sync_directory/sync_directory_service.h"
#include "share/share_file_dialog.h"
#include "test_support/qt_printers.h"
#include "ui/file_tab/file_tab_page.h"
#include "ui/home/home_page.h"
#include "lib_base/home_tab_change_event.h"
#include "ui/home/vertical_tabbed_page.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

using namespace std::chrono_literals;

namespace iw::test {
namespace {

// Starts the app signed in or signed out through the fixture, acts on it by clicks, navigator
// requests and named callbacks, then reads the outcome back from the widgets, the navigator's
// history and the logic objects in the registry. Delays are tested by moving the fixture's clock
// by hand, so exact limits can be checked without real waiting. Work that finishes later is let
// through with settle or settleUntil before the checks that depend on it. The tab events are
// recorded only from the moment a test asks for them.
class HomePageTest : public ShellFixture {
protected:
    // The cast gives null while another page is on top, and tabs() and highlighted() dereference
    // the result unchecked, so call them only with the home page current.
    shell::HomePage* homePage() const { return qobject_cast<shell::HomePage*>(navigator()->currentPage()); }
    shell::VerticalTabbedPage* tabs() const { return homePage()->tabs(); }
    // Recognises the highlight by its colour text in the button's style sheet; a change of that
    // colour or its spacing in the rail must be repeated here.
    bool highlighted(int tab) const { return tabs()->tabButton(tab)->styleSheet().contains(QStringLiteral("rgba(224,224,224")); }
    // Events fired before this call are not in the list, so a test calls it just before the
    // switches it wants to count.
    void recordTabEvents() {
        tabEvents_ = eventBus().on<HomeTabChangeEvent>([this](const HomeTabChangeEvent& event) { events_ << event.index; });
    }

    Subscription tabEvents_;
    QList<int> events_;
    // Outlives the fixture's tear-down, which lets the service's waits end.
    std::shared_ptr<SyncDirectoryService> service_;
};

TEST_F(HomePageTest, SignedOutShowsTheToDoTabAndTheFileButtonAsksForTheSignIn) {
    startApp(false);
    EXPECT_EQ(tabs()->stack()->currentIndex(), 1);
    EXPECT_FALSE(highlighted(0));
    EXPECT_TRUE(highlighted(1));
    EXPECT_EQ(tabs()->syncButton(), nullptr);
    EXPECT_NE(homePage()->findChild<QPushButton*>(QStringLiteral("pleaseLogin")), nullptr);
    saveScreenshot(app_.window(), QStringLiteral("home_signed_out"));

    tabs()->tabButton(0)->click();
    settle();
    EXPECT_TRUE(navigator()->isDialogOpen()) << "the sign-in page in the adapter dialog";
    EXPECT_EQ(tabs()->stack()->currentIndex(), 1);
    // The click is recorded as tab 0 although the stack still shows page 1: signed out, the chosen
    // index and the shown page differ.
    EXPECT_EQ(home()->tabIndex(), 0);
}

TEST_F(HomePageTest, SignedInShowsTheRailTheRootListAndTheFileTab) {
    startApp(true);
    // The root list fills after the start, so the row checks below have to wait for its six
    // entries.
    settleUntil([&] { return DependencyRegistry::instance().find<shell::FileTabLogic>()->rootList().size() == 6; });
    EXPECT_EQ(tabs()->stack()->currentIndex(), 0);
    EXPECT_NE(tabs()->syncButton(), nullptr);
    EXPECT_EQ(tabs()->findChild<QWidget*>(QStringLiteral("tabRail"))->width(), shell::VerticalTabbedPage::kRailWidth);
    EXPECT_EQ(tabs()->tabButton(0)->size(), QSize(42, 42));
    EXPECT_EQ(tabs()->moreButton(1)->size(), QSize(42, 42));
    EXPECT_EQ(homePage()->findChild<QWidget*>(QStringLiteral("rootPathColumn"))->width(), shell::HomePage::kRootListWidth);
    auto* roots = qobject_cast<file_explorer::RootDirectoryListWidget*>(homePage()->rootPathList());
    ASSERT_NE(roots, nullptr);
    EXPECT_EQ(roots->folders().size(), 6u);
    EXPECT_EQ(roots->highlightedRow(), 0) << "the browser shows the first root";
    EXPECT_NE(homePage()->findChild<shell::FileTabPage*>()->browser(), nullptr);
    saveScreenshot(app_.window(), QStringLiteral("home_signed_in"));

    // A tap on another root re-roots the browser 100 ms later.
    roots->rowButton(2)->click();
    // Stops 1 ms short of the delay: at 99 ms row 0 is still highlighted, and the next 1 ms
    // completes the 100 ms.
    clock_.advance(99ms);
    EXPECT_EQ(roots->highlightedRow(), 0);
    clock_.advance(1ms);
    EXPECT_EQ(roots->highlightedRow(), 2);

    recordTabEvents();
    tabs()->tabButton(1)->click();
    EXPECT_EQ(events_, QList<int>{1});
    EXPECT_EQ(home()->tabIndex(), 1);
    EXPECT_EQ(tabs()->stack()->currentIndex(), 1);
    tabs()->tabButton(1)->click();
    EXPECT_EQ(events_, QList<int>{1}) << "the shown tab fires nothing";
    // Switches through the logic instead of a button; the event and the stack must follow in the
    // same way.
    home()->updateTabIndex(0);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(events_, (QList<int>{1, 0}));
    EXPECT_EQ(tabs()->stack()->currentIndex(), 0);
    EXPECT_TRUE(highlighted(0));
}

TEST_F(HomePageTest, TheBackGuardLeavesOnASecondRequestWithinTwoSeconds) {
    startApp(false);
    // Set up before the first request, so the final count of 1 also proves that the two refused
    // requests emitted nothing.
    QSignalSpy left(navigator(), &shell::Navigator::leaveRequested);
    EXPECT_FALSE(navigator()->maybePop()) << "the first request is refused";
    settle();
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Press again to exit")));
    clock_.advance(2001ms);
    settle();
    EXPECT_FALSE(navigator()->maybePop()) << "2001 ms later: refused again";
    settle();
    EXPECT_TRUE(toastTexts().contains(QStringLiteral("Press again to exit")));
    // Counted from the second request, which opened a new window when it was refused: the clock is
    // now 4001 ms past the first request but exactly 2000 ms past the second, and the limit itself
    // still counts as in time.
    clock_.advance(2000ms);
    EXPECT_TRUE(navigator()->maybePop()) << "2000 ms later: leaves";
    EXPECT_EQ(left.count(), 1);
}

TEST_F(HomePageTest, FileTabWithoutADatabaseIsEmptyAndFollowsTheSyncFolderOnceReady) {
    stores_->auth->setToken(QStringLiteral("token-42"));
    {
        // The inner block destroys the page at its closing brace, which the registry check after
        // it relies on.
        shell::FileTabPage page;
        EXPECT_EQ(page.browser(), nullptr);
    }
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<shell::FileTabLogic>()) << "the page took its controller away";

    // A confirmed folder with its subfolders: the service finds it ready without asking.
    const QString folder = applicationSupportDir() + QStringLiteral("/synced");
    // mkpath also creates the missing parents, so the folder itself needs no separate call.
    for (const QString& name : standardSubdirectories()) QDir().mkpath(folder + QLatin1Char('/') + name);
    stores_->settings->setRootPath(folder);
    stores_->settings->setSyncDirConfirmed();
    service_ = std::make_shared<SyncDirectoryService>(nullptr, nullptr);
    // This copy ends with the test body, before the tear-down; the member keeps the service alive
    // beyond that.
    auto service = service_;
    DependencyRegistry::instance().put(service);
    int refreshes = 0;
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("refreshSyncOverlayRoot"), [&refreshes] { ++refreshes; });
    auto logic = DependencyRegistry::instance().put(std::make_shared<shell::FileTabLogic>());
    settleUntil([&] { return logic->rootList().size() == 6; });
    // Read only after the roots have loaded, so the later difference of 1 comes from the ready
    // signal and not from the first listing.
    const int version = logic->container().listingVersion();
    // Emits the service's signal by hand, so the reaction is tested without a real change of
    // state.
    emit service->stateChanged(SyncDirectoryState::ready);
    settle();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(logic->container().listingVersion(), version + 1);
    DependencyRegistry::instance().remove<shell::FileTabLogic>();
    DependencyRegistry::instance().remove<SyncDirectoryService>();
}

TEST_F(HomePageTest, TheShareSheetOffersTransferAndSignedInImport) {
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        // The framework has already run SetUp once, so each pass first ends the running fixture
        // and then starts a new one. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        startApp(signedIn);
        FileOpenServiceFactory::instance().callFunc(QStringLiteral("openFileHandler"), QStringLiteral("/tmp/shared.pdf"));
        settle();
        auto* sheet = app_.window()->findChild<shell::ShareFileDialog*>();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->title()->text(), QStringLiteral("Share 1 Files"));
        EXPECT_TRUE(sheet->transferEntry()->isVisible());
        EXPECT_EQ(sheet->importEntry()->isVisible(), signedIn);
        // A child's geometry is relative to its parent and a window's to the screen, so the
        // comparison needs both origins to coincide.
        EXPECT_EQ(sheet->geometry().bottom(), app_.window()->geometry().bottom()) << "on the window's bottom edge";
        if (signedIn) saveScreenshot(sheet, QStringLiteral("share_sheet"));
        navigator()->closeDialogs();
        settle();
    }
    // A content address the platform refuses keeps the progress indicator.
    shell::ShareFileDialog refused({QStringLiteral("content://media/1")});
    settle();
    EXPECT_TRUE(refused.isResolving());
    // isVisibleTo asks whether the indicator would show if the sheet did, so the sheet need not be
    // on screen.
    EXPECT_TRUE(refused.progress()->isVisibleTo(&refused));
}

TEST_F(HomePageTest, TransferReusesAnOpenTransferPageAndImportMovesIntoTheFileTab) {
    startApp(true);
    // No transfer page: "/transfer" opens with the paths.
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("toTransfer"), QStringLiteral("/tmp/a.pdf"));
    settle();
    EXPECT_EQ(navigator()->history(), (QStringList{QStringLiteral("/"), QStringLiteral("/transfer")}));
    EXPECT_EQ(DependencyRegistry::instance().find<assistant::DirectTransferLogic>()->sharePaths(), QStringList{QStringLiteral("/tmp/a.pdf")});
    // Under two pages: those close and its list is replaced.
    navigator()->push(QStringLiteral("/settings"));
    navigator()->push(QStringLiteral("/settings/about"));
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("toTransfer"), QStringLiteral("/tmp/b.pdf"));
    settle();
    // The same two entries as before the pushes: both settings pages are gone and no second
    // transfer page was added.
    EXPECT_EQ(navigator()->history(), (QStringList{QStringLiteral("/"), QStringLiteral("/transfer")}));
    // Only b.pdf is left, so the new paths replace a.pdf and are not appended to it.
    EXPECT_EQ(DependencyRegistry::instance().find<assistant::DirectTransferLogic>()->sharePaths(), QStringList{QStringLiteral("/tmp/b.pdf")});

    // Import: home, the file tab, the browser in move mode with the entry as a copy to import.
    home()->updateTabIndex(1);
    FileOpenServiceFactory::instance().callFunc(QStringLiteral("toImport"), QStringLiteral("/tmp/b.pdf"));
    settleUntil([&] {
        auto& registry = DependencyRegistry::instance();
        // The registration is checked first, so find is called only once the logic exists.
        return registry.isRegistered<shell::FileTabLogic>() && registry.find<shell::FileTabLogic>()->container().moveMode().has_value();
    });
    EXPECT_EQ(navigator()->history(), QStringList{QStringLiteral("/")});
    // The tab was set to 1 just before the import, so 0 here is the import's own doing.
    EXPECT_EQ(home()->tabIndex(), 0);
    const auto& move = DependencyRegistry::instance().find<shell::FileTabLogic>()->container().moveMode();
    // Stops the test here if the mode is empty, since the lines below dereference the optional.
    ASSERT_TRUE(move.has_value());
    ASSERT_EQ(move->entries.size(), 1u);
    EXPECT_EQ(move->entries[0].path(), QStringLiteral("/tmp/b.pdf"));
    EXPECT_TRUE(move->isCopy);
    EXPECT_TRUE(move->isImport);
}

}  // namespace
}  // namespace iw::test
