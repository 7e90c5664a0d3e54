// The knowledge screens over the real store: the base column's rows and counts, the names a
// base may take (create dialog, category title, list rename), drops onto the base rows, the
// entry list's queries, order, selection and actions, the select-base sheet and new entries.

#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/components/list_shortcuts.h"
#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/constants/drag_format.h"
#include "knowledge_base/core/services/sort_preferences_service.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/module/base_edit/base_edit_dialog.h"
#include "knowledge_base/module/base_edit/base_name.h"
#include "knowledge_base/module/category/category_page.h"
#include "knowledge_base/module/home/knowledge_home_logic.h"
#include "knowledge_base/module/image_scan/image_scan_page.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_logic.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_list_page.h"
#include "knowledge_base/module/knowledge_base_list/knowledge_base_row.h"
#include "knowledge_base/module/knowledge_edit/knowledge_edit_logic.h"
#include "knowledge_base/module/knowledge_edit/knowledge_edit_page.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_logic.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"
#include "knowledge_base/module/knowledge_list/knowledge_tile.h"
#include "knowledge_base/module/knowledge_list/staggered_grid.h"
#include "knowledge_base/module/select_base/select_base_logic.h"
#include "knowledge_base/module/select_base/select_base_page.h"
#include "knowledge_base/components/author_edit_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/easy_float.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/modal_bottom_sheet.h"
#include "lib_base/ui/popup_menu/popup_menu_route.h"
#include "lib_base/ui/ui_theme.h"
#include "lib_base/ui/toast_card.h"

#include "knowledge_screens_fixture.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace iw::knowledge_base::test {
namespace {

// Runs the real widgets and logic classes against a store and checks both what they display and
// what was written. A test fills the store through the base fixture's helpers, builds a page, a
// row or a logic object, sends it input, and then polls with until, because writes and list
// refreshes finish asynchronously. ScreensTest holds the page under test; DropTest, ListTest and
// GrabTest build on it with base rows, an entry-list logic and sample entries. Window, store,
// clock and home controller are shared through the fixture, so teardown runs from the derived
// class inwards.
class ScreensTest : public KnowledgeWindowTest {
protected:
    void TearDown() override {
        // Goes before the base teardown, so the widget dies while the store and the home
        // controller it uses still exist. A test that never sets page leaves it null, and deleting
        // null does nothing.
        delete page;  // may be one of the dialogs
        KnowledgeWindowTest::TearDown();
    }
    // Reads the names straight from the store, so a check on them does not depend on what a widget
    // displays. The built-in default base is not among them: with one base added, the expected
    // list is just that name.
    QStringList storedBaseNames() {
        QStringList names;
        for (const db::KnowledgeBaseData& base : runTask(repo->getAllKnowledgeBase())) names << base.name;
        return names;
    }

    // The pages put here are children of window as well. Deleting a child by hand takes it off its
    // parent, so the window does not delete it a second time.
    QWidget* page = nullptr;
};

// ---- the base column

TEST_F(ScreensTest, TheBaseColumnCountsLiveEntriesPerBaseInModificationOrder) {
    // Creation runs Five, Empty, Two, one second apart, and the column is expected to list them
    // the other way round, latest change first.
    std::vector<db::KnowledgeBaseData> bases;
    for (const char* name : {"Five", "Empty", "Two"}) {
        // Without this step the three bases could share one modification time, and their order
        // would say nothing.
        clock.advance(std::chrono::seconds(1));
        bases.push_back(addBase(QString::fromLatin1(name)));
    }
    for (int i = 0; i < 2; ++i) add(QStringLiteral("two %1").arg(i), {}, bases[2].uniqueAttribute);
    for (int i = 0; i < 5; ++i) add(QStringLiteral("five %1").arg(i), {}, bases[0].uniqueAttribute);
    for (int i = 0; i < 4; ++i) add(QStringLiteral("default %1").arg(i));
    // Filed under Two and then deleted. If deleted rows counted, Two would show 3 instead of 2 and
    // the total 12 instead of 11.
    const db::KnowledgeData gone = add(QStringLiteral("deleted"), {}, bases[2].uniqueAttribute);
    runTask(repo->deleteKnowledgeById(gone.id));
    // A row whose base went without it (as a sync may leave one) counts nowhere.
    const db::KnowledgeData nowhere = add(QStringLiteral("nowhere"));
    // The entry starts out under the default base, so that row's count of 4 also shows that the
    // update reached the store.
    runTask(database->executor().execute(QStringLiteral("UPDATE knowledge SET knowledge_base_unique_attribute = 'gone' WHERE id = ?1"), {nowhere.id}));

    auto* list = new KnowledgeBaseListPage([](const db::KnowledgeBaseData&) {}, 0, &window);
    page = list;
    list->resize(210, 700);
    list->show();
    // Looks the rows up again at each poll instead of keeping pointers, since the list may rebuild
    // its rows while the counts load.
    auto counts = [list] {
        QStringList texts;
        for (KnowledgeBaseRow* row : list->rows()) texts << row->countLabel()->text();
        return texts;
    };
    // In row order: all bases 2 + 5 + 4 = 11, the default base 4, Two 2, Empty 0, Five 5. Neither
    // the deleted entry nor the one without a base is in any of these.
    ASSERT_TRUE(until([&] { return counts() == QStringList{"11", "4", "2", "0", "5"}; })) << counts().join(u' ').toStdString();
    QStringList names;
    for (KnowledgeBaseRow* row : list->rows()) names << row->base().name;
    // Skips the two built-in rows at the top, all bases and the default base.
    EXPECT_EQ(names.mid(2), (QStringList{"Two", "Empty", "Five"}));
    EXPECT_TRUE(list->rows()[1]->isSelected()) << "the default base is the selected one";

    // The page stays open and nobody reloads it: the new entry alone has to raise the total to 12
    // and Empty to 1. The order of the rows stays, so an added entry does not count as a change to
    // its base.
    add(QStringLiteral("elsewhere"), {}, bases[1].uniqueAttribute);
    EXPECT_TRUE(until([&] { return counts() == QStringList{"12", "4", "2", "1", "5"}; })) << counts().join(u' ').toStdString();
}

TEST_F(ScreensTest, ARowShowsCapsAndTheQuoteIcon) {
    KnowledgeBaseListLogic logic(*repo);
    db::KnowledgeBaseData quotes = constants::defaultKnowledgeBase();
    quotes.id = 7;
    quotes.name = QStringLiteral("Quotes");
    // One million is over what the label writes out, so it shows the cap with a plus sign.
    KnowledgeBaseRow row({quotes, 1000000}, QString(), std::nullopt);
    EXPECT_EQ(row.countLabel()->text(), QStringLiteral("999999+"));
    EXPECT_EQ(baseIcon(quotes), QStringLiteral("assets/quote.svg"));
    // Only the name changes between the two icon checks, so it is the name that picks the icon
    // here, not the id.
    quotes.name = QStringLiteral("Reading");
    EXPECT_EQ(baseIcon(quotes), QStringLiteral("assets/ic_digest.svg"));
}

// ---- names

TEST_F(ScreensTest, NamesAreCheckedAlikeByTheCreateDialogTheTitleAndTheListRename) {
    // Expected messages are kept in squeezed form, because that is the form in which they are
    // compared with toastTexts.
    const QString illegal = squeezed(KnowledegStrings::knowledgeBaseNameIllegal());
    QString units150(150, u'a');
    QString emoji75;
    // One such emoji is a surrogate pair, two UTF-16 units, so 75 of them make 150 units, exactly
    // the limit. A check that counted characters would let twice as many through.
    for (int i = 0; i < 75; ++i) emoji75 += QString::fromUtf8("😀");
    struct Row {
        const char* name;
        QString typed;
        std::optional<QString> toast;  // none: stored
    };
    // The pairs sit on both sides of a boundary: 150 units pass and 151 do not, a full stop is
    // refused at the start but allowed inside.
    const Row rows[] = {
        {"empty", QString(), squeezed(KnowledegStrings::knowledgeBaseNameEmpty())},
        {"150 units", units150, std::nullopt},
        {"151 units", units150 + u'b', squeezed(KnowledegStrings::knowledgeBaseNameTooLong())},
        {"75 emoji", emoji75, std::nullopt},
        {"a slash", QStringLiteral("a/b"), illegal},
        {"a leading full stop", QStringLiteral(".x"), illegal},
        {"a full stop inside", QStringLiteral("a.b"), std::nullopt},
    };
    // The refusals, once for all three ways (they share the rule).
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QString> refusal = baseNameRefusal(row.typed);
        EXPECT_EQ(refusal ? std::optional(squeezed(*refusal)) : std::nullopt, row.toast);
    }
    // The message must carry a zero-width space after each character it lists, which gives the
    // text layout a place to break the otherwise unbroken run.
    EXPECT_TRUE(KnowledegStrings::knowledgeBaseNameIllegal().contains(QStringLiteral("\\\u200B/\u200B:\u200B*\u200B?\u200B\"\u200B<\u200B>\u200B|\u200B")));
    EXPECT_TRUE(KnowledegStrings::knowledgeBaseNameTooLong().contains(QStringLiteral("150")));

    // The create dialog stores the good ones (two may share a name) and stays open on refusal.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The field cuts what is longer than the limit: the dialog never sees it.
        if (FixAutoLines::getBytes(row.typed).size() > kBaseNameMaxUnits) continue;
        clearToasts();
        std::optional<db::KnowledgeBaseData> made;
        bool settled = false;
        // The results come in as reference parameters and not as captures. Captures live in the
        // lambda object, a temporary that is gone once this statement ends, while the coroutine is
        // still waiting for the dialog; parameters are kept in the coroutine's own frame. The
        // variables they refer to are declared before the task, so they outlive it.
        auto task = [](QWidget* parent, std::optional<db::KnowledgeBaseData>& out, bool& done) -> QCoro::Task<> {
            out = co_await BaseEditDialog::show(parent, DatabaseRepo::instance());
            done = true;
        }(&window, made, settled);
        auto* dialog = openDialog<ui::MessageDialog>(window, QStringLiteral("baseEditDialog"));
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("baseNameField"));
        field->setText(row.typed);
        if (row.typed.isEmpty()) {
            // An empty name cannot be confirmed at all, so the dialog never gets to show the
            // empty-name toast; the way out is Cancel.
            EXPECT_FALSE(dialog->confirmButton()->isEnabled());
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        }
        // Two outcomes end the wait: the dialog closed, stored or cancelled, or a refusal put up a
        // toast and left it open.
        ASSERT_TRUE(until([&] { return settled || !toastTexts().isEmpty(); }));
        if (row.toast && !row.typed.isEmpty()) {
            EXPECT_EQ(toastTexts(), QStringList{*row.toast});
            // A refused name leaves the dialog open and the coroutine suspended. It has to be
            // ended here, because made and settled are locals of this pass.
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(until([&] { return settled; }));
            EXPECT_EQ(made, std::nullopt);
        } else if (!row.toast) {
            // A stored name must come back exactly as typed, including the ones that use the full
            // 150 units.
            ASSERT_TRUE(made.has_value());
            EXPECT_EQ(made->name, row.typed);
        }
    }
    // 76 emoji are 152 units against a limit of 150, so the formatter has to drop exactly the last
    // pair.
    const QString tooMany = emoji75 + QString::fromUtf8("😀");
    QLineEdit limited;
    ui::attachByteLengthFormatter(&limited, ui::ByteLengthFormatter(kBaseNameMaxUnits, {}, ui::ByteMeasure::Utf16Units));
    limited.setText(tooMany);
    EXPECT_EQ(limited.text(), emoji75) << "a 76th emoji cannot be typed";
}

// Pins down which of the four ways of ending a rename trims: Enter in the title and focus loss in
// the list do, the other two store the spaces as typed. Sharing one commit routine between the two
// fields would break this.
TEST_F(ScreensTest, TheTitleTrimsOnEnterNotOnFocusLossAndTheListTheOtherWayRound) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    clock.advance(std::chrono::seconds(1));
    const db::KnowledgeBaseData other = addBase(QStringLiteral("Other"));
    home->selectKnowledgeBase(reading);
    auto* category = new CategoryPage(&home->tabController, &window);
    page = category;
    category->resize(1200, 800);
    category->show();

    struct Row {
        const char* name;
        bool list;   // the base column's rename, else the title's
        bool enter;  // else a focus loss
        QString stored;
    };
    // For the same base, successive rows expect different names, such as " Kept " and then "Kept".
    // So the wait on the store cannot be satisfied by the name left over from the row before.
    const Row rows[] = {
        {"title, Enter trims", false, true, QStringLiteral("Spaced")},
        {"title, focus loss keeps the spaces", false, false, QStringLiteral("  Spaced  ")},
        {"list, Enter keeps the spaces", true, true, QStringLiteral(" Kept ")},
        {"list, focus loss trims", true, false, QStringLiteral("Kept")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString typed = row.list ? QStringLiteral(" Kept ") : QStringLiteral("  Spaced  ");
        QLineEdit* field = nullptr;
        if (row.list) {
            // Four rows are the two built-in ones plus Reading and Other. The rename field belongs
            // to a row, so the column has to be filled first.
            until([&] { return category->baseList()->rows().size() == 4; });
            category->baseList()->startRename(other);
            field = category->baseList()->renameField();
        } else {
            // Reads the base afresh, because the previous row has renamed it and the copy made at
            // the start still holds the old name.
            home->selectKnowledgeBase(*runTask(repo->getByUniqueAttribute(reading.uniqueAttribute)));
            category->startRename();
            field = category->nameField();
        }
        field->setText(typed);
        if (row.enter) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            field->clearFocus();
            // clearFocus brings a focus-out event only if the field really has the focus, which a
            // test window may not get from the platform. The event is therefore sent by hand as
            // well.
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(field, &out);
        }
        const QString attribute = row.list ? other.uniqueAttribute : reading.uniqueAttribute;
        EXPECT_TRUE(until([&] { return runTask(repo->getByUniqueAttribute(attribute))->name == row.stored; }))
            << runTask(repo->getByUniqueAttribute(attribute))->name.toStdString();
        if (row.list) {
            // The title rows left Reading selected, so the first list row shows the selection move
            // to Other; in the second it is already there.
            EXPECT_TRUE(until([&] { return home->selectedBase.value()->id == other.id; })) << "renaming a base that is not selected selects it";
        }
    }
}

TEST_F(ScreensTest, AFailedRenameKeepsTheStoredNameAndTellsWhy) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    home->selectKnowledgeBase(reading);
    auto* category = new CategoryPage(&home->tabController, &window);
    page = category;
    category->show();
    category->startRename();
    // Enter with an unchanged name must end the edit without a write. The single notice counted
    // below stems from adding the base.
    category->nameField()->setText(QStringLiteral("Reading"));
    QTest::keyClick(category->nameField(), Qt::Key_Return);
    EXPECT_TRUE(toastTexts().isEmpty()) << "the current name stores nothing and says nothing";
    EXPECT_EQ(notifier->notices.size(), 1) << "only the create";

    // The probe sees the SQL of a statement and can throw in its place. Only updates fail here, so
    // the reads that check the result still work.
    db::NativeConnection::setStatementProbeForTests([](const QString& sql) {
        if (sql.startsWith(QStringLiteral("UPDATE"))) throw std::runtime_error("disk full");
    });
    category->startRename();
    category->nameField()->setText(QStringLiteral("Books"));
    QTest::keyClick(category->nameField(), Qt::Key_Return);
    // The write runs after the key press returns. The probe must stay until the toast is up, or
    // the update could slip through after its removal.
    ASSERT_TRUE(until([&] { return !toastTexts().isEmpty(); }));
    db::NativeConnection::setStatementProbeForTests({});
    // Only the beginning is compared, so the message may go on with details of the error.
    EXPECT_TRUE(toastTexts().front().startsWith(squeezed(KnowledegStrings::saveFailed(QString()))));
    EXPECT_EQ(storedBaseNames(), QStringList{"Reading"});
    // The name must survive in both places: in the store and in the selected base that the home
    // controller keeps in memory.
    EXPECT_EQ(home->selectedBase.value()->name, QStringLiteral("Reading"));
}

// ---- drops onto the base rows

class DropTest : public ScreensTest {
protected:
    // The rows are built without their page. The logic comes first because the drop targets keep a
    // plain pointer to it.
    void SetUp() override {
        ScreensTest::SetUp();
        target = addBase(QStringLiteral("Target"));
        logic = std::make_unique<KnowledgeBaseListLogic>(*repo);
        // The target asks for the selected base through a function instead of storing an id, so a
        // test can change selected after the row was built and the next drag already goes by it.
        defaultRow = new KnowledgeBaseRow({constants::defaultKnowledgeBase(), 0}, QString(),
                                          KnowledgeBaseRow::DropTarget{logic.get(), KnowledgeBaseListLogic::kDefaultRow, [this] { return selected; }}, &window);
        targetRow = new KnowledgeBaseRow({target, 0}, QString(), KnowledgeBaseRow::DropTarget{logic.get(), 0, [this] { return selected; }}, &window);
        // Without a drop target the row takes no drags, as the all-bases row is no place an entry
        // can be filed under.
        allRow = new KnowledgeBaseRow({constants::allKnowledgeBase(), 0}, QString(), std::nullopt, &window);
    }
    void TearDown() override {
        // The rows point to the logic and are children of the window, so they go before both.
        delete defaultRow;
        delete targetRow;
        delete allRow;
        logic.reset();
        ScreensTest::TearDown();
    }
    // An event as the drag of these ids brings it, from this process or from elsewhere.
    static std::unique_ptr<QMimeData> payload(const QByteArray& bytes, bool here = true) {
        auto data = std::make_unique<QMimeData>();
        data->setData(dragKnowledgeFormat, bytes);
        // The marker is a property of the QMimeData object and not one of its formats. Only
        // formats travel between programs, so a drag from another process can carry the same ids
        // but not the marker.
        if (here) data->setProperty(kKnowledgeMoveMarker, true);
        return data;
    }
    static bool over(QWidget* row, const QMimeData* data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(row, &enter);
        // Qt starts a drag event as ignored, so true means that the row itself accepted it.
        return enter.isAccepted();
    }
    // As a real drag does, it enters the row first: Qt hands a drop to the widget that took the
    // last entering drag.
    static void drop(QWidget* row, const QMimeData* data) {
        over(row, data);
        QDropEvent event(QPointF(10, 10), Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(row, &event);
    }

    db::KnowledgeBaseData target;
    // Starts at 0, the default base's id. The target row then takes drags and the default row
    // refuses them, until a test selects another base.
    std::optional<std::int64_t> selected = 0;
    std::unique_ptr<KnowledgeBaseListLogic> logic;
    KnowledgeBaseRow* defaultRow = nullptr;
    KnowledgeBaseRow* targetRow = nullptr;
    KnowledgeBaseRow* allRow = nullptr;
};

// The ids are moved one after the other and not as one unit: what was moved before a failure stays
// moved, and what comes after it is left alone.
TEST_F(DropTest, APayloadMovesItsPositiveIdsInOrderAndAMissingOneStopsWithAToast) {
    const db::KnowledgeData twelve = add(QStringLiteral("a"));
    const db::KnowledgeData fifteen = add(QStringLiteral("b"));
    notifier->notices.clear();
    // With ids 1 and 2 this reads "1,abc,0,-3,2". What is not a number, zero and negative numbers
    // are dropped, and 1 and 2 remain in the order they were given.
    const QByteArray mixed = QStringLiteral("%1,abc,0,-3,%2").arg(twelve.id).arg(fifteen.id).toLatin1();
    EXPECT_EQ(droppedKnowledgeIds(mixed), (std::vector<std::int64_t>{twelve.id, fifteen.id}));
    const auto data = payload(mixed);
    ASSERT_TRUE(over(targetRow, data.get()));
    drop(targetRow, data.get());
    ASSERT_TRUE(until([&] { return notifier->notices.size() == 2; }));
    // One notice for each entry, in payload order, shows that the moves ran in sequence.
    EXPECT_EQ(notifier->notices, (QStringList{QStringLiteral("entry %1 update").arg(twelve.id), QStringLiteral("entry %1 update").arg(fifteen.id)}));
    EXPECT_EQ(logic->dropIndex.value(), std::nullopt) << "the drop takes the highlight away";

    notifier->notices.clear();
    const db::KnowledgeData third = add(QStringLiteral("c"), {}, target.uniqueAttribute);
    // The id 999 stands between two real entries, so the test can tell what happened before the
    // failure from what happened after it.
    const auto missing = payload(QStringLiteral("%1,999,%2").arg(twelve.id).arg(third.id).toLatin1());
    // With the target selected, the default row is another base's row and takes the drop. With the
    // initial 0 it would refuse it.
    selected = target.id;
    drop(defaultRow, missing.get());
    ASSERT_TRUE(until([&] { return !toastTexts().isEmpty(); }));
    EXPECT_TRUE(toastTexts().front().startsWith(squeezed(KnowledegStrings::saveFailed(QString()))));
    // The first drop had put this entry under the target, so an empty attribute proves that it was
    // moved back to the default base before the missing id stopped the rest.
    EXPECT_EQ(stored(twelve.id)->knowledgeBaseUniqueAttribute, QString()) << "the first moved";
    EXPECT_EQ(stored(third.id)->knowledgeBaseUniqueAttribute, target.uniqueAttribute) << "the third not";
}

TEST_F(DropTest, OnlyOtherRowsTakeADragFromThisProcessAndOnlyThenLightUp) {
    // The id needs no stored entry: these events only enter and leave, nothing is dropped.
    const auto data = payload("1");
    selected = target.id;
    EXPECT_FALSE(over(targetRow, data.get())) << "the selected base's own row";
    EXPECT_FALSE(targetRow->isHighlighted());
    EXPECT_FALSE(over(allRow, data.get())) << "the all-bases row is no target";
    EXPECT_TRUE(over(defaultRow, data.get()));
    EXPECT_TRUE(defaultRow->isHighlighted());
    const QImage lit = defaultRow->grab().toImage();
    const QColor centre = lit.pixelColor(lit.width() / 2, lit.height() / 2);
    // Compares the blue channel with the red one by a margin, so the check holds for any clearly
    // blue tint and does not depend on the exact shade.
    EXPECT_GT(centre.blue(), centre.red() + 30) << "blue at 20 %";
    // A drag may leave without dropping, so leaving has to clear the highlight on its own.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(defaultRow, &leave);
    EXPECT_FALSE(defaultRow->isHighlighted());

    // Same format and same bytes as before; only the marker is missing, and that alone must be
    // enough to refuse.
    const auto foreign = payload("1", false);
    EXPECT_FALSE(over(defaultRow, foreign.get())) << "a drag from another program";
}

// ---- the entry list

class ListTest : public ScreensTest {
protected:
    // Starts a list logic as a page would, with onReady right after construction. A test that
    // makes a second one calls onClose on the first beforehand, because the assignment here lets
    // go of it.
    KnowledgeListLogic& makeLogic(KnowledgeListInputs inputs) {
        logic = std::make_shared<KnowledgeListLogic>(std::move(inputs), *repo);
        logic->onReady();
        return *logic;
    }
    // The contents in display order. Tests compare whole lists, so a wrong order fails just like a
    // wrong entry.
    QStringList shown() const {
        QStringList texts;
        for (const KnowledgeWithTags& entry : logic->knowledgeList.items()) texts << entry.knowledge.content;
        return texts;
    }
    void TearDown() override {
        // A test may have closed the logic itself already, so onClose has to bear a second call.
        if (logic) logic->onClose();
        logic.reset();
        ScreensTest::TearDown();
    }
    std::shared_ptr<KnowledgeListLogic> logic;
};

TEST_F(ListTest, TheViewChoosesTheQuery) {
    const db::KnowledgeBaseData base = addBase(QStringLiteral("B"));
    add(QStringLiteral("in base"), {}, base.uniqueAttribute);
    add(QStringLiteral("default"));
    // Filed under the default base, but with a document as its source and source type 1. It
    // therefore belongs to several of the views below at once.
    add(QStringLiteral("from doc"), {.sourcePath = QStringLiteral("/d/book.pdf")}, QString(), 1);
    struct Row {
        const char* name;
        KnowledgeListInputs inputs;
        QStringList expected;
    };
    // The default base shows the document's entry too, since it is filed there, while source type
    // 4 leaves it out. With no input set the list stays empty.
    const Row rows[] = {
        {"all", {.baseData = constants::allKnowledgeBase()}, {"from doc", "default", "in base"}},
        {"a base", {.baseData = base}, {"in base"}},
        {"the default base", {.baseData = constants::defaultKnowledgeBase()}, {"from doc", "default"}},
        {"a document", {.documentPath = QStringLiteral("/d/book.pdf")}, {"from doc"}},
        {"a source type", {.sourceType = 4}, {"default", "in base"}},
        {"nothing", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        makeLogic(row.inputs);
        EXPECT_TRUE(until([&] { return shown() == row.expected; })) << shown().join(u',').toStdString();
        // Dragging needs a base view whose id is 0 or more: the default base (0) and stored bases
        // qualify, all bases (-1) and the document and source-type views do not.
        EXPECT_EQ(logic->isDraggable.value(), row.inputs.baseData && row.inputs.baseData->id >= 0);
        logic->onClose();
    }
}

// The selection is kept as positions, so rows that arrive above a selected entry must shift it.
// Otherwise the next action would hit a neighbour.
TEST_F(ListTest, TheSelectionFollowsItsEntriesWhenRowsArrive) {
    add(QStringLiteral("X"));
    clock.advance(std::chrono::seconds(1));
    add(QStringLiteral("Y"));
    makeLogic({.baseData = constants::defaultKnowledgeBase()});
    ASSERT_TRUE(until([&] { return shown() == QStringList{"Y", "X"}; }));
    // Position 1 is X, the lower of the two entries.
    logic->toggleSelectionSingle(1, false, false);
    clock.advance(std::chrono::seconds(1));
    add(QStringLiteral("from another device"));
    ASSERT_TRUE(until([&] { return shown().size() == 3; }));
    // The new entry takes position 0, Y moves to 1 and X to 2, so the selection has to move from 1
    // to 2.
    EXPECT_EQ(logic->selectedIndexes.value(), std::vector<int>{2});
    EXPECT_EQ(logic->lastSelectedIndex, 2) << "the anchor follows its entry";
    logic->confirmDelete = [](int) -> QCoro::Task<bool> { co_return true; };
    runTask(logic->deleteSelect());
    // Had the selection stayed at position 1, this delete would have removed Y instead of X.
    EXPECT_TRUE(until([&] { return shown() == QStringList{"from another device", "Y"}; })) << "X went, the new entry stays";
}

TEST_F(ListTest, TheClickRule) {
    for (int i = 0; i < 6; ++i) add(QString::number(i));
    makeLogic({.baseData = constants::defaultKnowledgeBase()});
    ASSERT_TRUE(until([&] { return shown().size() == 6; }));
    struct Step {
        int position;
        bool ctrl;
        bool shift;
        std::vector<int> selected;
        // The position from which the next Shift click draws its range; empty as long as nothing
        // was clicked.
        std::optional<int> anchor;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    // Ctrl moves the anchor even when it deselects: after 1, 3 and 1 again, {3} is left but the
    // anchor is 1. A Shift click on an existing anchor keeps it: with anchor 3, Shift on 1 gives
    // {1, 2, 3} and the anchor stays 3.
    const Row rows[] = {
        {"plain", {{2, false, false, {2}, 2}, {4, false, false, {4}, 4}}},
        {"ctrl toggles", {{1, true, false, {1}, 1}, {3, true, false, {1, 3}, 3}, {1, true, false, {3}, 1}}},
        {"shift without an anchor adds and anchors", {{3, false, true, {3}, 3}, {1, false, true, {1, 2, 3}, 3}}},
        {"shift with an anchor makes the range", {{4, false, false, {4}, 4}, {2, false, true, {2, 3, 4}, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        logic->cancelSelectAll();
        // The anchor is reset on its own, so that no row starts with the one left by the row
        // before and the Shift case really begins without any.
        logic->lastSelectedIndex.reset();
        for (const Step& step : row.steps) {
            logic->toggleSelectionSingle(step.position, step.ctrl, step.shift);
            EXPECT_EQ(logic->selectedIndexes.value(), step.selected);
            EXPECT_EQ(logic->lastSelectedIndex, step.anchor);
        }
    }
}

TEST_F(ListTest, AnOrderedListFollowsTheSortSettings) {
    const TimePoint start = clock.now();
    // Moves the clock past the times given to the entries below, so that all of them lie in the
    // past.
    clock.advance(std::chrono::seconds(10));
    const db::KnowledgeData older = add(QStringLiteral("old"), {.creationTime = start, .lastModifiedTime = start + std::chrono::seconds(5)});
    const db::KnowledgeData newer = add(QStringLiteral("new"), {.creationTime = start + std::chrono::seconds(1), .lastModifiedTime = start + std::chrono::seconds(2)});
    // Same times as the entry before it, so the sort key cannot separate the two and the rule for
    // ties shows.
    const db::KnowledgeData tie = add(QStringLiteral("tie"), {.creationTime = start + std::chrono::seconds(1), .lastModifiedTime = start + std::chrono::seconds(2)});
    (void)older;
    (void)newer;
    (void)tie;
    makeLogic({.baseData = constants::allKnowledgeBase()});
    struct Row {
        const char* name;
        std::int64_t type;
        std::int64_t order;
        QStringList expected;
    };
    // Counted in seconds from start, old was created at 0 and modified at 5, new and tie were both
    // created at 1 and modified at 2. Turning the order round moves old from one end to the other,
    // but tie stays before new in all four rows: of equal entries the one added later comes first
    // in either direction.
    const Row rows[] = {
        {"modification, descending (the defaults)", 3, 2, {"old", "tie", "new"}},
        {"modification, ascending", 3, 1, {"tie", "new", "old"}},
        {"creation, descending", 2, 2, {"tie", "new", "old"}},
        {"creation, ascending", 2, 1, {"old", "tie", "new"}},
    };
    const SortPreferencesService& sort = SortPreferencesService::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The settings are changed on the shared service and nothing is called on the list, which
        // has to notice the change and sort itself again.
        sort.setSortType(row.type);
        sort.setSortOrder(row.order);
        EXPECT_TRUE(until([&] { return shown() == row.expected; })) << shown().join(u',').toStdString();
    }
}

TEST_F(ListTest, ThePageShowsEditBarKeysAndTilesAsTheSelectionSays) {
    for (int i = 0; i < 3; ++i) add(QStringLiteral("entry %1").arg(i), {.commentStr = i == 0 ? std::optional(QStringLiteral("c")) : std::nullopt});
    auto* list = new KnowledgeListPage({.baseData = constants::defaultKnowledgeBase()}, true, [] {}, &window);
    page = list;
    list->resize(1000, 600);
    list->show();
    KnowledgeListLogic& pageLogic = list->logic();
    ASSERT_TRUE(until([&] { return pageLogic.knowledgeList.items().size() == 3; }));
    const QString all = iw::tr(QStringLiteral("assistant_buttons_select_all"));
    const QString none = iw::tr(QStringLiteral("assistant_buttons_cancel_select_all"));
    EXPECT_EQ(list->selectAllButton()->text(), all);
    pageLogic.selectIndex(0);
    pageLogic.toggleSelection(1);
    // The button offers to cancel only when nothing is left to select; with two of three entries
    // it still offers to select all.
    EXPECT_EQ(list->selectAllButton()->text(), all) << "two of three";
    pageLogic.toggleSelection(2);
    EXPECT_EQ(list->selectAllButton()->text(), none);

    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t selectedAfter;
    };
    // The keys run one after the other on the state left by the one before: three selected, Esc
    // leaves 0, Ctrl+A brings 3, and Enter keeps those 3.
    const Key keys[] = {{"Esc empties", Qt::Key_Escape, {}, 0}, {"Ctrl+A selects all", Qt::Key_A, Qt::ControlModifier, 3}, {"Enter does nothing", Qt::Key_Return, {}, 3}};
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        QTest::keyClick(list->shortcuts(), key.key, key.modifiers);
        EXPECT_EQ(pageLogic.selectedIndexes.value().size(), key.selectedAfter);
    }
    // A secondary click on an unselected tile replaces the selection, on a selected one keeps it.
    auto closeMenus = [&] {
        // The secondary press opens a context menu. It is closed and given time to go before the
        // next press, so that this press reaches a tile and not the menu.
        for (ui::PopupMenuRoute* menu : window.findChildren<ui::PopupMenuRoute*>()) menu->close();
        settleFor(std::chrono::milliseconds(400));
    };
    pageLogic.selectIndex(0);
    pageLogic.toggleSelection(1);
    ASSERT_EQ(list->grid()->tiles().size(), 3u);
    QTest::mousePress(list->grid()->tiles().at(2), Qt::RightButton);
    // Entries 0 and 1 were selected and tile 2 was not, so the press drops both and selects only
    // the tile under the pointer. The menu's actions then apply to what was clicked.
    EXPECT_EQ(pageLogic.selectedIndexes.value(), std::vector<int>{2});
    closeMenus();
    pageLogic.selectAll();
    QTest::mousePress(list->grid()->tiles().at(1), Qt::RightButton);
    // The tile pressed is part of the selection, so all three stay and the menu acts on the whole
    // group.
    EXPECT_EQ(pageLogic.selectedIndexes.value().size(), 3u);
    closeMenus();
    QTest::mouseClick(list->grid()->tiles().at(0), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(pageLogic.selectedIndexes.value(), (std::vector<int>{1, 2})) << "Ctrl toggles off";

    pageLogic.cancelSelectAll();
    QTest::keyClick(list->shortcuts(), Qt::Key_Delete);
    // Gives a wrongly opened dialog time to appear; checked at once, its absence would prove
    // nothing.
    settleFor(std::chrono::milliseconds(20));
    EXPECT_EQ(window.findChild<QDialog*>(QStringLiteral("knowledgeDeleteDialog")), nullptr) << "nothing selected, no dialog";
}

TEST_F(ListTest, ConfirmedDeleteMarksTheRowsOnceAndLeavesEditModeCancelledDeletesNothing) {
    const db::KnowledgeData a = add(QStringLiteral("a"));
    const db::KnowledgeData b = add(QStringLiteral("b"));
    home->toggleEditing();
    makeLogic({.baseData = constants::defaultKnowledgeBase()});
    ASSERT_TRUE(until([&] { return shown().size() == 2; }));
    notifier->notices.clear();
    int asked = 0;
    bool answer = false;
    // Stands in for the confirmation dialog. The logic keeps the lambda itself, so its captures
    // are still there while the coroutine runs, and answer can be changed between the two deletes.
    logic->confirmDelete = [&](int count) -> QCoro::Task<bool> {
        asked = count;
        co_return answer;
    };
    logic->selectAll();
    runTask(logic->deleteSelect());
    EXPECT_EQ(asked, 2);
    // A cancelled delete must leave edit mode on too, so that the user can go on with the same
    // selection.
    EXPECT_TRUE(notifier->notices.isEmpty()) << "cancelled";
    EXPECT_TRUE(home->isEditing.value());
    answer = true;
    runTask(logic->deleteSelect());
    // Both rows go out in one notice, not in one for each entry. The ids stand in list order,
    // where b, the later entry, comes first.
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entries %1,%2 delete").arg(b.id).arg(a.id)});
    // The row is still there and only its state changes, so a deleted entry can still be read by
    // its id.
    EXPECT_EQ(stored(a.id)->state, db::KnowledgeRecordState::deleted);
    EXPECT_FALSE(home->isEditing.value());
}

TEST_F(ListTest, MovingTheSelectionAndTheDocumentViewsLastEntry) {
    const db::KnowledgeBaseData base = addBase(QStringLiteral("B"));
    // In the default base and from a document at once, so the same entry serves the base view
    // first and the document view after it.
    const db::KnowledgeData a = add(QStringLiteral("a"), {.sourcePath = QStringLiteral("/d/x.pdf")}, QString(), 1);
    makeLogic({.baseData = constants::defaultKnowledgeBase()});
    ASSERT_TRUE(until([&] { return shown().size() == 1; }));
    home->toggleEditing();
    logic->selectAll();
    runTask(logic->moveSelect(base.uniqueAttribute));
    EXPECT_EQ(stored(a.id)->knowledgeBaseUniqueAttribute, base.uniqueAttribute);
    EXPECT_FALSE(home->isEditing.value());
    // Closed before makeLogic replaces it, so that the base view's logic does not go on following
    // the store.
    logic->onClose();

    home->selectDocument(QStringLiteral("/d/x.pdf"));
    makeLogic({.documentPath = QStringLiteral("/d/x.pdf")});
    // The entry was moved to another base just before and still shows here: the document view goes
    // by source path, whatever the base.
    ASSERT_TRUE(until([&] { return shown().size() == 1; }));
    runTask(repo->deleteKnowledgeById(a.id));
    // With its last entry gone the document has nothing to show, so the list logic has to clear
    // the home controller's selected document.
    EXPECT_TRUE(until([&] { return home->selectedDocument.value() == std::nullopt; }));
}

TEST(StaggeredGrid, ColumnsByWidthAndTilesIntoTheShortestColumn) {
    struct Row {
        int width;
        int columns;
    };
    // The expected counts match the width divided by 367, rounded down and held between 1 and 4:
    // 366 gives 0 and is raised to 1, 734 gives 2, 1468 gives 4, and 2000 gives 5 and is lowered
    // to 4.
    for (const Row row : {Row{366, 1}, Row{367, 1}, Row{1468, 4}, Row{2000, 4}, Row{734, 2}}) {
        EXPECT_EQ(staggeredColumns(row.width), row.columns) << row.width;
    }
    // Width 232 less two side margins of 16 and one gap of 8 leaves 192, so a column is 96 wide.
    // The columns start at 16 and at 16 + 96 + 8 = 120.
    const std::vector<QRect> boxes = staggeredBoxes({100, 50, 30, 40}, 232, 2, 8, 16);
    EXPECT_EQ(boxes[0], QRect(16, 0, 96, 100));
    EXPECT_EQ(boxes[1], QRect(120, 0, 96, 50));
    EXPECT_EQ(boxes[2], QRect(120, 58, 96, 30)) << "the second column is shorter";
    // The second column ends at 58 + 30 = 88, still above the first one's 100, so the fourth tile
    // goes there too, at 88 + 8 = 96.
    EXPECT_EQ(boxes[3], QRect(120, 96, 96, 40));
}

TEST(KnowledgeTile, TheGreyLineNamesTheSourceAndItsPage) {
    db::KnowledgeData entry;
    entry.sourceType = 4;
    EXPECT_EQ(tileSourceText(entry), iw::tr(QStringLiteral("digest_source_type_created_by_me")));
    entry.sourceType = 1;
    entry.sourcePath = QStringLiteral("/docs/book.pdf");
    // The stored page counts from zero, the line shown to the user from one: "2" is shown as page
    // 3. Of the path only the file name appears.
    entry.sourcePage = QStringLiteral("2");
    entry.metadata = QStringLiteral("{}");
    EXPECT_EQ(tileSourceText(entry), QStringLiteral("book.pdf - ") + iw::trArgs(QStringLiteral("digest_detail_page_number"), {QStringLiteral("3")}));
    EXPECT_FALSE(tileHasComment(entry));
    // A handwritten comment counts even without any comment text; its file name is enough.
    entry.commentHandwriteName = QStringLiteral("c.mark");
    EXPECT_TRUE(tileHasComment(entry));
}

// ---- the select-base sheet

TEST_F(ScreensTest, TheSheetOffersTheBasesItsCallerMayMoveTo) {
    const db::KnowledgeBaseData older = addBase(QStringLiteral("Older"));
    clock.advance(std::chrono::seconds(1));
    const db::KnowledgeBaseData newer = addBase(QStringLiteral("Newer"));
    // Builds a new logic for each call, so no list is left over from the one before. The default
    // base is recognised by its id 0 and not by its name, which keeps the check free of the
    // interface language.
    auto offer = [this](std::optional<QString> current) {
        SelectBaseLogic logic(std::move(current), *repo);
        runTask(logic.getData());
        QStringList names;
        for (const db::KnowledgeBaseData& base : logic.baseList.items()) names << (base.id == 0 ? QStringLiteral("default") : base.name);
        return names;
    };
    // An empty attribute is the default base itself, so that base is left out: an entry is not
    // offered the place it is already in.
    EXPECT_EQ(offer(QString()), (QStringList{"Newer", "Older"})) << "from the default base, or from all bases";
    EXPECT_EQ(offer(older.uniqueAttribute), (QStringList{"default", "Newer"}));
    // No attribute at all is different from an empty one: nothing is excluded, and the default
    // base heads the list.
    EXPECT_EQ(offer(std::nullopt), (QStringList{"default", "Newer", "Older"})) << "without an attribute";
    (void)newer;
}

// ---- new entries

TEST_F(ScreensTest, ANewEntryIsTheUsersOwnWithItsAuthorAndIdentifier) {
    EXPECT_EQ(newEntryMetadata(QStringLiteral("A"), QStringLiteral("u")), QStringLiteral(R"({"author":"A","unique_identifier":"u"})"));
    // An empty author leaves its key out altogether instead of storing an empty value.
    EXPECT_EQ(newEntryMetadata(QString(), QStringLiteral("u")), QStringLiteral(R"({"unique_identifier":"u"})"));

    KnowledgeEditLogic logic(constants::allKnowledgeBase(), *repo);
    logic.author.setValue(QStringLiteral("A"));
    // Blanks and line breaks at both ends are cut, while the empty line between the two words
    // belongs to the text and has to stay.
    const std::optional<db::KnowledgeBaseData> base = runTask(logic.saveKnowledge(QStringLiteral("  First\n\nexcerpt \n")));
    ASSERT_TRUE(base.has_value());
    // The returned base and the one the entry is filed under differ here: the caller gets all
    // bases (-1) back, so its view can stay where it was, while the row goes to the default base.
    EXPECT_EQ(base->id, -1) << "closes with the chosen base";
    const std::vector<db::KnowledgeData> rows = runTask(repo->getKnowledgeListByBaseUniqueAttribute(QString()));
    ASSERT_EQ(rows.size(), 1u) << "all bases files it under the default base";
    EXPECT_EQ(rows[0].content, QStringLiteral("First\n\nexcerpt"));
    EXPECT_EQ(rows[0].sourceType, 4);
    // Tells an empty path from a missing one: a null would turn into "none" and fail, so the new
    // entry must store an empty string.
    EXPECT_EQ(rows[0].sourcePath.value_or(QStringLiteral("none")), QString());
    // The identifier must have the form of a random UUID: the third group starts with the version
    // digit 4 and the fourth with 8, 9, a or b, the variant.
    const QRegularExpression shape(QStringLiteral(R"(^\{"author":"A","unique_identifier":"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"\}$)"));
    EXPECT_TRUE(shape.match(rows[0].metadata.value_or(QString())).hasMatch()) << rows[0].metadata.value_or(QString()).toStdString();
}

TEST_F(ScreensTest, TheNewEntryDialogKeepsLongTextsWholeAndItsTextWhenTheStoreFails) {
    auto* dialog = new KnowledgeEditPage(constants::defaultKnowledgeBase(), QString(15001, u'x'), &window);
    page = dialog;
    EXPECT_EQ(dialog->contentField()->toPlainText().size(), 15001) << "a passed-in text shows whole";
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    // The length is checked on saving, not while the text is passed in. The text is neither cut
    // nor stored, and the toast says why.
    runTask(dialog->save());
    EXPECT_EQ(toastTexts(), QStringList{squeezed(iw::tr(QStringLiteral("digest_knowledge_content_too_long")))});
    clearToasts();

    dialog->contentField()->setPlainText(QStringLiteral("   \n "));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "blanks";
    const std::unique_ptr<ui::MessageDialog> standard(ui::messageDialog(new QWidget));
    EXPECT_EQ(dialog->confirmButton()->styleSheet(), standard->confirmButton()->styleSheet()) << "drawn as the standard dialog's OK";
    // Grabbed while the button is still disabled, because the next line enables it and this
    // picture is needed for the comparison.
    const QImage disabledOk = dialog->confirmButton()->grab().toImage();
    dialog->contentField()->setPlainText(QStringLiteral("kept"));
    EXPECT_NE(dialog->confirmButton()->grab().toImage(), disabledOk) << "a disabled OK is drawn greyed";
    // Only inserts fail, so the save gets as far as writing the new entry and breaks there.
    db::NativeConnection::setStatementProbeForTests([](const QString& sql) {
        if (sql.startsWith(QStringLiteral("INSERT"))) throw std::runtime_error("disk full");
    });
    // Waits until the save has ended, so the probe can be taken away right after it.
    runTask(dialog->save());
    db::NativeConnection::setStatementProbeForTests({});
    EXPECT_TRUE(toastTexts().front().startsWith(squeezed(KnowledegStrings::saveFailed(QString()))));
    EXPECT_EQ(dialog->contentField()->toPlainText(), QStringLiteral("kept"));
    // No result means the dialog did not close, so the user still has the text and can try again.
    EXPECT_EQ(dialog->result(), std::nullopt);
}

// A selection of recognised text made into an entry through the text-selection page's action.
TEST_F(ScreensTest, ANewEntryFromRecognisedTextGoesToTheHomesSelectedBase) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    home->selectKnowledgeBase(reading);
    // The order matters: the second row takes the home controller out of the registry and nothing
    // puts it back, so the row that needs it must come first.
    const struct {
        const char* name;
        bool homeRegistered;
        QString base;
    } rows[] = {{"the home's selected base", true, reading.uniqueAttribute}, {"no home controller: the default base", false, QString()}};
    // No recogniser is needed, so the factory returns none. The selected text is handed straight
    // to the page's logic.
    ImageScanPage scan(QString(), [](RecognitionScript) -> std::unique_ptr<text_recognition::TextRecognizer> { return nullptr; }, &window);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.homeRegistered) DependencyRegistry::instance().remove<KnowledgeHomeLogic>();
        scan.logic()->onSelectionChanged(QStringLiteral("A b"));
        scan.logic()->createEntry();
        auto* dialog = window.findChild<KnowledgeEditPage*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->contentField()->toPlainText(), QStringLiteral("A b"));
        ASSERT_TRUE(dialog->logic().knowledgeBase.value().has_value());
        EXPECT_EQ(dialog->logic().knowledgeBase.value()->uniqueAttribute, row.base);
        // The next pass looks for a dialog of this type under the same window and would find this
        // one if it stayed.
        delete dialog;
        settleFor(std::chrono::milliseconds(50));
    }
}

// ---- grabs

class GrabTest : public ScreensTest {
protected:
    void fill(const db::KnowledgeBaseData& base) {
        // The texts differ a lot in length, so the tiles get different heights and a grab shows
        // how the columns fill.
        const QString texts[] = {QStringLiteral("A short excerpt."),
                                 QStringLiteral("A longer excerpt that runs over several lines of the tile, so that the grid shows tiles of "
                                                "different heights packed into its columns, each into the shortest one so far."),
                                 QStringLiteral("Third"), QStringLiteral("Notes on reading\nwith a line break"), QStringLiteral("Fifth entry")};
        int index = 0;
        for (const QString& text : texts) {
            clock.advance(std::chrono::seconds(1));
            // Entries at odd positions, the second and the fourth, get a comment, so both kinds of
            // tile are in the picture. The clock steps make the last text the newest.
            add(text, {.commentStr = index++ % 2 ? std::optional(QStringLiteral("c")) : std::nullopt}, base.uniqueAttribute);
        }
    }
};

TEST_F(GrabTest, TheCategoryTabWithAStoredBaseAndWithAllBases) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    fill(reading);
    home->selectKnowledgeBase(reading);
    auto* category = new CategoryPage(&home->tabController, &window);
    page = category;
    category->resize(1200, 800);
    category->show();
    // The entry list may not exist yet on the first polls, so the pointer is tested before its
    // logic is asked.
    ASSERT_TRUE(until([&] { return category->entryList() && category->entryList()->logic().knowledgeList.items().size() == 5; }));
    EXPECT_NE(category->toolbar()->findChild<QWidget*>(QStringLiteral("categoryMoreButton")), nullptr);
    EXPECT_NE(category->toolbar()->findChild<QWidget*>(QStringLiteral("newKnowledgeButton")), nullptr);
    const QImage stored = shot(category, QStringLiteral("knowledge_category_stored_base"));
    EXPECT_EQ(stored.pixelColor(100, 400), ui::uiTheme().surface) << "the base column";

    home->selectKnowledgeBase(constants::allKnowledgeBase());
    settleFor(std::chrono::milliseconds(200));
    // findChild also finds hidden widgets, so null means that the button is really gone and not
    // just invisible. Only the sort button is left for all bases.
    EXPECT_EQ(category->toolbar()->findChild<QWidget*>(QStringLiteral("newKnowledgeButton")), nullptr);
    EXPECT_EQ(category->toolbar()->findChild<QWidget*>(QStringLiteral("categoryMoreButton")), nullptr);
    EXPECT_NE(category->toolbar()->findChild<QWidget*>(QStringLiteral("knowledgeSortButton")), nullptr);
    shot(category, QStringLiteral("knowledge_category_all_bases"));
}

TEST_F(GrabTest, TheGridAtOneAndFourColumnsAndInEditMode) {
    fill(constants::defaultKnowledgeBase());
    auto* list = new KnowledgeListPage({.baseData = constants::defaultKnowledgeBase()}, false, [] {}, &window);
    page = list;
    list->resize(400, 700);
    list->show();
    ASSERT_TRUE(until([&] { return list->logic().knowledgeList.items().size() == 5; }));
    settleFor(std::chrono::milliseconds(50));
    EXPECT_EQ(list->grid()->columns(), 1);
    shot(list, QStringLiteral("knowledge_grid_one_column"));
    // The same page is widened instead of building a new one, so the grid has to lay itself out
    // again: 400 is enough for one column, 1500 for four.
    list->resize(1500, 700);
    settleFor(std::chrono::milliseconds(50));
    EXPECT_EQ(list->grid()->columns(), 4);
    shot(list, QStringLiteral("knowledge_grid_four_columns"));
    // Edit mode is switched on after the page was shown, which covers the change and not just a
    // page that starts in that mode.
    list->setEdit(true);
    list->logic().selectIndex(1);
    settleFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(list->editBar()->isVisible());
    EXPECT_TRUE(list->editToolbar()->isVisible());
    shot(list, QStringLiteral("knowledge_grid_edit_mode"));
}

TEST_F(GrabTest, TheContextMenuWithItsMoveSubmenu) {
    const db::KnowledgeBaseData quotes = addBase(QStringLiteral("Quotes"));
    fill(constants::defaultKnowledgeBase());
    // Never shown: the column is here for its logic, whose list of bases is waited for below
    // before the move targets are read.
    auto* column = new KnowledgeBaseListPage([](const db::KnowledgeBaseData&) {}, 0, &window);
    column->hide();
    auto* list = new KnowledgeListPage({.baseData = constants::defaultKnowledgeBase()}, false, [] {}, &window);
    page = list;
    list->resize(1200, 800);
    list->show();
    // Both lists load on their own, so the wait covers the five entries and the one stored base.
    ASSERT_TRUE(until([&] { return list->logic().knowledgeList.items().size() == 5 && column->logic().bases.items().size() == 1; }));
    EXPECT_EQ(list->moveTargets().size(), 1u) << "the listed default base left out";
    EXPECT_EQ(list->moveTargets().front().name, quotes.name);
    list->logic().selectIndex(0);
    list->openContextMenu(window.mapToGlobal(QPoint(200, 150)));
    settleFor(std::chrono::milliseconds(400));
    auto* menu = window.findChild<ui::PopupMenuRoute*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->entries().size(), 3);
    shot(&window, QStringLiteral("knowledge_context_menu"));
    // The second entry leads to the move submenu. Tapping it keeps a menu on screen, which the
    // next grab takes.
    menu->entries()[1]->handleTap();
    settleFor(std::chrono::milliseconds(400));
    shot(&window, QStringLiteral("knowledge_context_menu_move"));
    // Deleted by hand, since page already holds the list and the fixture deletes only that one.
    delete column;
}

TEST_F(GrabTest, TheSheetAndTheThreeDialogs) {
    addBase(QStringLiteral("Reading"));
    // The returned task is kept in a local, so what waits for the sheet's answer lives on while
    // the picture is taken.
    auto sheet = SelectBasePage::show(&window, QString());
    // Called for the default base, the sheet leaves that one out, so Reading is its only row.
    ASSERT_TRUE(until([&] { return window.findChildren<QWidget*>(QStringLiteral("selectBaseRow")).size() == 1; }));
    shot(&window, QStringLiteral("knowledge_select_base_sheet"));
    // The sheet is part of the window's picture and is not needed again, so it is removed without
    // an answer before the dialogs open.
    qDeleteAll(window.findChildren<ui::ModalBottomSheet*>());

    auto base = BaseEditDialog::show(&window, DatabaseRepo::instance());
    auto* baseDialog = window.findChild<QDialog*>(QStringLiteral("baseEditDialog"));
    ASSERT_NE(baseDialog, nullptr);
    shot(baseDialog, QStringLiteral("knowledge_base_edit_dialog"));
    // Each of the three dialogs is deleted before the next one opens, so a grab never has another
    // dialog beside it.
    delete baseDialog;

    auto author = AuthorEditDialog::show(&window, QStringLiteral("Ada"));
    auto* authorDialog = window.findChild<QDialog*>(QStringLiteral("authorEditDialog"));
    ASSERT_NE(authorDialog, nullptr);
    shot(authorDialog, QStringLiteral("knowledge_author_dialog"));
    delete authorDialog;

    auto entry = KnowledgeEditPage::show(&window, constants::defaultKnowledgeBase(), QStringLiteral("First excerpt"));
    auto* entryDialog = window.findChild<QDialog*>(QStringLiteral("knowledgeEditPage"));
    ASSERT_NE(entryDialog, nullptr);
    shot(entryDialog, QStringLiteral("knowledge_new_entry_dialog"));
    delete entryDialog;
    // Lets work set off by the deleted dialogs run out while the four tasks, locals of this test,
    // still exist.
    settleFor(std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace iw::knowledge_base::test
