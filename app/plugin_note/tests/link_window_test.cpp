// Links in a note window as a user meets them, over the real link queries and the real click:
// the hand over a link, a click opening the note it points to wherever that now lies, a web
// address handed to the browser on the click's release only, and a dead link's error toast.

#include "note_window_fixture.h"
#include "test_support/recording_url_launcher.h"

#include <plugin_note/domain/usecases/click_link_usecase.h>
#include <plugin_note/domain/usecases/get_page_link_info_usecase.h>

#include <file_explorer/file_routes.h>
#include <lib_base/translation.h>
#include <lib_base/ui/easy_float.h>
#include <lib_base/ui/easy_toast_overlay.h>
#include <lib_base/ui/loading_overlay.h>
#include <lib_base/ui/toast_card.h>
#include <note_fixture/annotation_blocks.h>
#include <note_fixture/navigation_notes.h>
#include <note_fixture/paged_note.h>

#include <QDir>
#include <QFile>

namespace iw::plugin_note {
namespace {

using test_window::NoteWindowFixture;

// Swaps the fixture's controllers for ones with the real link query and click, and lays out a note
// A whose link points to a note B that has moved.
class LinkWindowTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        auto& registry = DependencyRegistry::instance();
        // The old controllers go in reverse order of use: the bar works on the page controller, so
        // it is removed first and built last.
        registry.remove<NoteBarController>();
        registry.remove<NotePageShowController>();
        registry.remove<NoteController>();
        // The fixture's other neighbours are kept; just the two that deal with links are replaced.
        NoteNeighbours real = neighbours();
        real.pageLinks = std::make_shared<note::GetPageLinkInfoUseCase>(repository);
        real.clickLink = std::make_shared<note::ClickLinkUseCase>(repository);
        note = registry.put(std::make_shared<NoteController>(repository, real));
        pageShow = registry.put(std::make_shared<NotePageShowController>(repository, std::make_shared<test_window::NoDatabase>(), real));
        registry.put(std::make_shared<NoteBarController>(repository, pageShow));

        root = path("notes");
        note::Global::setNoteRootDir(root);
        QDir().mkpath(root + QStringLiteral("/Work"));
        noteA = root + QStringLiteral("/A.note");
        noteB = root + QStringLiteral("/Work/B.note");
        test::NavNote plan;
        plan.destinationPath = "/storage/emulated/0/Note/B.note";  // B lies in Work/ now
        test::writeNavNote(noteA.toStdString(), plan);
        // B carries the file id that A's link names, which is the only way to find it since the
        // stored path is wrong.
        test::writeDestinationNote(noteB.toStdString(), plan.destinationFileId);
    }
    void TearDown() override {
        // Toasts belong to a process-wide object and would otherwise still be there in the next
        // test.
        ui::EasyFloat::instance().dismiss();
        NoteWindowFixture::TearDown();
    }
    // Opens A on page 3 and answers where its note link lies in the view.
    QPointF openOnTheLinkPage() {
        open(file_explorer::getOpenFileRoute(noteA, {}, 0));
        test::runTask(pageShow->jumpPage(3));
        drain();
        const QList<note::LinkEntity>& links = note->currentPageState()->linkList;
        EXPECT_FALSE(links.isEmpty());
        // The check above doesn't end the function, so an empty list has to be caught before
        // first() is called on it.
        if (links.isEmpty()) return {};
        const note::LinkRect& r = links.first().rect;
        const auto window = note->windowState();
        // The centre of the link, scaled and moved to where the page is drawn. A link of 10, 20,
        // 30, 40 on a page at (100, 50) at scale 0.5 gives (110, 65).
        return window->pageRect().topLeft() + QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2) * window->scaleRatio();
    }
    // Rewrites A as two pages whose second holds a whole-note link to B, stored at its tablet
    // path, and a web link.
    void writePageTwoLinks() {
        // Overwrites the A written by SetUp, so this has to run before the note is opened.
        test::PagedNotePlan plan;
        plan.pages.resize(2);
        test::PagedNotePage& second = plan.pages[1];
        second.linksOut = 1;
        second.linkOutItems = {{{"LINKTYPE", "1"},
                                {"LINKFILE", "/storage/emulated/0/Note/B.note"},
                                {"LINKFILEID", test::NavNote().destinationFileId},
                                {"PAGEID", "none"}}};
        second.externalLinkInfo = test::externalLinkInfoText({{"2", "none", "0", "300", "600", "200", "100", "2", webAddress}});
        test::buildPagedNote(plan).file.writeFile(noteA.toStdString());
    }
    // Where the first link of the shown page of that kind lies in the view.
    QPointF linkOfKind(int kind) {
        const auto window = note->windowState();
        for (const note::LinkEntity& link : note->currentPageState()->linkList) {
            if (link.type != kind) continue;
            const note::LinkRect& r = link.rect;
            return window->pageRect().topLeft() + QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2) * window->scaleRatio();
        }
        // A missing link fails the test but doesn't stop it; the caller goes on with the point (0,
        // 0).
        ADD_FAILURE() << "no link of kind " << kind << " on the page";
        return {};
    }
    // The button is held for 50 ms of the test clock. The release names no button because none is
    // down any more by then.
    void clickAt(QPointF at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        clock.advance(std::chrono::milliseconds(50));
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void shoot(const char* name) {
        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage shot = page->grab().toImage();
        // A grabbed picture is measured in device pixels: a page of 800 by 600 at a ratio of 2
        // gives 1600 by 1200.
        EXPECT_EQ(shot.size(), page->size() * page->devicePixelRatio());
        EXPECT_TRUE(shot.save(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name))));
    }

    // Both written into the note and compared with what the launcher got, so the address must
    // survive the round trip unchanged.
    static constexpr const char* webAddress = "https://example.org/a?b=1";
    QString root, noteA, noteB;
    iw::test::RecordingUrlLauncher launcher;
};

TEST_F(LinkWindowTest, TheHandOverALinkAndAClickOpensTheNoteFoundByItsFileId) {
    const QPointF link = openOnTheLinkPage();
    EXPECT_EQ(note->noteState()->currentPageNum(), 3);
    mouse(QEvent::MouseMove, link, Qt::NoButton);
    EXPECT_EQ(page->pageView()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(note->noteState()->notePath, noteA) << "hovering opens nothing";
    shoot("link_hover");

    clickAt(link);
    // The search and the opening run on after the release, so the test waits for the new path and
    // for the loading indicator to go before it reads the window.
    waitUntil([this] { return note->noteState()->notePath == noteB && !ui::LoadingIndicator::instance().isShowing(); });
    settle();
    EXPECT_EQ(page->title()->text(), QStringLiteral("B"));
    // B opens on page 3 because of the page id in the link.
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("3/3")) << "the page with the link's page id";
}

TEST_F(LinkWindowTest, OnPageTwoAWebLinkLaunchesOnReleaseOnlyAndANoteLinkOpensTheMovedNote) {
    writePageTwoLinks();
    open(file_explorer::getOpenFileRoute(noteA, {}, 0));
    test::runTask(pageShow->jumpPage(2));
    drain();
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("2/2"));

    const QPointF web = linkOfKind(note::LinkEntity::webAddress);
    mouse(QEvent::MouseMove, web, Qt::NoButton);
    EXPECT_EQ(page->pageView()->cursor().shape(), Qt::PointingHandCursor);
    mouse(QEvent::MouseButtonPress, web, Qt::LeftButton);
    // Gives a launch on press the chance to happen, so that the check below means something.
    settle();
    EXPECT_TRUE(launcher.launched.isEmpty()) << "neither hovering nor pressing launches";
    clock.advance(std::chrono::milliseconds(50));
    mouse(QEvent::MouseButtonRelease, web, Qt::NoButton);
    waitUntil([this] { return !launcher.launched.isEmpty() && !ui::LoadingIndicator::instance().isShowing(); });
    EXPECT_EQ(launcher.launched, QStringList{QString::fromLatin1(webAddress)});
    // A web link leaves the open note as it is.
    EXPECT_EQ(note->noteState()->notePath, noteA);

    const QPointF wholeNote = linkOfKind(note::LinkEntity::wholeNote);
    mouse(QEvent::MouseMove, wholeNote, Qt::NoButton);
    EXPECT_EQ(page->pageView()->cursor().shape(), Qt::PointingHandCursor);
    clickAt(wholeNote);
    waitUntil([this] { return note->noteState()->notePath == noteB && !ui::LoadingIndicator::instance().isShowing(); });
    settle();
    EXPECT_EQ(page->title()->text(), QStringLiteral("B"));
    // The whole-note link has the page id none, so B opens on its first page and not on page 3 as
    // in the test above.
    EXPECT_EQ(page->pageBar()->text(), QStringLiteral("1/3"));
    // Still the one launch from before: opening a note doesn't go through the browser.
    EXPECT_EQ(launcher.launched.size(), 1);
}

TEST_F(LinkWindowTest, ADeadLinkShowsTheMissingTargetAndLeavesNoOverlay) {
    // Removed before A is opened, so neither the stored path nor the search by file id can find a
    // target.
    QFile::remove(noteB);
    const QPointF link = openOnTheLinkPage();
    clickAt(link);
    settle();
    waitUntil([] { return !ui::EasyFloat::instance().toasts().empty(); });
    // The toast builds its widget on request and hands over ownership, so this card lives only for
    // the checks.
    std::unique_ptr<QWidget> widget = ui::EasyFloat::instance().toasts().back().content();
    auto* card = qobject_cast<ui::ToastCard*>(widget.get());
    ASSERT_NE(card, nullptr);
    // Called for its effect on the layout and not for its result: the generous width is set before
    // the lines are read.
    card->heightForWidth(2000);
    EXPECT_EQ(card->icon(), ui::ToastIcon::Error);
    // The lines are joined by spaces, so the comparison doesn't depend on where the message was
    // wrapped.
    EXPECT_EQ(card->lineTexts().join(QLatin1Char(' ')), iw::tr(QStringLiteral("txt_the_link_target_no_exist")));
    EXPECT_FALSE(ui::LoadingIndicator::instance().isShowing());
    EXPECT_EQ(note->noteState()->notePath, noteA);
    // The page becomes the parent and deletes the overlay with itself, so no pointer is kept.
    new ui::EasyToastOverlay(page);  // the layer the shell puts on its window, for the picture
    settle();
    shoot("link_missing_target");
}

}  // namespace
}  // namespace iw::plugin_note
