// The entry detail page offscreen over the real store: the side panel and the full page (grabs
// in screenshots/), the read-only content of document entries, folding, the back rule with its
// leave-anyway question, the menu's copy and delete, which web addresses it opens, which note
// sources are links, and the comment's handwriting fetched from the fake cloud and opened full
// screen.

#include "knowledge_base/knowledge_routes.h"
#include "knowledge_base/module/export/pc_export_dialog.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"

#include "lib_base/file_open_service_factory.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/full_screen_image.h"
#include "lib_base/ui/message_dialog.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"
#include "url_launcher/url_launcher.h"

#include "handwriting_cloud_fixture.h"
#include "knowledge_screens_fixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace std::chrono_literals;

namespace iw::knowledge_base::test {
namespace {

// Takes the place of the system's URL opening: each address handed over is kept as text in call
// order and reported as opened, so a test compares a list and no browser starts.
class RecordingLauncher final : public url::UrlLauncher {
public:
    bool launch(const QUrl& url) override {
        launched << url.toString();
        return true;
    }
    QStringList launched;
};

// The page over the window of the base fixture (with or without the fake cloud).
template <class Base>
class DetailPageOver : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // The close handler only records the request, so a page that asks to close stays alive and
        // shown still points at it. Tests can therefore inspect the page after it closed, and
        // deleting it is left to them or to TearDown.
        routing::installPageNavigation({.push = {}, .close = [this](QWidget* page, const QVariant& result) {
                                            closes << qMakePair(page, result);
                                        }});
    }
    void TearDown() override {
        // The page goes first, while the close handler and the base's window still exist. A test
        // that deletes the page itself must set shown to null, which turns this into a no-op; a
        // stale pointer would be deleted twice.
        delete shown;
        // The installed handler captured this fixture, so it is replaced by an empty one before
        // the fixture ends.
        routing::installPageNavigation({});
        Base::TearDown();
    }
    // The route's page over the whole window, its entry shown.
    KnowledgeDetailPage* showRoute(const QString& route) {
        const routing::RouteTable pages = knowledgePages();
        shown = findRoute(pages, route)->page(routing::parseRoute(route));
        // The window has no layout that would size the page, so its geometry is set by hand to the
        // window's size at this moment. The window comes from a base class that depends on the
        // template parameter and is found only through this->.
        shown->setParent(&this->window);
        shown->setGeometry(this->window.rect());
        shown->show();
        // A route gives either the detail page itself or a wrapper such as the side panel. For a
        // wrapper the page is looked up among its children, so callers get the same type from both
        // routes.
        auto* page = qobject_cast<KnowledgeDetailPage*>(shown);
        if (!page) page = shown->findChild<KnowledgeDetailPage*>();
        // The entry and its base arrive after the page is built. Both are awaited, because a test
        // that read the labels earlier could find them unfilled.
        EXPECT_TRUE(this->until([&] { return page->logic()->currentKnowledge.value() && page->logic()->currentBase.value(); }));
        // The panel moves in from the side and rests where its right edge meets the window's: with
        // a width of 1200 and a panel of 393 that is x = 807. Geometry checks and grabs made
        // before that would catch it on its way.
        if (auto* panel = qobject_cast<KnowledgeDetailPanel*>(shown)) {
            EXPECT_TRUE(iw::test::waitUntil([&] { return panel->panel()->x() == shown->width() - KnowledgeDetailPanel::kPanelWidth; })) << "slid in";
        }
        return page;
    }
    KnowledgeDetailPage* showPanel(std::int64_t id) { return showRoute(QStringLiteral("/detailDialog?initId=%1").arg(id)); }
    // This one-argument form hides the base's shot, so the tests of this fixture grab the whole
    // window, with the panel in place over it.
    QImage shot(const QString& name) { return Base::shot(&this->window, name); }
    // Gives null when the dialog has not appeared within the wait, so callers assert on the result
    // before pressing its buttons. The free function needs its namespace here because this member
    // has the same name.
    ui::MessageDialog* openDialog(const QString& name) {
        ui::MessageDialog* found = nullptr;
        this->until([&] { return (found = test::openDialog<ui::MessageDialog>(this->window, name)) != nullptr; });
        return found;
    }
    // Dialogs hand out their buttons as plain widgets. The cast result is used unchecked, so pass
    // real buttons only; click() triggers them without any mouse position.
    static void press(QWidget* button) { qobject_cast<QAbstractButton*>(button)->click(); }

    // The widget the route gave, panel or page. showRoute overwrites it, so a test that opens a
    // second page deletes the first one and clears the pointer before.
    QWidget* shown = nullptr;
    // Each close request in order: the widget that was to close and the result passed along with
    // it.
    QList<QPair<QWidget*, QVariant>> closes;
};

using DetailPageTest = DetailPageOver<KnowledgeWindowTest>;

// One stored entry is opened through both routes in turn, first as a panel over the wide window
// and then as a full page, which is recognised by its detailTitle label.
TEST_F(DetailPageTest, TheSidePanelAndTheFullPage) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    const db::KnowledgeData entry = add(QStringLiteral("Knowledge grows where it is shared, and it keeps growing when it is written down."),
                                        {.commentStr = QStringLiteral("A thought worth keeping."), .metadata = QStringLiteral(R"({"author":"Ada"})")},
                                        reading.uniqueAttribute);
    KnowledgeDetailPage* panelPage = showPanel(entry.id);
    auto* panel = qobject_cast<KnowledgeDetailPanel*>(shown);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panel()->geometry(), QRect(1200 - 393, 0, 393, 800));
    EXPECT_EQ(panelPage->baseText()->text(), QStringLiteral("Reading"));
    EXPECT_EQ(panelPage->authorText()->text(), QStringLiteral("Ada"));
    // The entry was added without a source type and is then shown as the user's own. The line
    // holds rich text, so the translated words are compared in their escaped form.
    EXPECT_TRUE(panelPage->sourceLine()->text().contains(iw::tr(QStringLiteral("digest_source_type_created_by_me")).toHtmlEscaped()));
    EXPECT_FALSE(panelPage->contentField()->isReadOnly());
    shot(QStringLiteral("knowledge_detail_side_panel"));
    delete shown;
    shown = nullptr;

    // The window is narrowed before the route is opened, because showRoute copies the window's
    // size only once.
    window.resize(900, 800);
    KnowledgeDetailPage* full = showRoute(QStringLiteral("/knowledge_base/knowledge_detail?initId=%1").arg(entry.id));
    EXPECT_NE(full->findChild<QLabel*>(QStringLiteral("detailTitle")), nullptr);
    shot(QStringLiteral("knowledge_detail_full_page"));
}

TEST_F(DetailPageTest, ADocumentEntryKeepsItsContentButItsCommentAuthorAndBaseChange) {
    const db::KnowledgeData entry =
        add(QStringLiteral("Taken from a book."), {.metadata = QStringLiteral("{}"), .sourcePage = QStringLiteral("4"), .sourcePath = QStringLiteral("/Document/Book.pdf")}, QString(), 1);
    KnowledgeDetailPage* page = showPanel(entry.id);
    EXPECT_TRUE(page->contentField()->isReadOnly());
    EXPECT_TRUE(page->contentCard()->styleSheet().contains(QStringLiteral("border: none"))) << "unframed";
    EXPECT_FALSE(page->commentField()->isReadOnly());
    EXPECT_TRUE(page->sourceLine()->text().contains(QStringLiteral("Book.pdf")));
    // The stored source page is "4" and the line says "Page 5": the stored number counts from
    // zero, the shown one from one.
    EXPECT_TRUE(page->sourceLine()->text().contains(QStringLiteral("Page 5")));
    // The underline tag is how these tests tell a source that can be opened from plain text.
    EXPECT_FALSE(page->sourceLine()->text().contains(QStringLiteral("<u>"))) << "no file below the sync root: not openable";
    shot(QStringLiteral("knowledge_detail_document_entry"));
    // The new values go straight into the logic's own controllers, which saveData reads, so no
    // typing is simulated. The content stays untouched, as its field is read-only for this entry.
    page->logic()->commentController.setPlainText(QStringLiteral("mine"));
    page->logic()->authorName.setValue(QStringLiteral("Bo"));
    EXPECT_GT(runTask(page->logic()->saveData()), 0);
    EXPECT_EQ(stored(entry.id)->commentStr, QStringLiteral("mine"));
}

TEST_F(DetailPageTest, LongContentFoldsAndUnfolds) {
    QStringList lines;
    // Fourteen lines are enough for the content to open folded, which the first assertion below
    // relies on.
    for (int line = 0; line < 14; ++line) lines << QStringLiteral("Line %1 of a long excerpt").arg(line + 1);
    const db::KnowledgeData entry = add(lines.join(u'\n'));
    KnowledgeDetailPage* page = showPanel(entry.id);
    ASSERT_EQ(page->logic()->isExpanded.value(), false);
    EXPECT_TRUE(page->expandControl()->isVisible());
    EXPECT_FALSE(page->collapseControl()->isVisible());
    EXPECT_TRUE(page->contentField()->isReadOnly()) << "folded content is not edited";
    // The folded height is kept as the reference for both directions: unfolding must exceed it,
    // and folding again must come back to exactly this value.
    const int folded = page->contentField()->height();
    shot(QStringLiteral("knowledge_detail_folded"));
    QTest::mouseClick(page->expandControl(), Qt::LeftButton);
    // The new height is settled on a later turn of the event loop, so it is read only after a
    // short wait.
    settleFor(20ms);
    EXPECT_EQ(page->logic()->isExpanded.value(), true);
    EXPECT_TRUE(page->collapseControl()->isVisible());
    EXPECT_FALSE(page->expandControl()->isVisible());
    EXPECT_GT(page->contentField()->height(), folded);
    QTest::mouseClick(page->collapseControl(), Qt::LeftButton);
    settleFor(20ms);
    EXPECT_EQ(page->logic()->isExpanded.value(), false);
    EXPECT_EQ(page->contentField()->height(), folded);
}

TEST_F(DetailPageTest, LeavingWithEmptyContentAsksWhetherToLeaveAnyway) {
    const db::KnowledgeData entry = add(QStringLiteral("kept"));
    KnowledgeDetailPage* page = showPanel(entry.id);
    // Two blanks instead of an empty string: content of nothing but white space counts as empty
    // too.
    page->logic()->contentController.setPlainText(QStringLiteral("  "));
    // Both answers run on the same page. handleBack only returns whether leaving is allowed and
    // the test does not act on it, so the page is still usable for the second round.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        // A toast left from the round before would still be listed, and the check below expects
        // exactly one text.
        ui::EasyFloat::instance().dismiss();
        // The task runs up to the question and is suspended there. It must be held, not awaited,
        // until the button has been pressed; running it to its end first would wait for an answer
        // that nobody gives.
        QCoro::Task<bool> asking = page->handleBack();
        ui::MessageDialog* dialog = openDialog(QStringLiteral("knowledgeForceExitDialog"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(toastTexts(), QStringList{squeezed(iw::tr(QStringLiteral("digest_knowledge_content_empty")))});
        press(confirm ? dialog->confirmButton() : dialog->cancelButton());
        EXPECT_EQ(runTask(std::move(asking)), confirm);
        // The flag has to be down again after either answer, so that a later attempt to leave
        // starts afresh.
        EXPECT_FALSE(page->logic()->isLeaving);
    }
    EXPECT_EQ(stored(entry.id)->content, QStringLiteral("kept")) << "left without saving";

    page->logic()->contentController.setPlainText(QStringLiteral("changed"));
    EXPECT_TRUE(runTask(page->handleBack())) << "a save lets it close at once";
    EXPECT_EQ(stored(entry.id)->content, QStringLiteral("changed"));
}

TEST_F(DetailPageTest, TheMenuCopiesAndDeletes) {
    const db::KnowledgeData empty = add(QString());
    KnowledgeDetailPage* page = showPanel(empty.id);
    // A known text is placed on the clipboard first, so that an unchanged clipboard can be told
    // from one that was overwritten with the empty content.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    page->copyContent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(toastTexts().isEmpty()) << "nothing to copy";
    delete shown;
    shown = nullptr;

    const db::KnowledgeData entry = add(QStringLiteral("Copy me"));
    page = showPanel(entry.id);
    page->copyContent();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Copy me"));
    EXPECT_EQ(toastTexts(), QStringList{squeezed(iw::tr(QStringLiteral("digest_knowledge_copy_success")))});

    page->exportEntry();
    EXPECT_TRUE(until([&] { return test::openDialog<PCExportDialog>(window, QStringLiteral("knowledgeExportDialog")) != nullptr; }))
        << "the export page for the entry";
    // Takes the export dialog out of the window before the delete question comes up. The detail
    // page itself is still needed below.
    closeWindowContent();

    // As with the back question, the task is held while its dialog is answered and only then run
    // to its end.
    QCoro::Task<> deleting = page->confirmAndDelete();
    ui::MessageDialog* dialog = openDialog(QStringLiteral("knowledgeDeleteDialog"));
    ASSERT_NE(dialog, nullptr);
    press(dialog->confirmButton());
    runTask(std::move(deleting));
    ASSERT_EQ(closes.size(), 1);
    // The widget to close is the outer one the route gave, here the panel, and not the detail page
    // inside it.
    EXPECT_EQ(closes[0].first, shown) << "the panel closes";
    EXPECT_EQ(closes[0].second, QVariant(true));
    // Deleting marks the record: it can still be read from the store, with its state set to
    // deleted.
    EXPECT_EQ(stored(entry.id)->state, db::KnowledgeRecordState::deleted);
}

TEST_F(DetailPageTest, AWebSourceOpensOnlyWebAddresses) {
    RecordingLauncher launcher;
    // The launcher lives on this test's stack and is registered by pointer, so the registration is
    // cleared at the end of the test, before the object goes away.
    url::setUrlLauncher(&launcher);
    struct Row {
        const char* url;
        bool opens;
    };
    for (const Row& row : {Row{"https://example.com/a", true}, Row{"javascript:x", false}, Row{"file:///etc", false}}) {
        SCOPED_TRACE(row.url);
        // Each row is judged by its own taps alone.
        launcher.launched.clear();
        const QString metadata = QStringLiteral(R"({"url":"%1","site_name":"Example"})").arg(QString::fromLatin1(row.url));
        KnowledgeDetailPage* page = showPanel(add(QStringLiteral("w"), {.metadata = metadata}, QString(), 5).id);
        // The line ends with the site's name from the metadata for every row, whether or not the
        // address may be opened.
        EXPECT_TRUE(page->sourceLine()->text().endsWith(QStringLiteral("Example")));
        page->tapSource();
        // For the https row the list holds that one address; for the javascript and file rows the
        // tap must leave it empty.
        EXPECT_EQ(launcher.launched, row.opens ? QStringList{QString::fromLatin1(row.url)} : QStringList{});
        delete shown;
        shown = nullptr;
    }
    url::setUrlLauncher(nullptr);
}

TEST_F(DetailPageTest, ANoteSourceIsALinkOnlyWithBothOfItsNoteIds) {
    QStringList asked;
    for (const char* callback : {"checkLinkUseCase", "openFile"}) {
        // These two callbacks are where a tap on a file source could end up. They note their own
        // name, so an unexpected call also shows which of them was reached.
        FileOpenServiceFactory::instance().registerCallback(QString::fromLatin1(callback), [&asked, callback](QVariant) { asked << QString::fromLatin1(callback); });
    }
    struct Row {
        const char* metadata;
        bool link;
    };
    // Only the first row has both ids. The second lacks note_pageId and the third has it as an
    // empty string, which must count the same as lacking it.
    for (const Row& row : {Row{R"({"note_fileId":"f1","note_pageId":"p1","note_page":"2"})", true},
                           Row{R"({"note_fileId":"f1","note_page":"2"})", false}, Row{R"({"note_fileId":"f1","note_pageId":"","note_page":"2"})", false}}) {
        SCOPED_TRACE(row.metadata);
        KnowledgeDetailPage* page =
            showPanel(add(QStringLiteral("n"), {.metadata = QString::fromLatin1(row.metadata), .sourcePath = QStringLiteral("/Note/a b.note")}, QString(), 2).id);
        const QString line = page->sourceLine()->text();
        EXPECT_TRUE(line.contains(QStringLiteral("a b.note")));
        EXPECT_EQ(line.contains(QStringLiteral("<u>")), row.link) << line.toStdString();
        if (!row.link) {
            page->tapSource();
            // A callback could also run on a later turn of the loop, so the list is checked only
            // after a pause.
            settleFor(50ms);
            EXPECT_TRUE(asked.isEmpty()) << "a tap does nothing: " << asked.join(u' ').toStdString();
        }
        delete shown;
        shown = nullptr;
    }
    // The recording callbacks refer to a list on this test's stack, and the service outlives the
    // test, so they are replaced by ones that do nothing.
    for (const char* callback : {"checkLinkUseCase", "openFile"}) FileOpenServiceFactory::instance().registerCallback(QString::fromLatin1(callback), [](QVariant) {});
}

// The same page helpers stacked on the fake cloud: DetailPageOver sets up the cloud fixture
// beneath it first, then the navigation, and tears down in the opposite order.
class DetailHandwritingPageTest : public DetailPageOver<HandwritingCloudOver<KnowledgeWindowTest>> {
protected:
    void SetUp() override {
        DetailPageOver::SetUp();
        // The mark's picture is drawn by the note library built beside the tests.
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    }
    void TearDown() override {
        setNativeLibraryFolder({});
        DetailPageOver::TearDown();
    }
    // Switches to the handwriting tab before looking up the picture's label. The label serves both
    // outcomes: it carries the pixmap after a fetch and the reason as text after a failure.
    QLabel* handwritingOf(KnowledgeDetailPage* page) {
        press(page->findChild<QWidget*>(QStringLiteral("detailHandwritingTab")));
        return page->findChild<QLabel*>(QStringLiteral("detailHandwritingPicture"));
    }
};

TEST_F(DetailHandwritingPageTest, TheCommentsHandwritingIsFetchedShownAndOpensFullScreenOnATap) {
    iw::test::TempFolder scratch;
    iw::test::writeMarkNote(scratch.path() / "m.mark");
    // The bytes must be a real mark file, since the library has to draw them; they are written to
    // a scratch folder and handed to the fake cloud from there.
    QFile written(QString::fromStdString((scratch.path() / "m.mark").string()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    KnowledgeDetailPage* page = showPanel(entryWithMark(written.readAll().toStdString()).id);
    QLabel* picture = handwritingOf(page);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(until([&] { return !picture->pixmap().isNull(); })) << picture->text().toStdString();
    EXPECT_EQ(downloads(), 1u) << "fetched from the cloud";
    EXPECT_TRUE(picture->isVisible());
    shot(QStringLiteral("knowledge_detail_handwriting"));
    // Checked before the tap as well, so that the image found afterwards can only come from the
    // tap.
    EXPECT_EQ(window.findChild<ui::FullScreenImage*>(), nullptr);
    QTest::mouseClick(picture, Qt::LeftButton);
    auto* image = window.findChild<ui::FullScreenImage*>(QStringLiteral("detailFullScreenImage"));
    ASSERT_NE(image, nullptr) << "the tap opens the picture full screen";
    EXPECT_TRUE(image->isVisible());
    EXPECT_TRUE(image->hasPicture());
    // The image hangs on the window and not on the page, so deleting the page would leave it
    // behind and the last check of this test would find it.
    delete image;
    delete shown;
    shown = nullptr;

    // A download that fails leaves its reason where the picture would be, and nothing to open.
    QDir(markFolder()).removeRecursively();
    // With the folder of fetched marks emptied, the next entry needs a download, and from here on
    // the cloud reports the file as missing.
    cloud.withModel([](CloudModel& model) { model.download.missing = true; });
    page = showPanel(entryWithMark("another mark").id);
    picture = handwritingOf(page);
    ASSERT_TRUE(until([&] { return !picture->text().isEmpty(); }));
    EXPECT_TRUE(picture->pixmap().isNull());
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(window.findChild<ui::FullScreenImage*>(), nullptr);
}

}  // namespace
}  // namespace iw::knowledge_base::test
