// The selectable file viewer offscreen over a folder of ten entries and the file container
// controller on a sync world: click selection, menus, rename, delete, the clipboard keys, drops
// from outside and of its own entries, hover opening on the fake clock, the target-folder mode,
// the rows and tiles, and grabs of both layouts.

#include "browser_fixture.h"

#include "file_explorer/file_container_controller.h"
#include "file_explorer/file_drop_region.h"
#include "file_explorer/file_payload.h"
#include "file_explorer/grid_file_widget.h"
#include "file_explorer/list_file_widget.h"
#include "file_explorer/selectable_file_viewer.h"
#include "file_explorer/file_texts.h"
#include "widget/lazy_entry_view.h"

#include "calendar/widgets/adaptive_ink_well.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace iw::file_explorer::test {
namespace {

using Mods = Qt::KeyboardModifiers;

// Each test gets a "Note" folder with three folders and seven files on disk, a controller rooted
// there and, once show() is called, a viewer over a listing of it. The helpers reach into the
// viewer's child widgets by type, so they need a viewer that is shown.
class ViewerTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        seams = defaultContainerSeams();
        // Stands in for the question about refused names: it agrees at once and adds up how many
        // names were put to it. It has to be set before the controller is built from the seams.
        seams.confirmIllegalNames = [this](QList<IllegalName> names) -> QCoro::Task<bool> {
            offered += static_cast<int>(names.size());
            co_return true;
        };
        for (const char* name : {"Alpha", "Beta", "Trip.2024"}) QDir().mkpath(disk(QStringLiteral("Note/") + name));
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "report.pdf"})
            write(QStringLiteral("Note/") + name);
        controller = std::make_unique<FileContainerController>(seams);
        controller->changeRootDir(SDirectory::fromPath(disk(QStringLiteral("Note"))));
        // The clipboard belongs to the whole process, so a payload copied by an earlier test could
        // otherwise be pasted here.
        QGuiApplication::clipboard()->clear();
    }
    // The viewer works through a raw pointer to the controller, so it has to go first.
    void TearDown() override {
        viewer.reset();
        controller.reset();
        BrowserTest::TearDown();
    }

    // Builds a new viewer over the folder's present entries and drops the old one, so widgets and
    // references taken from the earlier viewer are dead afterwards. It leaves the controller's
    // current folder alone; a test that wants both to agree calls openDirectory as well.
    SelectableFileViewer& show(const QString& folder = QStringLiteral("Note")) {
        viewer = std::make_unique<SelectableFileViewer>(run(controller->entityList(disk(folder))), controller.get());
        viewer->resize(900, 700);
        viewer->show();
        QCoreApplication::processEvents();
        return *viewer;
    }
    // An unknown name marks the test as failed and gives -1, but does not stop it, so the caller
    // still goes on with that index.
    int indexOf(const QString& name) const {
        for (size_t i = 0; i < viewer->selectList().size(); ++i) {
            if (viewer->selectList()[i].entity.name() == name) return static_cast<int>(i);
        }
        ADD_FAILURE() << "no entry " << name.toStdString();
        return -1;
    }
    // Items are built as they come into view, so this is null for an entry that has not been
    // scrolled to.
    QWidget* item(const QString& name) const { return viewer->entryView()->builtItem(indexOf(name)); }
    FileDropRegion* folderRegion(const QString& name) const { return item(name)->findChild<FileDropRegion*>(); }
    calendar::AdaptiveInkWell* well(const QString& name) const { return item(name)->findChild<calendar::AdaptiveInkWell*>(); }
    // Null while no dialog is open, which the tests use both to wait for one and to show that none
    // came.
    ui::MessageDialog* dialog() const { return viewer->findChild<ui::MessageDialog*>(); }
    void press(QWidget* button) const { QTest::mouseClick(qobject_cast<QAbstractButton*>(button), Qt::LeftButton); }
    // The key goes straight to the shortcut widget, so the test does not depend on which widget
    // has the focus.
    void key(int key, Mods mods = Qt::NoModifier) const {
        QTest::keyClick(viewer->findChild<FileShortcuts*>(), static_cast<Qt::Key>(key), mods);
    }
    // The menu is worked out from the current selection as well as from the named entry, so select
    // first and ask afterwards.
    QStringList labels(const QString& name) {
        QStringList shown;
        for (const ViewerMenuEntry& entry : viewer->rightMenu(viewer->selectList().at(indexOf(name)).entity)) shown << entry.label;
        return shown;
    }
    // Hands the region one event of a drag of the data, as the platform's drag would (the
    // application passes drag events on only while a platform drag runs).
    static void deliver(QObject* target, QEvent* event) { target->event(event); }
    // The event only points at the data, which must live until the call returns. It is delivered
    // through a QObject pointer because event() is public there but protected in QWidget.
    static void dragOver(QWidget* target, const QMimeData& data, Qt::DropActions actions) {
        QDragMoveEvent event(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(target, &event);
    }
    static void dragLeave(QWidget* target) {
        QDragLeaveEvent event;
        deliver(target, &event);
    }
    static void drop(QWidget* target, const QMimeData& data, Qt::DropActions actions) {
        QDropEvent event(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        deliver(target, &event);
    }
    // 400 turns of the loop, the fake clock moving.
    void settle() {
        // The condition is never true, so all the turns are spent. That suits checks that
        // something did not happen, where there is no event to wait for.
        waitFor([] { return false; }, 400);
    }

    ContainerSeams seams;
    // Counts names, not questions: one question about three names adds 3.
    int offered = 0;
    // Declared before the viewer, so that plain member destruction also takes the viewer down
    // first.
    std::unique_ptr<FileContainerController> controller;
    std::unique_ptr<SelectableFileViewer> viewer;
};

TEST_F(ViewerTest, ClickSelectionFollowsCtrlShiftAndTheLastClickedItem) {
    show();
    ASSERT_EQ(viewer->selectList().size(), 10u);
    const Mods plain = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Step {
        int index;  // -1: Escape
        // Empty lets the click toggle the item; a value sets it.
        std::optional<bool> sel;
        Mods mods;
        std::vector<int> selected;
        const char* why;
    };
    // The steps build on one another, through the selection and through the anchor, the item
    // clicked last. A click on 2 and a Shift click on 5 give 2 to 5 and move the anchor to 5, so a
    // Shift click on 3 gives 3 to 5. Escape drops the anchor too: the Shift click on 7 selects
    // nothing but sets it, and the next on 9 gives 7 to 9. Reordering or removing a row changes
    // what the later ones expect.
    const Step steps[] = {
        {3, {}, plain, {3}, "a plain click selects the item"},
        {4, {}, ctrl, {3, 4}, "Ctrl adds"},
        {6, {}, plain, {6}, "a plain click on an unselected item leaves it alone selected"},
        {6, {}, plain, {}, "a plain click on the only selected item leaves nothing"},
        {2, {}, plain, {2}, ""},
        {5, {}, shift, {2, 3, 4, 5}, "Shift takes the range from the anchor"},
        {3, {}, shift, {3, 4, 5}, "the range starts from the item clicked last"},
        {4, {}, ctrl | shift, {3, 5}, "Ctrl and Shift together act as Ctrl"},
        {-1, {}, plain, {}, "Escape"},
        {7, {}, shift, {}, "a Shift click without an anchor selects nothing"},
        {9, {}, shift, {7, 8, 9}, "the Shift-clicked item became the anchor"},
        {8, true, plain, {8}, "a given value instead of a toggle"},
    };
    for (const Step& step : steps) {
        if (step.index < 0) key(Qt::Key_Escape);
        else viewer->selectItem(step.index, step.sel, step.mods);
        EXPECT_EQ(viewer->selectedIndices(), step.selected) << step.why;
    }
    // Real clicks through the ink well; a double click on a folder opens it.
    QTest::mouseClick(well(QStringLiteral("a.txt")), Qt::LeftButton);
    EXPECT_EQ(viewer->selectedIndices(), std::vector<int>{indexOf(QStringLiteral("a.txt"))});
    QTest::mouseClick(well(QStringLiteral("b.txt")), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(viewer->selectedIndices().size(), 2u);
    // The point has to lie below the last of the ten rows in the 700 pixel high viewer; a taller
    // row or more entries would put an item under it.
    QTest::mouseClick(viewer->entryView()->viewport(), Qt::LeftButton, {}, QPoint(450, 690));
    EXPECT_TRUE(viewer->selectedIndices().empty()) << "a click on no entry clears";
    QTest::mouseDClick(well(QStringLiteral("Beta")), Qt::LeftButton);
    EXPECT_EQ(controller->currentPath(), disk(QStringLiteral("Note/Beta")));
}

TEST_F(ViewerTest, TheMenuFollowsTheSelection) {
    show();
    // The full menu of a single file. The expectations below pick from it by index: 1 is rename
    // and 4 is opening the path, the two that go when several entries are selected, and 0 is
    // sharing, which a folder lacks.
    const QStringList all{"assistant_file_share",        "assistant_file_manager_rename", "assistant_file_manager_move",
                          "assistant_file_manager_copy", "file_explorer_open_file_path", "assistant_buttons_delete"};
    viewer->selectItem(indexOf(QStringLiteral("a.txt")), {}, Qt::NoModifier);
    EXPECT_EQ(labels(QStringLiteral("a.txt")), all);
    viewer->selectItem(indexOf(QStringLiteral("b.txt")), {}, Qt::ControlModifier);
    // A right click on one item of a selection keeps the selection.
    viewer->rightClick(indexOf(QStringLiteral("b.txt")), QPoint(10, 10));
    EXPECT_EQ(viewer->selectedIndices().size(), 2u);
    viewer->window()->findChild<ui::PopupMenuRoute*>()->close();
    // Deferred deletion waits for the event loop. Running it now keeps the findChild further down
    // from returning this closed menu in place of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(labels(QStringLiteral("b.txt")), (QStringList{all[0], all[2], all[3], all[5]}));
    // A right click on an unselected item selects it alone first.
    viewer->rightClick(indexOf(QStringLiteral("Alpha")), QPoint(10, 10));
    EXPECT_EQ(viewer->selectedIndices(), std::vector<int>{indexOf(QStringLiteral("Alpha"))});
    EXPECT_EQ(labels(QStringLiteral("Alpha")), (QStringList{all[1], all[2], all[3], all[4], all[5]}));
    auto* menu = viewer->window()->findChild<ui::PopupMenuRoute*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->entries().size(), 5);
    menu->close();
}

TEST_F(ViewerTest, RenameKeepsTheExtensionAndItsBytes) {
    show();
    const FileEntity report = viewer->selectList().at(indexOf(QStringLiteral("report.pdf"))).entity;
    // The task stays open until the dialog is answered, so it is kept here, the dialog is worked
    // from outside, and run() then takes the task to its end.
    QCoro::Task<> renaming = viewer->renameDialog(report);
    ASSERT_TRUE(settleUntil([&] { return dialog() != nullptr; }));
    auto* field = dialog()->findChild<QLineEdit*>();
    EXPECT_EQ(field->text(), "report");
    // The limit is in UTF-8 bytes and covers the whole file name. With 4 bytes for ".pdf" there is
    // room for 150 - 4 = 146, so 200 letters are cut to 146.
    field->setText(QString(200, u'x'));
    EXPECT_EQ(field->text().toUtf8().size(), 146) << "the 4 bytes of \".pdf\" count towards 150";
    // A name of blanks alone cannot be confirmed.
    field->setText(QStringLiteral("  "));
    EXPECT_FALSE(dialog()->confirmButton()->isEnabled());
    // The field holds the name without its extension, which is put back on confirming: "summary"
    // becomes "summary.pdf".
    field->setText(QStringLiteral("summary"));
    press(dialog()->confirmButton());
    run(std::move(renaming));
    // Besides letting the rename reach the disk, these turns come before the next wait for a
    // dialog, which would be met at once by an old one still among the viewer's children.
    settle();
    EXPECT_TRUE(exists(QStringLiteral("Note/summary.pdf")));
    EXPECT_FALSE(exists(QStringLiteral("Note/report.pdf")));

    // The dot in a folder's name starts no extension, so ".2024" is shown and can be edited.
    const FileEntity trip = viewer->selectList().at(indexOf(QStringLiteral("Trip.2024"))).entity;
    QCoro::Task<> unchanged = viewer->renameDialog(trip);
    ASSERT_TRUE(settleUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLineEdit*>()->text(), "Trip.2024") << "a folder shows its whole name";
    press(dialog()->confirmButton());
    run(std::move(unchanged));
    settle();
    // Confirming the unchanged name must neither clash with the folder itself nor make a second
    // one, and no message about it may appear.
    EXPECT_EQ(names(QStringLiteral("Note")).filter(QStringLiteral("Trip")), QStringList{"Trip.2024"});
    EXPECT_TRUE(toastTexts().filter(QStringLiteral("Trip")).isEmpty());
}

TEST_F(ViewerTest, DeleteAsksFirstAndNothingSelectedAsksNothing) {
    show();
    key(Qt::Key_Delete);
    // Gives a dialog the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    viewer->selectItem(indexOf(QStringLiteral("a.txt")), {}, Qt::NoModifier);
    key(Qt::Key_Delete);
    ASSERT_TRUE(settleUntil([&] { return dialog() != nullptr; }));
    press(dialog()->cancelButton());
    settle();
    EXPECT_EQ(viewer->selectedIndices().size(), 1u) << "cancel keeps the selection";
    key(Qt::Key_Delete);
    ASSERT_TRUE(settleUntil([&] { return dialog() != nullptr; }));
    press(dialog()->confirmButton());
    settle();
    EXPECT_FALSE(exists(QStringLiteral("Note/a.txt")));
    // Deleting moves the file to the trash and keeps its name there.
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/a.txt")));
    EXPECT_TRUE(viewer->selectedIndices().empty());
}

TEST_F(ViewerTest, CopyPasteCopiesCutPasteMovesOnce) {
    show();
    key(Qt::Key_C, Qt::ControlModifier);  // nothing selected
    settle();
    // Here the viewer's entries and the controller's folder are changed side by side, with the
    // same viewer kept, so the paste comes from the viewer that did the empty copy.
    viewer->setFiles(run(controller->entityList(disk(QStringLiteral("Note/Alpha")))));
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Alpha"))));
    key(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(names(QStringLiteral("Note/Alpha")).isEmpty()) << "an empty payload copies nothing";

    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note"))));
    show();
    viewer->selectItem(indexOf(QStringLiteral("a.txt")), {}, Qt::NoModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(exists(QStringLiteral("Note/a.txt"))) << "copying changes nothing yet";
    // The viewer still lists "Note" while the controller moves to "Alpha". The paste lands in
    // "Alpha", so its target is the controller's current folder and not what the viewer shows.
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Alpha"))));
    key(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(names(QStringLiteral("Note/Alpha")), QStringList{"a.txt"});
    EXPECT_TRUE(exists(QStringLiteral("Note/a.txt")));

    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note"))));
    show();
    viewer->selectItem(indexOf(QStringLiteral("b.txt")), {}, Qt::NoModifier);
    // Cutting marks the entry; the file is moved by the paste that follows.
    key(Qt::Key_X, Qt::ControlModifier);
    settle();
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Beta"))));
    key(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_EQ(names(QStringLiteral("Note/Beta")), QStringList{"b.txt"});
    EXPECT_FALSE(exists(QStringLiteral("Note/b.txt")));
    // A second paste of the same cut finds "b.txt" no longer in "Note", so it creates nothing here
    // and leaves the file in "Beta" where it is.
    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note/Trip.2024"))));
    key(Qt::Key_V, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(names(QStringLiteral("Note/Trip.2024")).isEmpty()) << "the cut entries are gone from their old place";
    EXPECT_EQ(names(QStringLiteral("Note/Beta")), QStringList{"b.txt"});
}

TEST_F(ViewerTest, DropsCopyFromOutsideAndNeverIntoThemselves) {
    show();
    // A sibling of the world's root, so the file comes from outside the tree the explorer manages.
    const QString outside = QDir(world->root()).absoluteFilePath(QStringLiteral("../outside"));
    QDir().mkpath(outside);
    // The disk accepts a colon in a name but the explorer does not, which sends the drop through
    // the question answered in SetUp.
    QFile bad(outside + QStringLiteral("/bad:name.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.close();
    QMimeData fromOutside;
    fromOutside.setUrls({QUrl::fromLocalFile(bad.fileName())});
    drop(folderRegion(QStringLiteral("Alpha")), fromOutside, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    // The copy runs on after the drop event returns, so the test waits for the folder to fill.
    ASSERT_TRUE(settleUntil([&] { return !names(QStringLiteral("Note/Alpha")).isEmpty(); }));
    EXPECT_EQ(offered, 1) << "the refused name was offered for cleaning";
    EXPECT_EQ(names(QStringLiteral("Note/Alpha")).size(), 1);
    EXPECT_FALSE(names(QStringLiteral("Note/Alpha")).value(0).contains(u':'));

    // The viewer's own drag of a folder onto its own tile, and onto the view's free space.
    const int beta = indexOf(QStringLiteral("Beta"));
    // Nothing is selected, so the drag carries "Beta" itself. The payload comes as a raw pointer,
    // and with no platform drag to take it the test owns it.
    std::unique_ptr<QMimeData> own(dragPayload(viewer->dragEntries(beta)));
    EXPECT_TRUE(isOwnDrag(own.get()));
    // Neither drop may do anything: the first would put the folder into itself, the second into
    // the folder it is already in.
    drop(folderRegion(QStringLiteral("Beta")), *own, Qt::MoveAction);
    drop(viewer->findChild<FileDropRegion*>(), *own, Qt::MoveAction);
    settle();
    EXPECT_TRUE(exists(QStringLiteral("Note/Beta"))) << names(QStringLiteral("Note")).join(u',').toStdString();
    // The same payload does move onto another folder, which shows that the two drops before were
    // turned down for their target and not for their data.
    drop(folderRegion(QStringLiteral("Alpha")), *own, Qt::MoveAction);
    EXPECT_TRUE(settleUntil([&] { return exists(QStringLiteral("Note/Alpha/Beta")); })) << toastTexts().join(u'|').toStdString();

    // An unselected entry dragged while two others are selected carries those two.
    viewer->selectItem(indexOf(QStringLiteral("c.txt")), {}, Qt::NoModifier);
    viewer->selectItem(indexOf(QStringLiteral("d.txt")), {}, Qt::ControlModifier);
    // Two or more selected entries win over the one under the pointer, so "e.txt" is left out.
    const std::vector<FileEntity> dragged = viewer->dragEntries(indexOf(QStringLiteral("e.txt")));
    ASSERT_EQ(dragged.size(), 2u);
    EXPECT_EQ(dragged[0].name(), "c.txt");
    EXPECT_EQ(dragged[1].name(), "d.txt");
}

TEST_F(ViewerTest, AHeldDragOpensAnUnselectedFolderAfterTwoSeconds) {
    show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(disk(QStringLiteral("Note/a.txt")))});
    const QString alpha = disk(QStringLiteral("Note/Alpha"));
    FileDropRegion* region = folderRegion(QStringLiteral("Alpha"));
    // The first move over the folder starts the time. Later moves compare the clock with that
    // start, so every advance below is followed by another move before the path is read.
    dragOver(region, data, Qt::CopyAction);
    world->clock().advance(std::chrono::milliseconds(2000));
    dragOver(region, data, Qt::CopyAction);
    EXPECT_NE(controller->currentPath(), alpha) << "2000 ms is not enough";
    // Had the start survived the leave, the next check would see 4000 ms and open the folder. It
    // sees 2000 ms, which still is not enough, and 1 ms more opens it: the time must exceed two
    // seconds.
    dragLeave(region);
    dragOver(region, data, Qt::CopyAction);
    world->clock().advance(std::chrono::milliseconds(2000));
    dragOver(region, data, Qt::CopyAction);
    EXPECT_NE(controller->currentPath(), alpha) << "leaving starts the time afresh";
    world->clock().advance(std::chrono::milliseconds(1));
    dragOver(region, data, Qt::CopyAction);
    EXPECT_EQ(controller->currentPath(), alpha);

    controller->openDirectory(SDirectory::fromPath(disk(QStringLiteral("Note"))));
    show();
    viewer->selectItem(indexOf(QStringLiteral("Beta")), {}, Qt::NoModifier);
    FileDropRegion* selected = folderRegion(QStringLiteral("Beta"));
    dragOver(selected, data, Qt::CopyAction);
    // Well past the limit, so the selection alone is what keeps the folder closed.
    world->clock().advance(std::chrono::seconds(5));
    dragOver(selected, data, Qt::CopyAction);
    EXPECT_EQ(controller->currentPath(), disk(QStringLiteral("Note"))) << "a selected folder never opens";
}

TEST_F(ViewerTest, TheTargetModeTakesFilesOutOfReachAndALeavingDragEndsIt) {
    show();
    viewer->selectItem(indexOf(QStringLiteral("a.txt")), {}, Qt::NoModifier);
    // Entering the mode empties the visible selection, and from here on folders are the only
    // entries to be clicked.
    viewer->enterMoveMode();
    ASSERT_TRUE(controller->inMoveMode());
    EXPECT_TRUE(viewer->selectedIndices().empty());
    // A file lets mouse events pass through it and so cannot be picked as a target, while a folder
    // still takes them.
    EXPECT_TRUE(item(QStringLiteral("b.txt"))->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(item(QStringLiteral("Alpha"))->testAttribute(Qt::WA_TransparentForMouseEvents));
    // In this mode a folder is chosen by a click, so its own drop region is switched off.
    EXPECT_FALSE(folderRegion(QStringLiteral("Alpha"))->acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(disk(QStringLiteral("Note/c.txt")))});
    auto* view = viewer->findChild<FileDropRegion*>();
    dragOver(view, data, Qt::CopyAction);
    // Leaving the view's region ends the mode and makes the files clickable again, without a
    // target having been chosen.
    dragLeave(view);
    EXPECT_FALSE(controller->inMoveMode());
    EXPECT_FALSE(item(QStringLiteral("b.txt"))->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(ViewerTest, RowsTilesAndTheEmptyFolderInBothLayouts) {
    // Five visible files and a hidden one: more than the four miniatures a tile may hold, so both
    // the limit and the skipping are put to the test.
    for (const char* name : {"one.txt", "two.txt", ".hidden", "three.txt", "four.txt", "five.txt"})
        write(QStringLiteral("Note/Alpha/") + name);
    show();
    auto* folderRow = item(QStringLiteral("Alpha"))->findChild<ListFileWidget*>();
    auto* fileRow = item(QStringLiteral("a.txt"))->findChild<ListFileWidget*>();
    // Times and sizes are filled in after the rows are built. A folder's size stays "--" for good,
    // so the wait looks at its time and at the file's size.
    ASSERT_TRUE(settleUntil([&] { return !folderRow->timeText().isEmpty() && fileRow->sizeText() != "--"; }));
    EXPECT_EQ(folderRow->sizeText(), "--");
    EXPECT_EQ(folderRow->timeText(), formatToYMDHms(QFileInfo(disk(QStringLiteral("Note/Alpha"))).lastModified()));
    EXPECT_EQ(fileRow->sizeText(), formatBytes(1));
    EXPECT_NE(viewer->header(), nullptr);
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    viewer->selectItem(indexOf(QStringLiteral("b.txt")), {}, Qt::NoModifier);
    EXPECT_TRUE(viewer->grab().save(folder + QStringLiteral("/file_viewer_list.png")));

    // The switch builds other item widgets, so the two row pointers from above must not be used
    // after it.
    controller->toggleAlignModeGrid();
    QCoreApplication::processEvents();
    ASSERT_EQ(viewer->header(), nullptr);
    auto* tile = item(QStringLiteral("Alpha"))->findChild<FolderThumbnail*>();
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(settleUntil([&] { return tile->miniatureCount() > 0; }));
    // The wait above ends at the first miniature. These turns let the others arrive, so that 4 is
    // the final count and not a passing one.
    settle();
    EXPECT_EQ(tile->miniatureCount(), 4) << "at most four, the hidden one passed over";
    EXPECT_TRUE(viewer->grab().save(folder + QStringLiteral("/file_viewer_grid.png")));

    // Grid comes first because the viewer was left in it; the second round switches back to the
    // list. An empty folder has no header in either layout, although a filled list has one.
    for (bool grid : {true, false}) {
        if (!grid) controller->toggleAlignModeList();
        show(QStringLiteral("Note/Beta"));
        ASSERT_NE(viewer->emptyText(), nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(viewer->emptyText())->text(), iw::tr(QStringLiteral("file_explorer_hint_empty_directory")));
        EXPECT_EQ(viewer->header(), nullptr);
    }
}

TEST_F(ViewerTest, RowsAreBuiltAsTheyScrollIntoView) {
    // Numbers are padded to three digits, 7 giving "f007.txt", so that name order is number order
    // and index 199 is the last row.
    for (int i = 0; i < 200; ++i) write(QStringLiteral("Note/Many/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
    show(QStringLiteral("Note/Many"));
    LazyEntryView* view = viewer->entryView();
    // The bound is loose on purpose of row height: it need only be far below 200 to show that rows
    // out of sight are not built.
    EXPECT_LT(view->builtCount(), 60);
    EXPECT_EQ(view->builtItem(199), nullptr);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_NE(view->builtItem(199), nullptr);
    // Scrolling away also drops rows, so a pointer from builtItem is good only while its row stays
    // near the view.
    EXPECT_EQ(view->builtItem(0), nullptr);
}

}  // namespace
}  // namespace iw::file_explorer::test
