// The note bar: the title's box, the menu and its three entries, the catalog, the page
// overview and the export, over a note written by the fixture builder.

#include "note_open_fixture.h"

#include <plugin_note/activity/controllers/windows_export_controller.h>
#include <plugin_note/activity/dialogs/export_dialog.h>
#include <plugin_note/activity/dialogs/note_bar_dialogs.h>
#include <plugin_note/activity/pages/note_main_page.h>
#include <plugin_note/activity/widgets/popup_menu_item_widget.h>
#include <plugin_note/common/widgets/loading_overlay_ext.h>

#include <file_explorer/file_routes.h>
#include <lib_base/routing/page_navigation.h>
#include <lib_base/translation.h>
#include <lib_base/ui/message_dialog.h>
#include <lib_base/ui/popup_menu/popup_menu_route.h>
#include <note_fixture/paged_note.h>

#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QToolButton>

namespace iw::plugin_note {
namespace {

using note::test_open::NoteOpenTest;

// Answers that no note has an upgraded copy and drops every saved page, so the page controller
// runs here without a database.
class NoUpgrades : public note::DBRepository {
public:
    QCoro::Task<std::optional<note::UpgradedNoteEntity>> getUpgradedNoteBypath(QString) override { co_return std::nullopt; }
    QCoro::Task<> saveFinalNotePage(QString, int) override { co_return; }
};

// Stands in for the real dialogs and answers the catalog at once with a fixed page. An empty page
// means the catalog was closed without a choice.
class ChosenCatalogPage : public NoteBarDialogs {
public:
    explicit ChosenCatalogPage(std::optional<int> page) : page_(page) {}
    QCoro::Task<std::optional<int>> showCatalogDialog(QWidget*) override {
        ++shown;
        const std::optional<int> page = page_;
        co_return page;
    }
    QCoro::Task<> showSelectLangDialog(QWidget*) override { co_return; }
    QCoro::Task<> showExportDialog(QWidget*, QList<int>) override { co_return; }
    int shown = 0;

private:
    std::optional<int> page_;
};

// The value is a parameter, so the coroutine's own frame keeps it. A capturing lambda can return
// this task without being a coroutine itself, whose captures would have to outlive the task.
QCoro::Task<QVariant> valueNow(QVariant value) { co_return value; }

// A left click in the middle of the widget, as the pointer gives it.
void tap(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    // On release the list of held buttons is already empty, while the press above still counts the
    // left one as held.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

class NoteBarTest : public NoteOpenTest {
protected:
    // The page controller comes before the bar controller because the latter is built on it. All
    // of them work on the fixture's one repository.
    void SetUp() override {
        NoteOpenTest::SetUp();
        note::LoadingOverlayExt::reset();
        auto& registry = DependencyRegistry::instance();
        note = registry.put(std::make_shared<NoteController>(repository));
        pageShow = registry.put(std::make_shared<NotePageShowController>(repository, std::make_shared<NoUpgrades>()));
        noteBar = registry.put(std::make_shared<NoteBarController>(repository, pageShow));
        registry.put(std::make_shared<WindowsExportController>(NoteState::get(), ExportUseCases::over(repository, nullptr)));
    }
    void TearDown() override {
        // The page was built on the controllers, so it goes before they leave the registry. In a
        // test that made no page the pointer is null and the delete does nothing.
        delete page;
        auto& registry = DependencyRegistry::instance();
        registry.remove<WindowsExportController>();
        registry.remove<NoteBarController>();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        // Events still queued are handled while the state objects are registered; those are taken
        // out only afterwards.
        drain();
        registry.remove<NoteState>({}, RemoveMode::force);
        registry.remove<CurrentPageState>({}, RemoveMode::force);
        registry.remove<NoteWindowState>({}, RemoveMode::force);
        note::LoadingOverlayExt::reset();
        setNoteBarDialogs(nullptr);
        // A test may have installed a handler that captures its local variables, which are gone by
        // now.
        routing::installPageNavigation({});
        NoteOpenTest::TearDown();
    }

    // A page with no note open, laid out at the size.
    void showEmptyPage(QSize size) {
        page = new WindowsNoteMainPage(note, noteBar, pageShow);
        page->resize(size);
        page->show();
    }
    // A 12-page note opened as the file browser opens it.
    void openNote() {
        QDir().mkpath(path("My Notes"));
        const QString file = path("My Notes/Meeting notes.note");
        // The pages themselves keep their default content; only their count matters to these
        // tests.
        plan.pages.resize(12);
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        const QString route = file_explorer::getOpenFileRoute(file, {}, 0);
        // The builder hands back a general widget type, and the unchecked cast relies on this
        // route giving a WindowsNoteMainPage.
        page = static_cast<WindowsNoteMainPage*>(buildNoteMainPage(routing::parseRoute(route)));
        // The bar takes 48 of the height, which leaves a view of 1000 x 1000.
        page->resize(1000, 1048);
        page->show();
        // Opening goes on after the builder returns, so the page count tells when the note has
        // arrived. The drain then lets the rest of the open finish.
        waitUntil([this] { return note->noteState()->totalPageNum() == 12; });
        drain();
    }
    // Runs the event loop in short turns until the condition holds or 30 seconds have passed. The
    // condition is read once more at the end, so one met in the last turn still counts. A failed
    // ASSERT returns from this helper only, and the calling test goes on.
    template <class Done>
    void waitUntil(Done done) {
        const QDeadlineTimer bound(std::chrono::seconds(30));
        while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(done());
    }
    // No events are run between the click and the search, so the menu has to exist when click()
    // returns. Without one the result is null, which callers must check.
    ui::PopupMenuRoute* openMenu() {
        page->menuButton()->click();
        return page->findChild<ui::PopupMenuRoute*>();
    }
    QToolButton* barButton(const char* name) const { return page->findChild<QToolButton*>(QLatin1String(name)); }
    int currentPage() const { return note->noteState()->currentPageNum(); }

    test::PagedNotePlan plan;
    std::shared_ptr<NoteController> note;
    std::shared_ptr<NotePageShowController> pageShow;
    std::shared_ptr<NoteBarController> noteBar;
    WindowsNoteMainPage* page = nullptr;
};

TEST_F(NoteBarTest, TheTitleBoxLeavesTheButtonsTheirRoomAndAZeroWidthShowsNothing) {
    note->noteState()->setNoteName(QStringLiteral("A rather long name of a note"));
    showEmptyPage(QSize(1000, 600));
    struct Row {
        int width;
        int titleWidth;
    };
    // The buttons keep 280 of the width: 1000 leaves 720 for the title and 280 leaves 0. At 100
    // the difference would be -180, and the box stops at 0 instead.
    for (const Row row : {Row{1000, 720}, Row{280, 0}, Row{100, 0}}) {
        SCOPED_TRACE(row.width);
        page->resize(row.width, 600);
        EXPECT_EQ(page->title()->width(), row.titleWidth);
        EXPECT_EQ(page->title()->text().isEmpty(), row.titleWidth == 0) << "no room: the name is not shown";
    }
    page->resize(0, 600);
    EXPECT_FALSE(page->pageView()->isVisible()) << "an empty box";
    EXPECT_EQ(note->windowState()->windowSize(), QSizeF(0, 600 - 48)) << "the window size is still taken";
}

TEST_F(NoteBarTest, TheMenuOffersJumpLanguageAndExportAndATapClosesItFirst) {
    openNote();
    QCursor::setPos(page->mapToGlobal(QPoint(500, 600)));  // the pointer over the page, not the menu
    ui::PopupMenuRoute* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (const ui::PopupMenuProItemState* entry : menu->entries()) {
        EXPECT_EQ(entry->height(), 48);
        labels.append(static_cast<PopupMenuItemWidget*>(entry->content())->label()->text());
    }
    EXPECT_EQ(labels, (QStringList{iw::tr(QStringLiteral("txt_page_jump")), iw::tr(QStringLiteral("txt_recognition_lang")),
                                   iw::tr(QStringLiteral("txt_export"))}));
    // The button's corner is mapped to page coordinates, because its own geometry is relative to
    // its direct parent.
    const QRect button(page->menuButton()->mapTo(page, QPoint(0, 0)), page->menuButton()->size());
    EXPECT_EQ(menu->card()->geometry().top(), button.top() + 48) << "48 below the button's top";
    EXPECT_EQ(menu->card()->geometry().right(), button.right()) << "opens leftwards under the button";

    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = page->grab().toImage();
    // A grab is measured in device pixels, hence the factor on the widget's size.
    EXPECT_EQ(shot.size(), page->size() * page->devicePixelRatio());
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/note_bar_menu.png")));
    EXPECT_EQ(shot.pixel(menu->card()->geometry().topLeft() + QPoint(20, 4)), qRgb(255, 255, 255)) << "a white card";

    // Entry 0 is the page jump. The menu is still read after this tap, so closing may hide it but
    // must not delete it on the spot.
    tap(menu->entries()[0]);
    EXPECT_FALSE(menu->isVisible()) << "closed before the page jump opens";
    auto* jump = page->findChild<ui::MessageDialog*>();
    ASSERT_NE(jump, nullptr);
    EXPECT_TRUE(jump->isVisible());
    jump->reject();

    // The tap closed the first menu, so the export entry needs a newly opened one.
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    tap(menu->entries()[2]);
    auto* exporting = page->findChild<WindowsExportDialog*>();
    ASSERT_NE(exporting, nullptr);
    // Pages count from 1, so a 12-page note offers 1 to 12 and not 0 to 11.
    QList<int> all;
    for (int i = 1; i <= 12; ++i) all.append(i);
    EXPECT_EQ(exporting->pageList(), all);
    exporting->reject();
}

TEST_F(NoteBarTest, ExportWithoutPagesOffersAnEmptyList) {
    showEmptyPage(QSize(1000, 600));
    ASSERT_EQ(note->noteState()->totalPageNum(), 0);
    ui::PopupMenuRoute* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // With no pages the export entry still opens its dialog, and the list there is empty instead
    // of holding a page 0 or 1.
    tap(menu->entries()[2]);
    auto* exporting = page->findChild<WindowsExportDialog*>();
    ASSERT_NE(exporting, nullptr);
    EXPECT_TRUE(exporting->isVisible());
    EXPECT_TRUE(exporting->pageList().isEmpty());
    exporting->reject();
}

TEST_F(NoteBarTest, TheCatalogAndTheOverviewShowThePageChosenThere) {
    openNote();
    auto catalog = std::make_shared<ChosenCatalogPage>(5);
    setNoteBarDialogs(catalog);
    barButton("ic_toc")->click();
    waitUntil([this] { return currentPage() == 5; });
    drain();

    // A missing jump gives no signal to wait for. The queue is drained instead, and the page must
    // still be the 5 chosen before.
    setNoteBarDialogs(std::make_shared<ChosenCatalogPage>(std::nullopt));
    barButton("ic_toc")->click();
    drain();
    EXPECT_EQ(currentPage(), 5) << "closed without a choice: no jump";

    QStringList pushed;
    // The page overview is a route that returns a result. This handler notes the route's name and
    // answers 7, as if that page had been picked there.
    routing::installPageNavigation(
        {.push = {}, .close = {}, .pushForResult = [&](int, const QString& name, const QVariant&) -> QCoro::Task<QVariant> {
             pushed.append(name);
             return valueNow(7);
         }});
    barButton("ic_page")->click();
    waitUntil([this] { return currentPage() == 7; });
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/page_view")});
    drain();
}

}  // namespace
}  // namespace iw::plugin_note
