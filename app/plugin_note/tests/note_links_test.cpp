/*
 * Follows a click on a note page from the mouse to the place where the window ends up. Showing a
 * page loads its links; a press and release that are close enough in place and time hand the
 * position, the page's box and the scale to the click use case, and its answer decides between
 * jumping, opening another note, staying or showing an error. The use cases here are replaced by
 * ones that record what they were asked and give prepared answers. Positions occur in three
 * systems, window, view and page pixels, and the tests check the steps between them.
 */
#include "note_window_fixture.h"

#include <plugin_note/domain/utils/link_hit_test.h>

#include <file_explorer/file_routes.h>
#include <lib_base/translation.h>
#include <lib_base/ui/easy_float.h>
#include <lib_base/ui/loading_overlay.h>
#include <lib_base/ui/toast_card.h>

namespace iw::plugin_note {
namespace {

using test_window::NoteWindowFixture;

note::LinkEntity linkAtRect(double left, double top, double right, double bottom, int num) {
    note::LinkEntity link;
    // The four values are edges, not a corner with a width and height.
    link.rect = {left, top, right, bottom};
    link.num = num;
    return link;
}

TEST(LinkHitTest, LeftAndTopEdgesHitRightAndBottomEdgesMissTheEarlierLinkWins) {
    // Rectangles as left, top, right, bottom: (10, 20, 30, 40) and an overlapping (20, 30, 50, 60).
    const QList<note::LinkEntity> links = {linkAtRect(10, 20, 30, 40, 1),
                                           linkAtRect(20, 30, 50, 60, 2)};
    // A link covers its left and top edges but not its right and bottom ones. The point (30, 25)
    // is on the first link's right edge and still above the second, which begins at 30, so it hits
    // nothing. The point (25, 35) is inside both, and the list order decides.
    const struct {
        const char* name;
        QPointF point;
        int num;  // 0: no link
    } rows[] = {
        {"top-left corner", {10, 20}, 1},        {"inside", {29.9, 39.9}, 1},
        {"right edge", {30, 25}, 0},             {"bottom edge", {15, 40}, 0},
        {"overlap: the earlier", {25, 35}, 1},   {"only the second", {40, 50}, 2},
        {"left of both", {9.9, 30}, 0},
    };
    for (const auto& row : rows) {
        const note::LinkEntity* hit = note::linkAt(links, row.point);
        EXPECT_EQ(hit ? hit->num : 0, row.num) << row.name;
    }
    // A view position over a page drawn at (143, 24) at half size: page pixel (20, 40).
    EXPECT_EQ(note::pagePoint(QPointF(153, 44), QRectF(143, 24, 702, 936), 0.5), QPointF(20, 40));
}

class NoteLinksTest : public NoteWindowFixture {
protected:
    QString openThreePages() {
        const QString file = writeNote(QStringLiteral("links.note"), 3);
        open(file_explorer::getOpenFileRoute(file, {}, 0));
        return file;
    }
    // The newest toast's icon and text, or none.
    static std::optional<std::pair<ui::ToastIcon, QString>> lastToast() {
        const auto& toasts = ui::EasyFloat::instance().toasts();
        if (toasts.empty()) return std::nullopt;
        // The toast makes a widget for the caller, and the pointer deletes it when this function
        // returns.
        std::unique_ptr<QWidget> widget = toasts.back().content();
        auto* card = qobject_cast<ui::ToastCard*>(widget.get());
        if (!card) return std::nullopt;
        // The card works out its lines for a given width, so this call comes before they are read.
        // The large width keeps a message from being broken up.
        card->heightForWidth(2000);
        return std::make_pair(card->icon(), card->lineTexts().join(QLatin1Char(' ')));
    }
};

TEST_F(NoteLinksTest, AQuickNearClickAsksTheClickUseCaseAndHoveringALinkShowsTheHand) {
    // A link over page pixels (100, 100) to (300, 200): in the view (fit 714 x 952 at (143, 24),
    // ratio 952 / 1872) from about (193.9, 74.9) to (295.6, 125.7).
    pageLinks->links = {linkAtRect(100, 100, 300, 200, 1)};
    // Links are loaded during the open, so they had to be in place before it.
    const QString file = openThreePages();
    ASSERT_EQ(pageLinks->asked.size(), 1u);
    EXPECT_EQ(pageLinks->asked[0].notePath, file);
    EXPECT_EQ(pageLinks->asked[0].pageNum, 1);
    EXPECT_EQ(note->currentPageState()->linkList.size(), 1);

    auto* view = page->pageView();
    // In page pixels this is about (112, 149): 57 and 76 from the page's corner, each divided by
    // 952 / 1872. That is inside the link.
    mouse(QEvent::MouseMove, QPointF(200, 100), Qt::NoButton);
    EXPECT_TRUE(view->isOverLink());
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    mouse(QEvent::MouseMove, QPointF(500, 500), Qt::NoButton);
    EXPECT_FALSE(view->isOverLink());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    mouse(QEvent::MouseMove, QPointF(200, 100), Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->isOverLink()) << "the pointer left the page";

    // The first two rows each break one limit and keep the other, so each limit is tested alone.
    // Even 6 px further on the pointer is still over the link, so the distance is what refuses
    // that click.
    const struct {
        const char* name;
        double apart;  // px, along x
        int ms;
        size_t clicks;
    } rows[] = {{"6 px apart", 6, 100, 0}, {"250 ms apart", 0, 250, 0}, {"4 px and 150 ms", 4, 150, 1}};
    for (const auto& row : rows) {
        clickLink->asked.clear();
        mouse(QEvent::MouseButtonPress, QPointF(200, 100), Qt::LeftButton);
        // Time comes from the fake clock, so the gap between press and release is exact however
        // slowly the test runs.
        clock.advance(std::chrono::milliseconds(row.ms));
        mouse(QEvent::MouseButtonRelease, QPointF(200 + row.apart, 100), Qt::NoButton);
        settle();
        EXPECT_EQ(clickLink->asked.size(), row.clicks) << row.name;
    }
    // The list is emptied before each row, so this is the click of the last one.
    ASSERT_EQ(clickLink->asked.size(), 1u);
    const note::ClickLinkParams& asked = clickLink->asked[0];
    // The position is that of the release, 200 + 4, not that of the press.
    EXPECT_EQ(asked.clickPosition, QPointF(204, 100)) << "in view coordinates";
    EXPECT_EQ(asked.pageRect, QRectF(143, 24, 714, 952));
    EXPECT_DOUBLE_EQ(asked.ratio, 952.0 / 1872.0);
    EXPECT_FALSE(asked.fileId.isEmpty());
    EXPECT_EQ(asked.fileId, note->noteState()->fileId);
    EXPECT_EQ(asked.notePath, file);
    ASSERT_EQ(asked.linkList.size(), 1);
    EXPECT_EQ(asked.linkList[0].rect, pageLinks->links[0].rect);
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
}

TEST_F(NoteLinksTest, WhatTheClickHitDecidesWhereTheWindowGoes) {
    const QString file = openThreePages();
    const QString other = writeNote(QStringLiteral("other.note"), 4);
    const QString ownId = note->noteState()->fileId;
    auto hit = [](int type, const QString& path, int page, const QString& fileId, bool isClick = true) {
        note::ClickLinkResponse response;
        response.isClick = isClick;
        response.type = type;
        response.linkFilePath = path;
        response.destPageNum = page;
        response.fileId = fileId;
        return note::Result<note::ClickLinkResponse>::value(response);
    };
    // Type 0 goes to the given page, in this note or another. Type 1 opens the other note at page
    // 1 although the answer names page 4, which that note has. Type 4 and a miss leave the window
    // where it is.
    const struct {
        const char* name;
        note::Result<note::ClickLinkResponse> answer;
        QString notePath;  // shown afterwards
        int pageNum;
        QString toast;  // an error toast's text, or none
    } rows[] = {
        {"a page of this note", hit(0, file, 3, ownId), file, 3, {}},
        {"a page of another note", hit(0, other, 2, QStringLiteral("other-id")), other, 2, {}},
        {"another note", hit(1, other, 4, QStringLiteral("other-id")), other, 1, {}},
        {"a web address (handed on)", hit(4, {}, 0, ownId), file, 1, {}},
        {"no link", hit(0, {}, 0, {}, false), file, 1, {}},
        {"a missing target", note::Result<note::ClickLinkResponse>::failure(note::Failure(QStringLiteral("gone"))), file,
         1, QStringLiteral("gone")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An earlier row may have moved the window to another note or page, so each row starts
        // again from page 1 of the first note.
        NoteController::OpenArguments back;
        back.notePath = file;
        test::runTask(note->openNote(std::move(back)));
        drain();
        ASSERT_EQ(note->noteState()->currentPageNum(), 1);
        // Toasts of the row before would otherwise be taken for this row's.
        ui::EasyFloat::instance().dismiss();
        clickLink->answer = row.answer;
        // This method takes window coordinates, so the 48 of the bar is added to the view's y. The
        // answer is prepared, so the point only has to lie on the page.
        test::runTask(pageShow->onPageContentClick(QPointF(500, 48 + 500)));
        settle();
        EXPECT_EQ(note->noteState()->notePath, row.notePath);
        EXPECT_EQ(note->noteState()->currentPageNum(), row.pageNum);
        EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing()) << "no overlay left";
        const auto toast = lastToast();
        if (row.toast.isEmpty()) {
            EXPECT_FALSE(toast);
        } else {
            ASSERT_TRUE(toast);
            EXPECT_EQ(toast->first, ui::ToastIcon::Error);
            EXPECT_EQ(toast->second, row.toast);
        }
    }
    ui::EasyFloat::instance().dismiss();
}

TEST_F(NoteLinksTest, ClicksBelowATopInsetMapByTheTopInsetOnly) {
    // Insets 10 (top) and 30 (bottom): the view is 1000 x 1000 again, the page at (143, 24).
    note->setWidowsSize(QSize(1000, 1048 + 40), 10, 30);
    // 1088 less the bar's 48 and the insets of 10 and 30 leaves a height of 1000, the same view as
    // without insets.
    const auto window = note->windowState();
    ASSERT_EQ(window->pageRect(), QRectF(143, 24, 714, 952));
    note->currentPageState()->linkList = {linkAtRect(0, 0, 10, 10, 1)};

    // The bar, the top inset and the margin above the page add up to y = 82.
    const QPointF corner(143, 48 + 10 + 24);  // the page's top-left corner in the window
    EXPECT_TRUE(pageShow->isClickRegion(corner));
    EXPECT_FALSE(pageShow->isClickRegion(corner - QPointF(0, 1)));
    test::runTask(pageShow->onPageContentClick(corner));
    ASSERT_EQ(clickLink->asked.size(), 1u);
    const note::ClickLinkParams& asked = clickLink->asked[0];
    // 82 - 48 - 10 = 24 is the page's top edge in the view. If the bottom inset were taken off as
    // well, the click would land 30 too high.
    EXPECT_EQ(note::pagePoint(asked.clickPosition, asked.pageRect, asked.ratio), QPointF(0, 0));
}

TEST_F(NoteLinksTest, EveryShownPageLoadsItsLinksAndAFailedLoadLeavesNone) {
    pageLinks->links = {linkAtRect(100, 100, 300, 200, 1)};
    const QString file = openThreePages();
    test::runTask(pageShow->jumpPage(3));
    drain();
    // One request came from the open and one from the jump, so the jump's is at index 1.
    ASSERT_EQ(pageLinks->asked.size(), 2u);
    EXPECT_EQ(pageLinks->asked[1].notePath, file);
    EXPECT_EQ(pageLinks->asked[1].pageNum, 3);
    EXPECT_EQ(note->currentPageState()->linkList.size(), 1);

    pageLinks->fail = true;
    test::runTask(pageShow->jumpPage(2));
    drain();
    EXPECT_EQ(note->noteState()->currentPageNum(), 2) << "the page shows all the same";
    // Page 3 had a link. An empty list shows that a failed load clears the old links, which would
    // otherwise react on the wrong page.
    EXPECT_TRUE(note->currentPageState()->linkList.isEmpty());

    // The same after an open: the note shows without links.
    NoteController::OpenArguments again;
    // The loader is still set to fail here.
    again.notePath = file;
    test::runTask(note->openNote(std::move(again)));
    drain();
    EXPECT_EQ(note->noteState()->currentPageNum(), 1);
    EXPECT_TRUE(note->currentPageState()->linkList.isEmpty());
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    // A failed link load is not reported as a failed open, so no message box appears.
    EXPECT_EQ(page->findChild<OneButtonTipsDialog*>(), nullptr);
}

}  // namespace
}  // namespace iw::plugin_note
