// The page list controller over the real library: the delete with its confirmation, the move
// and the copy inside the note, the export, and the transfers' safe forms (a payload from
// another note and the notice of another window).

#include "page_list_fixture.h"

#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/external/drag_ext.h>

#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

namespace iw::plugin_note::test_pages {
namespace {

using test::runTask;

class PageListControllerTest : public PageListTest {
protected:
    // The delete dialog over the context, answered with the button of that text.
    void answerDeleteDialog(QWidget& context, const QString& buttonKey, bool screenshot = false) {
        TwoButtonTipsDialog* dialog = nullptr;
        // The dialog opens while events are processed, some time after the delete was started, so
        // it has to be polled for. The assignment inside the condition keeps the pointer for the
        // checks below.
        waitUntil([&] { return (dialog = context.findChild<TwoButtonTipsDialog*>()) != nullptr; });
        ASSERT_NE(dialog, nullptr);
        // The text is checked with the count 3, so this helper fits tests that have exactly three
        // pages selected.
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("tipsContent"))->text(),
                  iw::trArgs(QStringLiteral("txt_delete_the_selected_items"), {QStringLiteral("3")}));
        if (screenshot) {
            QDir().mkpath(QStringLiteral("screenshots"));
            const QImage shot = dialog->grab().toImage();
            // grab() gives device pixels while size() is in logical ones; on a scaled display they
            // differ by the ratio.
            EXPECT_EQ(shot.size(), dialog->size() * dialog->devicePixelRatio());
            EXPECT_TRUE(shot.save(QStringLiteral("screenshots/delete_pages_dialog.png")));
        }
        // Buttons are matched by their translated text. If none matches, nothing is clicked and
        // the delete keeps waiting for its answer.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == iw::tr(buttonKey)) button->click();
    }
    // Runs an operation of the controller that ends with the note reopened.
    void runAndReopen(QCoro::Task<> task) {
        runTask(std::move(task));
        // Gives the reopening a chance to start before the indicator is polled; otherwise the wait
        // could end at once, before the indicator has come up. The settle after the wait runs what
        // the reopening still has queued.
        settle();
        waitUntil([] { return !ui::LoadingIndicator::instance().isShowing(); });
        settle();
    }
};

TEST_F(PageListControllerTest, DeletingAsksFirstAndFollowsTheCurrentPage) {
    openNote(10, 4);
    QWidget context;
    context.resize(800, 600);
    context.show();
    // Without a selection the task ends by itself, so it can be run to its end here.
    runTask(controller->onDeletePage(&context));
    EXPECT_EQ(context.findChild<TwoButtonTipsDialog*>(), nullptr) << "no selection, no dialog";

    select({2, 4, 9});
    // Started detached because the delete waits for the dialog, and the answer comes from the next
    // line. Running it to its end here would leave nobody to click.
    startDetached(controller->onDeletePage(&context));
    answerDeleteDialog(context, QStringLiteral("txt_cancel"), true);
    settle();
    EXPECT_TRUE(selectedNumbers().isEmpty()) << "a cancelled delete deselects";
    EXPECT_TRUE(pageState()->selectedPages.isEmpty());
    EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(notePath), 10);

    select({2, 4, 9});
    startDetached(controller->onDeletePage(&context));
    answerDeleteDialog(context, QStringLiteral("txt_confirm"));
    // Both conditions are needed: the list can reach seven entries while the loading indicator is
    // still up.
    waitUntil([this] { return list()->size() == 7 && !ui::LoadingIndicator::instance().isShowing(); });
    settle();
    EXPECT_EQ(noteState()->totalPageNum(), 7);
    // With P2, P4 and P9 gone, page 4 is now P6. The number is kept because it still lies within
    // the seven remaining pages.
    EXPECT_EQ(noteState()->currentPageNum(), 4) << "the current page was deleted: min(4, 7)";
    EXPECT_EQ(pageIds(notePath), (QStringList{"P1", "P3", "P5", "P6", "P7", "P8", "P10"}));
    EXPECT_EQ(listNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(pageState()->selectedPages.isEmpty());
}

TEST_F(PageListControllerTest, DeletingEveryPageLeavesOneEmptyPageAndReopens) {
    openNote(3, 2);
    select({1, 2, 3});
    // Calls the delete itself, so no confirmation dialog has to be answered.
    runAndReopen(controller->deletePage());
    EXPECT_EQ(noteState()->totalPageNum(), 1);
    EXPECT_EQ(noteState()->currentPageNum(), 1);
    EXPECT_EQ(note_ffi::fetchTotalPageNumOfNote(notePath), 1) << "the library keeps the only page, emptied";
    // The list is filled separately from the note's state, so it may reach its single entry later.
    waitUntil([this] { return list()->size() == 1; });
}

TEST_F(PageListControllerTest, MovingPastTheEndPutsThePagesAfterTheLastPage) {
    openNote(6);
    select({2, 3});
    // The move works on the state's selectedPages, not on the marks in the list, so the test fills
    // them itself before confirming.
    pageState()->selectedPages = controller->selectedEntries();
    // The size, 6, is one past the last index. No page can be placed before it, so the move turns
    // into "after the last page" and insertBefore ends false.
    runTask(controller->onMoveConfirm(list()->size()));
    settle();
    EXPECT_EQ(pageIds(notePath), (QStringList{"P1", "P4", "P5", "P6", "P2", "P3"}));
    EXPECT_FALSE(pageState()->insertBefore());
    EXPECT_TRUE(pageState()->selectedPages.isEmpty());
}

TEST_F(PageListControllerTest, CopyingTwoPagesBeforePageFiveReopensAtPageSeven) {
    openNote(8);
    select({1, 2});
    // The entries travel in their map form, the same one that the transfer payloads carry.
    json::Json data = json::Json::array();
    for (const note::SharedPageInfo& entry : controller->selectedEntries()) data.push_back(entry->toJson());
    runAndReopen(controller->_pasteFromInCopy(data, 4));
    // Index 4 is page 5. Two copies go in at pages 5 and 6, so the old page 5 is now 5 + 2 = 7,
    // and the note opens there.
    EXPECT_EQ(pageState()->currentPageNum(), 7);
    EXPECT_EQ(noteState()->currentPageNum(), 7);
    EXPECT_EQ(noteState()->totalPageNum(), 10);
    const QStringList ids = pageIds(notePath);
    EXPECT_EQ(ids.mid(0, 4), (QStringList{"P1", "P2", "P3", "P4"}));
    // Indexes 4 and 5 hold the two copies and are left out of the comparison by id.
    EXPECT_EQ(ids.mid(6), (QStringList{"P5", "P6", "P7", "P8"}));
}

TEST_F(PageListControllerTest, ExportOffersTheSelectedPagesOnly) {
    openNote(5);
    controller->exportPages(nullptr);
    settle();
    EXPECT_TRUE(exports->exported.isEmpty()) << "nothing selected, no dialog";
    select({2, 5});
    controller->exportPages(nullptr);
    settle();
    // One inner list stands for one dialog shown, so this also proves that the first call, without
    // a selection, opened none.
    EXPECT_EQ(exports->exported, (QList<QList<int>>{{2, 5}}));
}

TEST_F(PageListControllerTest, ANoticeActsOnlyForThisWindowsOwnPendingMoveAndOnlyOnce) {
    openNote(6);
    ASSERT_TRUE(windows->handler) << "the notice handler is installed when the list is ready";
    select({2, 3});
    controller->onCut();
    // The cut records its transfer asynchronously; reading the id earlier would dereference an
    // empty optional.
    waitUntil([this] { return controller->pendingTransfer().has_value(); });
    const QString id = controller->pendingTransfer()->transferId;
    EXPECT_EQ(controller->pendingTransfer()->pageIds, (QStringList{"P2", "P3"}));
    const QByteArray before = bytesOf(notePath);

    // Three notices that must do nothing: one without an id, one with an unknown id, and one with
    // the right id under another method name.
    windows->handler(note::notifyOtherWinNoteRefreshMethod, QJsonArray{}, 9);
    windows->handler(note::notifyOtherWinNoteRefreshMethod, QJsonArray{QStringLiteral("forged")}, 9);
    windows->handler(QStringLiteral("somethingElse"), QJsonArray{id}, 2);
    settle();
    EXPECT_EQ(bytesOf(notePath), before) << "forged notices and other methods change nothing";
    // The selection must survive as well, since the pending pages are still waiting for their real
    // notice.
    EXPECT_EQ(selectedNumbers(), (QList<int>{2, 3}));

    // The matching id completes the move: the pages now live in the other note, so P2 and P3 are
    // removed here and four remain.
    windows->handler(note::notifyOtherWinNoteRefreshMethod, QJsonArray{id}, 2);
    waitUntil([this] { return list()->size() == 4 && !ui::LoadingIndicator::instance().isShowing(); });
    settle();
    EXPECT_EQ(pageIds(notePath), (QStringList{"P1", "P4", "P5", "P6"}));
    EXPECT_TRUE(selectedNumbers().isEmpty());
    EXPECT_FALSE(pageState()->canPaste());

    const QByteArray after = bytesOf(notePath);
    // A fresh selection makes a repeated notice visible: if it acted again, page 1 would be
    // deleted or at least deselected.
    select({1});
    windows->handler(note::notifyOtherWinNoteRefreshMethod, QJsonArray{id}, 2);
    settle();
    EXPECT_EQ(bytesOf(notePath), after) << "the same notice again";
    EXPECT_EQ(selectedNumbers(), (QList<int>{1}));
}

TEST_F(PageListControllerTest, APayloadFromAnotherNoteIsTakenOnlyFromAnotherExistingNoteWithTheSamePages) {
    const QString other = path("other.note");
    test::PagedNotePlan source;
    source.pages.resize(3);
    for (std::size_t i = 0; i < 3; ++i) source.pages[i].pageId = "S" + std::to_string(i + 1);
    test::buildPagedNote(source).file.writeFile(other.toStdString());
    openNote(4);
    const QByteArray before = bytesOf(notePath);

    auto payload = [&](const QString& notePathText, QStringList ids) {
        PageTransferPayload made;
        made.windowsId = 3;
        made.notePath = notePathText;
        made.action = pageCopyAction;
        made.transferId = QStringLiteral("t-1");
        // Describes page 2 of the sending note, so the one id that fits is S2.
        made.data.push_back(note::PageInfo(2, QStringLiteral("x/2.png"), 257, 342, {}, false, 1000).toJson());
        made.pageIds = std::move(ids);
        return QString::fromUtf8(made.encode());
    };
    const QString missing = path("missing.note");
    const QString notANote = path("other.txt");
    QFile::copy(other, notANote);
    // Refused in turn: a missing file, a valid note under another extension, an id that is not
    // that of page 2, a list of ids shorter than the data, and text that does not parse. None may
    // change the note or send a notice.
    for (const QString& refused : {payload(missing, {"S2"}), payload(notANote, {"S2"}), payload(other, {"S3"}),
                                   payload(other, {}), QStringLiteral("{not json")}) {
        runTask(controller->onWindowPaste(refused, 0));
        settle();
        EXPECT_EQ(bytesOf(notePath), before) << refused.toStdString();
        EXPECT_TRUE(windows->sent.isEmpty());
    }

    runTask(controller->onWindowPaste(payload(other, {"S2"}), 0));
    settle();
    EXPECT_EQ(pageIds(notePath).size(), 5);
    // Index 0 puts the received page first and moves the four old ones back by one.
    EXPECT_EQ(pageIds(notePath).mid(1), (QStringList{"P1", "P2", "P3", "P4"}));
    ASSERT_EQ(windows->sent.size(), 1);
    // The notice goes to the window named in the payload and returns its transferId, by which the
    // sender recognises its pending transfer.
    EXPECT_EQ(windows->sent[0].windowId, 3);
    EXPECT_EQ(windows->sent[0].method, QStringLiteral("notifyOtherWinNoteRefresh"));
    EXPECT_EQ(windows->sent[0].args, QJsonValue(QJsonArray{QStringLiteral("t-1")}));
}

TEST_F(PageListControllerTest, ADragItemCarriesTheSelectedPagesOnceAndAPayloadOfThisNoteMovesThem) {
    openNote(6);
    EXPECT_EQ(runTask(controller->getPagesProvider(nullptr, list()->at(0))), nullptr) << "an unselected page";
    select({2, 3});
    // The provider returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMimeData> item(runTask(controller->getPagesProvider(nullptr, list()->at(1))));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(runTask(note::DragSessionExt::hasLocalData(item.get(), QStringLiteral("page-move"))));
    // Passing in the item that already holds the pages gives null, so a drag of two pages yields
    // one item with both and not two items.
    EXPECT_EQ(runTask(controller->getPagesProvider(item.get(), list()->at(1))), nullptr) << "no second item";

    const json::Json payload = json::Json::parse(item->data(note::pageMoveFormat).toStdString());
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.push_back(key);
    // The comparison includes the order of the keys, so the payload must be written and parsed
    // with a type that keeps insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"windowsId", "notePath", "action", "data", "transferId", "pageIds"}));
    EXPECT_EQ(payload["action"], "page-move");
    EXPECT_EQ(payload["data"].size(), 2u);

    runTask(controller->onWindowPaste(QString::fromUtf8(item->data(note::pageMoveFormat)), 5));
    settle();
    // Index 5 is P6, so P2 and P3 land right before it, behind P5.
    EXPECT_EQ(pageIds(notePath), (QStringList{"P1", "P4", "P5", "P2", "P3", "P6"}));
    EXPECT_TRUE(windows->sent.isEmpty()) << "a move inside the note sends no notice";
    EXPECT_EQ(pageState()->clipboardAction, NotePageState::clipboardPasted);
}

}  // namespace
}  // namespace iw::plugin_note::test_pages
