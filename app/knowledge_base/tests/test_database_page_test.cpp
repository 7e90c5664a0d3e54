// The database test page: the live bases with the default base last, a
// rename made elsewhere shown without any action, and the default base's dialog of raw rows.
// The page's grab goes to screenshots/knowledge_test_database_page.png.

#include "knowledge_store_fixture.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/module/test_database/test_database_page.h"

#include "lib_base/dependency_registry.h"
#include "test_support/wait_until.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>

namespace iw::knowledge_base::test {
namespace {

// The texts of a list row's labels, joined by " | ".
QString rowText(QListWidget* list, int row) {
    QStringList texts;
    // The row must exist and carry a widget, since neither pointer is checked; callers wait for
    // the list's count first. The search also goes into nested widgets.
    for (const QLabel* label : list->itemWidget(list->item(row))->findChildren<QLabel*>()) texts << label->text();
    return texts.join(QStringLiteral(" | "));
}

class TestDatabasePageTest : public KnowledgeStoreTest {};

// The page has to follow the store by itself: after it is built, the test only changes the
// repository and waits.
TEST_F(TestDatabasePageTest, ListsTheBasesWithTheDefaultLastAndFollowsARename) {
    {
        // The page registers its logic for as long as it lives. The block destroys this first page
        // so that the end of the registration can be seen before a second one is built.
        TestDatabasePage page(*repo);
        EXPECT_TRUE(DependencyRegistry::instance().isRegistered<TestDatabaseLogic>());
        // With nothing stored by the test the default base is still listed, under id 0 and an
        // empty attribute.
        ASSERT_TRUE(iw::test::waitUntil([&] { return page.list()->count() == 1; }));
        EXPECT_TRUE(rowText(page.list(), 0).contains(QStringLiteral("{id: 0, uniqueAttribute: , serviceId: null")));
    }
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<TestDatabaseLogic>());

    const db::KnowledgeBaseData base = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("Reading")));
    TestDatabasePage page(*repo);
    page.resize(720, 480);
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.list()->count() == 2; }));
    EXPECT_TRUE(rowText(page.list(), 0).startsWith(QStringLiteral("Reading | {id: %1").arg(base.id)));
    EXPECT_TRUE(rowText(page.list(), 0).endsWith(QStringLiteral("KnowledgeRecordState.added")));
    // Passing the id makes this an update of the existing base. The count stays 2, so the wait has
    // to look at the row's text.
    runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("Renamed"), base.id));
    ASSERT_TRUE(iw::test::waitUntil([&] { return rowText(page.list(), 0).startsWith(QStringLiteral("Renamed | ")); }));

    page.show();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage shot = page.grab().toImage();
    // The grab measures in device pixels, so this equality holds at a pixel ratio of 1.
    EXPECT_EQ(shot.size(), QSize(720, 480));
    EXPECT_TRUE(shot.save(QStringLiteral("screenshots/knowledge_test_database_page.png")));
}

// (The table holds no entry without an attribute: the column is NOT NULL.)
TEST_F(TestDatabasePageTest, TheDefaultBasesDialogListsItsDeletedEntriesAndNoOthers) {
    // One live and one deleted entry of the default base are set against one of another base,
    // which must stay out of the dialog.
    add(QStringLiteral("live entry"));
    const db::KnowledgeData deleted = add(QStringLiteral("deleted entry"));
    // The state is written straight to the table, so the row stays there for the dialog to find.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET state = 1 WHERE id = ?1"), {deleted.id}));
    const db::KnowledgeBaseData other = runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("Other")));
    add(QStringLiteral("other base"), {}, other.uniqueAttribute);

    TestDatabasePage page(*repo);
    page.resize(720, 480);
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.list()->count() == 2; }));
    QDialog* dialog = page._showDetail(constants::defaultKnowledgeBase());
    QListWidget* rows = dialog->findChild<QListWidget*>();
    // Two rows are the live and the deleted entry; a third would be the other base's.
    ASSERT_TRUE(iw::test::waitUntil([&] { return rows->count() == 2; }));
    EXPECT_TRUE(rows->item(0)->text().startsWith(QStringLiteral("KnowledgeData(")));
    EXPECT_TRUE(rows->item(0)->text().contains(QStringLiteral("live entry")));
    // Contents are cut after ten characters: "deleted entry" becomes "deleted en...", while "live
    // entry" has just ten and shows all its letters.
    EXPECT_TRUE(rows->item(1)->text().contains(QStringLiteral("deleted en...")));
    dialog->close();
}

}  // namespace
}  // namespace iw::knowledge_base::test
