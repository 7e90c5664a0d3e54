// The recent-files page offscreen: its selection, Delete, opening a row, its shortcuts, and a
// screenshot.

#include "browser_fixture.h"

#include "file_explorer/file_shortcuts.h"
#include "file_explorer/recent_file_page.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace iw::file_explorer::test {
namespace {

// Checks the recent-files page from its parts up: the selection list alone, then the translation
// of keys into intents, and last the page that joins them over the world's database. A key becomes
// an intent, the list applies it to its selection or hands the selected indices to its delete
// callback, and the page then shows the shorter list. Opened rows reach the page-navigation hook,
// which the fixture replaces with a recorder. Steps within a test build on the state left by
// earlier ones, so their order matters.
TEST(SelectableWidget, SelectionFollowsTheModifiers) {
    std::vector<std::vector<int>> deleted;
    SelectableWidget list([&](const std::vector<int>& indices) { deleted.push_back(indices); }, {});
    list.setItems(10, [](int index) { return new QLabel(QString::number(index)); });
    const auto selected = [&] { return list.selectedIndices(); };

    const struct {
        const char* name;
        int index;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> after;
    } steps[] = {
        {"ctrl 2", 2, Qt::ControlModifier, {2}},
        {"ctrl 5", 5, Qt::ControlModifier, {2, 5}},
        {"shift 8: from the anchor 5", 8, Qt::ShiftModifier, {5, 6, 7, 8}},
        {"plain 3", 3, Qt::NoModifier, {3}},
    };
    // The steps share one list. Ctrl on 5 adds to {2} and moves the anchor to 5; Shift on 8 then
    // replaces the selection with the range from there, so 2 drops out.
    for (const auto& step : steps) {
        list.press(step.index, step.modifiers);
        EXPECT_EQ(selected(), step.after) << step.name;
    }
    list.handle(FileIntent::SelectAllItemIntent);
    EXPECT_EQ(selected().size(), 10u);
    list.handle(FileIntent::SelectAllItemIntent);
    EXPECT_TRUE(selected().empty()) << "select-all with everything selected clears";
    list.press(4, Qt::NoModifier);
    list.press(1, Qt::ControlModifier);
    list.handle(FileIntent::FileDeleteItemIntent);
    // One call with both rows, in ascending order although 4 was pressed before 1.
    EXPECT_EQ(deleted, (std::vector<std::vector<int>>{{1, 4}}));

    SelectableWidget fresh({}, {});
    fresh.setItems(3, [](int) { return new QLabel; });
    // A Shift press without an anchor selects nothing, not even the pressed row.
    fresh.press(1, Qt::ShiftModifier);
    EXPECT_TRUE(fresh.selectedIndices().empty()) << "no anchor yet";
}

TEST(FileShortcuts, ExactModifiersOncePerPress) {
    std::vector<FileIntent> intents;
    FileShortcuts shortcuts(new QWidget, [&](FileIntent intent) { intents.push_back(intent); });
    // sendEvent delivers directly and returns after handling, so neither focus nor an event-loop
    // turn is needed before the intents are compared.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(&shortcuts, &event);
    };
    press(Qt::Key_A, Qt::ControlModifier);
    // Marked as auto-repeat, as when the key is held down; it must not count as a second press.
    press(Qt::Key_A, Qt::ControlModifier, true);
    press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // The keypad flag is ignored in the match, unlike the Shift and Alt added in the neighbouring
    // cases.
    press(Qt::Key_C, Qt::ControlModifier | Qt::KeypadModifier);
    press(Qt::Key_X, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_Delete, Qt::NoModifier);
    press(Qt::Key_Delete, Qt::AltModifier);
    press(Qt::Key_Escape, Qt::NoModifier);
    press(Qt::Key_N, Qt::ControlModifier);
    // Six of the ten presses count. The repeat, Ctrl+Shift+A, Alt+Delete and Ctrl+N leave no
    // trace.
    EXPECT_EQ(intents, (std::vector<FileIntent>{FileIntent::SelectAllItemIntent, FileIntent::FileCopyItemIntent,
                                                FileIntent::FileCutItemIntent, FileIntent::FilePasteItemIntent,
                                                FileIntent::FileDeleteItemIntent, FileIntent::CancelSelectAllItemIntent}));
}

class RecentFilePageTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // Records the route and answers an empty value at once. The body never suspends, so a page
        // awaiting the result goes straight on.
        routing::installPageNavigation({.push = {}, .close = {}, .pushForResult = [this](int, const QString& name, const QVariant&) -> QCoro::Task<QVariant> {
                                            pushed << name;
                                            co_return QVariant();
                                        }});
    }
    void TearDown() override {
        // The recorder captures the fixture, so it is removed before the fixture goes.
        routing::installPageNavigation({});
        BrowserTest::TearDown();
    }
    db::RecentFileDao dao() const { return DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao(); }
    static QStringList titles(SelectableWidget* list) {
        QStringList shown;
        // Takes the first label found in a row as its title; a label added ahead of the file name
        // would change what this returns.
        for (int index = 0; index < list->count(); ++index) shown << list->item(index)->findChildren<QLabel*>().at(0)->text();
        return shown;
    }
    QStringList pushed;
};

TEST_F(RecentFilePageTest, DeleteOpenAndAScreenshot) {
    // Only this file exists on disk. The two PDFs below are rows in the database without a file,
    // which the last step needs.
    write(QStringLiteral("Note/Diary.note"));
    run(dao().addLocalRecent(disk(QStringLiteral("Note/Diary.note")), 3));
    // The world's clock moves only by hand here; without the steps the rows would carry the same
    // time and their order would not be settled.
    world->clock().advance(std::chrono::seconds(1));
    run(dao().addLocalRecent(disk(QStringLiteral("Document/Gone.pdf")), 8));
    world->clock().advance(std::chrono::seconds(1));
    run(dao().addLocalRecent(disk(QStringLiteral("Document/Manual.pdf")), 1));

    RecentFilePage page;
    page.resize(640, 360);
    page.show();
    ASSERT_TRUE(settleUntil([&] { return page.list()->count() == 3; }));
    EXPECT_EQ(titles(page.list()), (QStringList{"Manual.pdf", "Gone.pdf", "Diary.note"}));
    page.list()->press(0, Qt::NoModifier);
    QTest::qWait(10);
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + QStringLiteral("/recent_page.png")));

    // Row 0, Manual.pdf, is still selected from the press above, so it is the one that Delete
    // removes.
    QKeyEvent deleting(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(page.findChild<FileShortcuts*>(), &deleting);
    ASSERT_TRUE(settleUntil([&] { return page.list()->count() == 2; }));
    EXPECT_EQ(titles(page.list()), (QStringList{"Gone.pdf", "Diary.note"}));
    EXPECT_TRUE(QFileInfo::exists(disk(QStringLiteral("Note/Diary.note")))) << "only the row goes";

    // After the deletion index 1 is Diary.note, the row whose file exists.
    QTest::mouseDClick(page.list()->item(1), Qt::LeftButton);
    ASSERT_TRUE(settleUntil([&] { return !pushed.isEmpty(); }));
    EXPECT_TRUE(pushed[0].startsWith(QStringLiteral("/noteMainView?notePath="))) << pushed[0].toStdString();

    // Index 0 is now Gone.pdf, which has no file: opening it shows the hint.
    page.open(0);
    EXPECT_EQ(toastTexts(), QStringList{iw::tr(QStringLiteral("assistant_file_file_not_exist_hint"))});
}

}  // namespace
}  // namespace iw::file_explorer::test
