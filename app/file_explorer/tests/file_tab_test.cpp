// The file tab offscreen over a sync world: the logo before a folder, the sort menu and the
// layout buttons, the confirm bar of the target-folder mode, the new-folder dialog, and a grab.

#include "browser_fixture.h"

#include "file_explorer/adaptable_button.h"
#include "file_explorer/breadcrumbs.h"
#include "file_explorer/drop_popup_button.h"
#include "file_explorer/file_container.h"
#include "file_explorer/file_explorer.h"
#include "file_explorer/selectable_file_viewer.h"

#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace iw::file_explorer::test {
namespace {

// Drives the whole tab through its controller, as the app would. SetUp only prepares the files and
// the controller; a test calls show() to build the tab and openNote() to give it a folder, so the
// state before a folder can be looked at as well. The file sizes 20, 100 and 300 rank the files
// differently from their names, which tells the two sort keys apart.
class FileTabTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        write(QStringLiteral("Note/big.txt"), QByteArray(300, 'x'));
        write(QStringLiteral("Note/alpha.txt"), QByteArray(20, 'x'));
        write(QStringLiteral("Note/mid.txt"), QByteArray(100, 'x'));
        QDir().mkpath(disk(QStringLiteral("Note/Work/Drafts")));
        controller = std::make_unique<FileContainerController>();
    }
    void TearDown() override {
        // The tab was given a plain pointer to the controller, so it has to go first.
        tab.reset();
        controller.reset();
        BrowserTest::TearDown();
    }
    FileExplorerWidget* show() {
        tab = std::make_unique<FileExplorer>(controller.get());
        tab->resize(1000, 640);
        tab->show();
        return tab->widget();
    }
    void openNote() {
        controller->changeRootDir(SDirectory::fromPath(disk(QStringLiteral("Note"))));
        // The listing arrives later through the event loop, and until then there is no viewer. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitFor([&] { return viewer() != nullptr; }));
    }
    // Null as long as the container shows something other than a file list; shownNames() then
    // returns an empty list, which makes it usable inside waitFor.
    SelectableFileViewer* viewer() const { return qobject_cast<SelectableFileViewer*>(tab->widget()->container()->listView()); }
    QStringList shownNames() const {
        QStringList names;
        if (viewer())
            for (const SelectAble& item : viewer()->selectList()) names << item.entity.name();
        return names;
    }
    // The entries of the open sort menu that carry the dot.
    static QList<int> dotted(ui::PopupMenuRoute* menu) {
        QList<int> marked;
        // The returned numbers are positions in the whole menu, headings included, so they match
        // the entry numbers used for tapping.
        for (int i = 0; i < menu->entries().size(); ++i)
            if (menu->entries()[i]->content()->findChild<QWidget*>(QStringLiteral("sortDot"))) marked << i;
        return marked;
    }
    // Looked up afresh on each call, so a test sees null before the dialog is there and holds no
    // pointer to one that has closed.
    ui::MessageDialog* dialog() const { return tab->findChild<ui::MessageDialog*>(); }

    std::unique_ptr<FileContainerController> controller;
    std::unique_ptr<FileExplorer> tab;
};

TEST_F(FileTabTest, BeforeAFolderTheLogoAndNoCrumbs) {
    FileExplorerWidget* widget = show();
    EXPECT_EQ(widget->container()->shown(), widget->container()->loadingScreen());
    EXPECT_NE(widget->container()->loadingScreen()->findChild<QWidget*>(QStringLiteral("fileTabLogo")), nullptr);
    EXPECT_TRUE(widget->crumbs()->crumbs().empty());
    EXPECT_TRUE(widget->crumbs()->line()->shownText().isEmpty());
    EXPECT_FALSE(widget->confirmBar()->isVisible());
    // The three buttons stay enabled without a folder. The casts give the differing button types
    // one common type for the list.
    for (QWidget* button : {static_cast<QWidget*>(widget->importButton()), static_cast<QWidget*>(widget->searchButton()),
                            static_cast<QWidget*>(widget->newFolderButton())})
        EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(widget->importButton()->filled());
}

// The menu holds two independent choices, the key in entries 1 to 4 and the direction in 6 and 7,
// so two dots are expected at a time. Tapping an entry changes one choice, leaves the other as it
// was and lists the folder again.
TEST_F(FileTabTest, TheSortMenuMarksOneKeyAndOneDirectionAndAChoiceRelists) {
    FileExplorerWidget* widget = show();
    openNote();
    EXPECT_EQ(shownNames(), (QStringList{"Work", "alpha.txt", "big.txt", "mid.txt"}));
    EXPECT_EQ(widget->sortButton()->text(), iw::tr(QStringLiteral("file_explorer_file_order_name")));

    struct Choice {
        int entry;  // 1..4 the keys, 6 and 7 the directions
        QStringList order;
        QList<int> dots;
    };
    // The rows build on one another and cannot be reordered. From name ascending, 3 gives size
    // ascending (20, 100, 300), 7 turns it round, 1 goes back to names but keeps descending, and 6
    // restores the start. The folder Work leads in all four.
    const Choice choices[] = {
        {3, {"Work", "alpha.txt", "mid.txt", "big.txt"}, {3, 6}},
        {7, {"Work", "big.txt", "mid.txt", "alpha.txt"}, {3, 7}},
        {1, {"Work", "mid.txt", "big.txt", "alpha.txt"}, {1, 7}},
        {6, {"Work", "alpha.txt", "big.txt", "mid.txt"}, {1, 6}},
    };
    ui::PopupMenuRoute* menu = widget->sortButton()->showMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries().size(), 8);
    EXPECT_EQ(dotted(menu), (QList<int>{1, 6}));
    for (const Choice& choice : choices) {
        menu->entries()[choice.entry]->handleTap();
        // The new listing comes asynchronously, so the order is waited for.
        EXPECT_TRUE(waitFor([&] { return shownNames() == choice.order; })) << choice.entry << ": " << shownNames().join(',').toStdString();
        // The menu is opened anew after a tap, and the pointer to the old one is not used again.
        menu = widget->sortButton()->showMenu();
        EXPECT_EQ(dotted(menu), choice.dots);
    }
    EXPECT_EQ(widget->sortButton()->text(), iw::tr(QStringLiteral("file_explorer_file_order_name")));
    menu->entries()[0]->handleTap();
    EXPECT_EQ(controller->getSortedBy(), SortBy::name) << "a heading only closes the menu";
}

TEST_F(FileTabTest, TheLayoutButtonsShowTheCurrentMode) {
    FileExplorerWidget* widget = show();
    openNote();
    // First the grid button, then the list button. The buttons carry their state in a dynamic
    // property, and one that was not set reads as false, so a missing update shows up as a wrong
    // pair.
    const auto current = [&] {
        return QPair(widget->gridButton()->property("current").toBool(), widget->listButton()->property("current").toBool());
    };
    EXPECT_EQ(controller->alignMode(), AlignMode::list);
    EXPECT_EQ(current(), QPair(false, true));
    QTest::mouseClick(widget->gridButton(), Qt::LeftButton);
    EXPECT_EQ(controller->alignMode(), AlignMode::grid);
    EXPECT_EQ(current(), QPair(true, false));
    QTest::mouseClick(widget->listButton(), Qt::LeftButton);
    EXPECT_EQ(current(), QPair(false, true));
}

// Moving files into the folder they are already in would do nothing, so the confirm button is
// hidden there. A copy or an import into the same folder makes sense and keeps it.
TEST_F(FileTabTest, TheConfirmBarNamesTheOperationAndRefusesAMoveIntoItsSource) {
    FileExplorerWidget* widget = show();
    openNote();
    const FileEntity entry = SFile::fromPath(disk(QStringLiteral("Note/alpha.txt")));
    struct Mode {
        bool isCopy;
        bool isImport;
        QString label;
        bool confirmInSource;
    };
    for (const Mode& mode : {Mode{false, false, QStringLiteral("file_explorer_button_move_to"), false},
                             Mode{true, false, QStringLiteral("file_explorer_button_copy_to"), true},
                             Mode{true, true, QStringLiteral("file_explorer_button_import_to"), true}}) {
        SCOPED_TRACE(mode.label.toStdString());
        // The previous round ended in Note/Work, so each round first returns to the source folder.
        controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note"))));
        controller->enterMoveMode({entry}, mode.isCopy, mode.isImport);
        ASSERT_TRUE(widget->confirmBar()->isVisible());
        EXPECT_EQ(widget->confirmButton()->text(), iw::tr(mode.label));
        // isVisibleTo asks about the button within the bar, so a hidden ancestor cannot make the
        // answer false.
        EXPECT_EQ(widget->confirmButton()->isVisibleTo(widget->confirmBar()), mode.confirmInSource);
        controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Work"))));
        EXPECT_TRUE(widget->confirmButton()->isVisibleTo(widget->confirmBar())) << "another folder";
        // Cancelling ends the mode and hides the bar, which the next round relies on when it
        // enters the mode again.
        QTest::mouseClick(widget->cancelButton(), Qt::LeftButton);
        EXPECT_FALSE(controller->inMoveMode());
        EXPECT_FALSE(widget->confirmBar()->isVisible());
    }
    // Without further arguments the mode is a move, so alpha.txt must be gone from Note in the
    // end.
    controller->enterMoveMode({entry});
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Work"))));
    QTest::mouseClick(widget->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return exists(QStringLiteral("Note/Work/alpha.txt")); }));
    EXPECT_FALSE(exists(QStringLiteral("Note/alpha.txt")));
}

TEST_F(FileTabTest, TheNewFolderDialogWantsANameWithinItsBytes) {
    FileExplorerWidget* widget = show();
    openNote();
    // The task is started but not yet waited for. It is suspended while the dialog is open, and
    // waiting here would block the test before it could type a name.
    QCoro::Task<> asking = widget->createFolderDialog();
    ASSERT_TRUE(settleUntil([&] { return dialog() != nullptr; }));
    auto* field = dialog()->findChild<QLineEdit*>(QStringLiteral("newFolderField"));
    EXPECT_TRUE(field->text().isEmpty()) << "a new dialog starts empty";
    for (const QString& blank : {QString(), QStringLiteral("  ")}) {
        field->setText(blank);
        EXPECT_FALSE(dialog()->confirmButton()->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_NE(dialog(), nullptr) << "Enter does nothing for a blank name";
    }
    // 149 bytes and a two-byte letter: the letter does not fit whole, so it goes.
    field->clear();
    field->insert(QString(149, u'a') + QStringLiteral("é"));
    EXPECT_EQ(field->text(), QString(149, u'a'));
    field->clear();
    // 148 bytes and the two of "é" make exactly 150, so the limit itself is still allowed.
    field->insert(QString(148, u'a') + QStringLiteral("é"));
    EXPECT_EQ(field->text().toUtf8().size(), 150);

    field->setText(QStringLiteral("Projects"));
    EXPECT_TRUE(dialog()->confirmButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    // The task finishes once Enter has confirmed the dialog. The folder is waited for separately.
    run(std::move(asking));
    EXPECT_TRUE(waitFor([&] { return QFileInfo(disk(QStringLiteral("Note/Projects"))).isDir(); }));
}

TEST_F(FileTabTest, Grab) {
    FileExplorerWidget* widget = show();
    openNote();
    // Written before Work is opened, so that its first listing already contains the file.
    write(QStringLiteral("Note/Work/plan.txt"));
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Work"))));
    ASSERT_TRUE(waitFor([&] { return shownNames() == QStringList{"Drafts", "plan.txt"}; }));
    EXPECT_EQ(widget->crumbs()->line()->shownText(), "Note > Work");
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    // The condition cannot become true; the call just lets the event loop run for 200 ms so that
    // the tab has been laid out and painted before the grab. Its result is of no interest.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(tab->grab().save(folder + QStringLiteral("/file_tab.png")));

    // Copy mode with a file from Note while Work is open, so the picture shows the bar for a
    // target other than the source.
    controller->enterMoveMode({SFile::fromPath(disk(QStringLiteral("Note/mid.txt")))}, true);
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(tab->grab().save(folder + QStringLiteral("/file_tab_copy_target.png")));
}

}  // namespace
}  // namespace iw::file_explorer::test
