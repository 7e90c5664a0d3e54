// The knowledge home's shared state over the real store: deleting bases and where the
// selection goes, following the stored bases, a user change, the tabs' focus and the routes.

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/knowledge_routes.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_logic.h"
#include "knowledge_base/module/source/source_logic.h"

#include "knowledge_screens_fixture.h"

namespace iw::knowledge_base::test {
namespace {

// Gives each test its own home logic over the fixture's store, started by onInit and ended by
// onClose. The tests change the store or the logic and then read its observable values, waiting
// where a change arrives later.
class KnowledgeHomeLogicTest : public KnowledgeScreensTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the logic is built over its repo.
        KnowledgeScreensTest::SetUp();
        home = std::make_shared<KnowledgeHomeLogic>(*repo);
        home->onInit();
    }
    void TearDown() override {
        // The reverse of the set-up: the logic is closed and released while the repo it was given
        // still exists.
        home->onClose();
        home.reset();
        KnowledgeScreensTest::TearDown();
    }
    // No selection gives -100, so that it cannot pass for the default base, whose id is 0.
    std::int64_t selectedId() const { return home->selectedBase.value() ? home->selectedBase.value()->id : -100; }

    std::shared_ptr<KnowledgeHomeLogic> home;
};

// Each row stores three bases, selects one, deletes through one of the two call forms and compares
// the selection and the number of bases left. With B3, B2, B1 in the list, deleting the selected
// B3 at position 0 moves the selection to B2, which takes that position. Deleting B1 at position 2
// leaves nothing after it, so the default base is selected.
TEST_F(KnowledgeHomeLogicTest, DeletingABaseMovesTheSelectionOnlyWhenItWasSelected) {
    struct Row {
        const char* name;
        // 0..2: B3, B2, B1 (newest first); -1 the default base, -2 all bases.
        int selected;
        std::optional<int> deleted;  // none: the selected one, without arguments
        bool fromList;               // with the position and id, as the base list calls it
        QString selectedAfter;       // a base's name, or "default", "all"
        int basesLeft;
    };
    const Row rows[] = {
        {"the default base cannot be deleted", -1, std::nullopt, false, QStringLiteral("default"), 3},
        {"all bases cannot be deleted", -2, std::nullopt, false, QStringLiteral("all"), 3},
        {"the first selected and deleted selects the next", 0, std::nullopt, false, QStringLiteral("B2"), 2},
        {"the last selected and deleted selects the default base", 2, std::nullopt, false, QStringLiteral("default"), 2},
        {"from the list, the selected first selects the next", 0, 0, true, QStringLiteral("B2"), 2},
        {"from the list, one not selected leaves the selection", 0, 1, true, QStringLiteral("B3"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what the previous row left behind, so that positions and the count start from an
        // empty list. The default base is not in this list, as the expected counts of 3 and 2
        // show.
        for (const db::KnowledgeBaseData& base : runTask(repo->getAllKnowledgeBase())) runTask(repo->deleteKnowledgeBaseWithItems(base.id));
        std::vector<db::KnowledgeBaseData> bases;
        for (const char* name : {"B1", "B2", "B3"}) {
            // A second between the bases gives them distinct times, which makes "newest first" a
            // definite order.
            clock.advance(std::chrono::seconds(1));
            // Inserting at the front keeps this vector in the newest-first order, so an index here
            // is also the position the logic is given.
            bases.insert(bases.begin(), addBase(QString::fromLatin1(name)));
        }
        // The two special bases come from constants and are not stored; other values index the
        // vector, so they must lie in 0..2.
        home->selectKnowledgeBase(row.selected == -1 ? constants::defaultKnowledgeBase()
                                  : row.selected == -2 ? constants::allKnowledgeBase()
                                                       : bases[static_cast<std::size_t>(row.selected)]);
        // The list's form passes both position and id, and its target may differ from the
        // selection. The form without arguments acts on whatever is selected.
        if (row.fromList) {
            const db::KnowledgeBaseData& target = bases[static_cast<std::size_t>(*row.deleted)];
            runTask(home->deleteKnowledgeBase(*row.deleted, target.id));
        } else {
            runTask(home->deleteKnowledgeBase());
        }
        // Reading comes after pending work has had its turn, since the selection also follows
        // changes of the stored bases.
        settle();
        const db::KnowledgeBaseData after = *home->selectedBase.value();
        // Special bases are told apart by id, 0 for the default and below 0 for all, so the rows
        // do not depend on their displayed names.
        const QString name = after.id == 0 ? QStringLiteral("default") : after.id < 0 ? QStringLiteral("all") : after.name;
        EXPECT_EQ(name, row.selectedAfter);
        EXPECT_EQ(static_cast<int>(runTask(repo->getAllKnowledgeBase()).size()), row.basesLeft);
    }
}

TEST_F(KnowledgeHomeLogicTest, TheSelectionFollowsTheStoredBases) {
    const db::KnowledgeBaseData base = addBase(QStringLiteral("Reading"));
    home->selectKnowledgeBase(base);
    // The id and unique attribute stay the same, so this renames the stored base. The test does
    // not select it again: the new name can reach the selection just through the logic following
    // the store.
    runTask(repo->insertOrUpdateKnowledgeBase(QStringLiteral("Read"), base.id, base.uniqueAttribute));
    ASSERT_TRUE(until([&] { return home->selectedBase.value()->name == QStringLiteral("Read"); })) << "a rename shows at once";

    home->selectKnowledgeBase(constants::allKnowledgeBase());
    // The added base has nothing to do with the selection; a change in the list of bases is enough
    // to turn "all" into id 0.
    addBase(QStringLiteral("Elsewhere"));
    EXPECT_TRUE(until([&] { return selectedId() == 0; })) << "all bases turns into the default base at a change of the bases";
}

// Each double writes its name when asked to reload.
struct Journal {
    // One list shared by all the doubles, so the order of its lines is the order of the reloads
    // across them.
    QStringList lines;
};
class RecordingBaseList final : public KnowledgeBaseListLogic {
public:
    RecordingBaseList(DatabaseRepo& repo, Journal& journal) : KnowledgeBaseListLogic(repo), journal_(journal) {}
    // Does not call the base class, so a reload leaves a line here and reads nothing from the
    // store.
    void refreshData() override { journal_.lines << QStringLiteral("base list"); }

private:
    Journal& journal_;
};
class RecordingSource final : public SourceLogic {
public:
    RecordingSource(DatabaseRepo& repo, Journal& journal) : SourceLogic(repo), journal_(journal) {}
    void refreshData() override { journal_.lines << QStringLiteral("source"); }

private:
    Journal& journal_;
};
class RecordingList final : public KnowledgeListLogic {
public:
    // Takes a name because several lists of this one type are registered under different tags, and
    // the journal has to tell them apart.
    RecordingList(DatabaseRepo& repo, Journal& journal, QString name) : KnowledgeListLogic({}, repo), journal_(journal), name_(std::move(name)) {}
    void refreshData() override { journal_.lines << name_; }

private:
    Journal& journal_;
    QString name_;
};

TEST_F(KnowledgeHomeLogicTest, RefreshUserResetsTheStateAndReloadsTheRegisteredListsInOrder) {
    const db::KnowledgeBaseData base = addBase(QStringLiteral("Reading"));
    // This and the next three calls move the state away from what a reset gives, for instance
    // source type 4 against 1, so the checks at the end cannot pass without a reset.
    home->selectKnowledgeBase(base);
    home->changeSourceType(SourceTypeCount::fromSourceType(4));
    home->selectDocument(QStringLiteral("/docs/a.pdf"));
    home->toggleEditing();

    Journal journal;
    DependencyRegistry& registry = DependencyRegistry::instance();
    // Registered in another order than the reloads run; one list is not registered at first.
    registry.put<KnowledgeListLogic>(std::make_shared<RecordingList>(*repo, journal, QStringLiteral("list sourceType")), {.tag = QStringLiteral("sourceType")});
    registry.put<KnowledgeListLogic>(std::make_shared<RecordingList>(*repo, journal, QStringLiteral("list")));
    registry.put<SourceLogic>(std::make_shared<RecordingSource>(*repo, journal));
    registry.put<KnowledgeBaseListLogic>(std::make_shared<RecordingBaseList>(*repo, journal));
    // The order is fixed by refreshUser: the list tagged "sourceType" was registered first yet
    // reloads last. The list tagged "base" is not registered yet and is passed over without an
    // error.
    home->refreshUser();
    EXPECT_EQ(journal.lines, (QStringList{"base list", "source", "list", "list sourceType"})) << "the base list is skipped";

    // Once registered, the tagged list takes its place between the source and the untagged list,
    // although it was put in last.
    registry.put<KnowledgeListLogic>(std::make_shared<RecordingList>(*repo, journal, QStringLiteral("list base")), {.tag = QStringLiteral("base")});
    // Without this the lines of the first refresh would stand before those of the second.
    journal.lines.clear();
    home->refreshUser();
    EXPECT_EQ(journal.lines, (QStringList{"base list", "source", "list base", "list", "list sourceType"}));

    // Back at the default base. The state is read after both refreshes, so a second reset must
    // leave it the same.
    EXPECT_EQ(selectedId(), 0);
    EXPECT_EQ(home->selectedSourceType.value().sourceType, 1);
    EXPECT_EQ(home->selectedSourceType.value().sourceName, SourceTypeCount::fromSourceType(1).sourceName);
    EXPECT_EQ(home->selectedDocument.value(), std::nullopt);
    EXPECT_FALSE(home->isEditing.value());
    // The registry outlives the test, while the doubles refer to the local journal and the
    // fixture's repo. They have to be taken out before those go; the untagged list is removed
    // under an empty tag.
    for (const QString& tag : {QStringLiteral("base"), QString(), QStringLiteral("sourceType")}) registry.remove<KnowledgeListLogic>(tag);
    registry.remove<SourceLogic>();
    registry.remove<KnowledgeBaseListLogic>();
}

TEST_F(KnowledgeHomeLogicTest, EachTabGivesItsScopeTheFocus) {
    QWidget page;
    // Both widgets belong to the page and are deleted with it.
    auto* category = new QWidget(&page);
    auto* source = new QWidget(&page);
    category->setFocusPolicy(Qt::StrongFocus);
    source->setFocusPolicy(Qt::StrongFocus);
    page.show();
    page.activateWindow();
    home->categoryScope = category;
    home->sourceScope = source;
    // The window is not active offscreen: the focus child is what a shown window would focus.
    home->tabController.animateTo(1);
    // Tab 1 belongs to the source scope and tab 0 to the category scope. Going back to 0
    // afterwards shows that the focus follows each change, not just the first.
    EXPECT_EQ(page.focusWidget(), source);
    home->tabController.animateTo(0);
    EXPECT_EQ(page.focusWidget(), category);
}

// Each route opens its page.
TEST_F(KnowledgeScreensTest, TheRouteTableOpensItsPagesInOrder) {
    // Route names in table order, each with the full class name of its page. A null class marks a
    // route whose name is checked but whose page is not built.
    const std::pair<const char*, const char*> expected[] = {
        {"/knowledge_base/home", "iw::knowledge_base::KnowledgeHomePage"},
        {"/knowledge_base/knowledge_list", "iw::knowledge_base::KnowledgeListPage"},
        {"/knowledge_base/search", "iw::knowledge_base::SearchPage"},
        {"/knowledge_base/knowledge_detail", "iw::knowledge_base::KnowledgeDetailPage"},
        {"/knowledge_base/test", "iw::knowledge_base::TestApiPage"},
        {"/knowledge_base/testDatabase", "iw::knowledge_base::TestDatabasePage"},
        {"/knowledge_base/testSync", "iw::knowledge_base::TestSyncPage"},
        {"/knowledge_base/take_photo", "iw::knowledge_base::TakePhotoPage"},
        {"/knowledge_base/ocr_help", "iw::knowledge_base::OcrHelpPage"},
        {"/detailDialog", nullptr},
    };
    // The table's page functions receive a route and no repo, so the shared repo is made ready
    // before any page is built.
    DatabaseRepo::instance().init();
    const routing::RouteTable pages = knowledgePages();
    // An ASSERT, because the loop uses the table's index for the expected array too and a longer
    // table would read past its end.
    ASSERT_EQ(pages.size(), std::size(expected));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& [name, page] = expected[i];
        EXPECT_EQ(pages[i].name, QString::fromLatin1(name));
        if (!page) continue;
        // The page function hands over a plain pointer. Owning it here deletes each page before
        // the next one is built.
        std::unique_ptr<QWidget> shown(pages[i].page(routing::parseRoute(QString::fromLatin1(name))));
        // The meta object gives the class name with its namespace, and that of the actual class
        // although the pointer is to QWidget.
        EXPECT_EQ(QString::fromLatin1(shown->metaObject()->className()), QString::fromLatin1(page)) << name;
    }
    // Takes the home logic out of the shared registry, so that it does not carry over into later
    // tests.
    DependencyRegistry::instance().remove<KnowledgeHomeLogic>({}, RemoveMode::force);
}

TEST_F(KnowledgeScreensTest, TheDetailRouteTakesOnlyANumericInitId) {
    DatabaseRepo::instance().init();
    // Kept in a local variable because the entry found below is used through a pointer.
    const routing::RouteTable pages = knowledgePages();
    const routing::RouteEntry* detail = routing::findRoute(pages, QStringLiteral("/knowledge_base/knowledge_detail"));
    ASSERT_NE(detail, nullptr);
    // "abc" must give no id at all rather than 0, which a failed number conversion could easily
    // yield and which is a value of its own. The second row shows that both parameters arrive when
    // the id is numeric.
    const struct {
        const char* route;
        std::optional<std::int64_t> initId;
        std::optional<QString> uniqueId;
    } rows[] = {
        {"/knowledge_base/knowledge_detail?initId=abc", std::nullopt, std::nullopt},
        {"/knowledge_base/knowledge_detail?initId=12&uniqueId=u", 12, QStringLiteral("u")},
    };
    for (const auto& row : rows) {
        std::unique_ptr<QWidget> page(detail->page(routing::parseRoute(QString::fromLatin1(row.route))));
        auto* shown = qobject_cast<KnowledgeDetailPage*>(page.get());
        // The cast gives null for a page of another class, so the row stops before its logic is
        // read.
        ASSERT_NE(shown, nullptr) << row.route;
        EXPECT_EQ(shown->logic()->initId, row.initId) << row.route;
        EXPECT_EQ(shown->logic()->uniqueId, row.uniqueId) << row.route;
    }
}

}  // namespace
}  // namespace iw::knowledge_base::test
