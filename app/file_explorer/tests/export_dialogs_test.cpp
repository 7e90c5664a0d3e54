// The export dialogs offscreen: the file tab's choices by the selection's kind, its progress and
// outcome and the page that registers the controller. Each state is grabbed to screenshots/.

#include "browser_fixture.h"
#include "scripted_folder_picker.h"

#include "file_explorer/middle_elided_label.h"
#include "file_explorer/pages/export/file_export_page.h"
#include "file_explorer/pages/export/pc_export_dialog.h"

#include "plugin_note/activity/dialogs/export_panel.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace iw::file_explorer::test {
namespace {

using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;

// A few turns of the loop: rebuilt content shows on the next turn.
void turnLoop() {
    // The fake clock stands still here, so this brings out posted events and rebuilt content but
    // nothing that waits for the world's time.
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
}

// The texts of a widget's visible labels below `within`, in layout order.
QStringList labelTexts(QWidget* within, const QString& objectName = {}) {
    // Turning the loop first lets a test set a value and read the labels in the next statement.
    turnLoop();
    QStringList texts;
    for (QLabel* label : within->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if `within` did, so the answer does not
        // depend on the window's own state.
        if (!label->isVisibleTo(within) || label->text().isEmpty()) continue;
        // The name is compared with the label's direct parent, so a label nested deeper inside a
        // named widget is left out.
        if (!objectName.isEmpty() && label->parentWidget()->objectName() != objectName) continue;
        texts << label->text();
    }
    return texts;
}

QList<QWidget*> visible(QWidget* within, const QString& objectName) {
    turnLoop();
    QList<QWidget*> found;
    for (QWidget* widget : within->findChildren<QWidget*>(objectName))
        if (widget->isVisibleTo(within)) found << widget;
    return found;
}

// Rows of all choice groups share this object name, so formats, sizes, colours and pages come back
// in one list.
QStringList rowTexts(QWidget* within) { return labelTexts(within, QStringLiteral("choiceRow")); }

// The texts of the rows that carry the dot.
QStringList chosenTexts(QWidget* within) {
    QStringList texts;
    // Each group marks its own current row, so the result can hold several texts: with PNG chosen,
    // the format and then the size.
    for (QWidget* row : visible(within, QStringLiteral("choiceRow")))
        if (row->findChild<QWidget*>(QStringLiteral("currentDot"))) texts << row->findChild<QLabel*>()->text();
    return texts;
}

void tapRow(QWidget* within, const QString& text) {
    for (QWidget* row : visible(within, QStringLiteral("choiceRow"))) {
        if (row->findChild<QLabel*>()->text() != text) continue;
        // The click may rebuild the rows, so the list is not looked at again afterwards.
        QTest::mouseClick(row, Qt::LeftButton);
        return;
    }
    // Records a failure but lets the test go on, so later checks may fail as a consequence.
    ADD_FAILURE() << "no row " << text.toStdString();
}

void tap(QWidget* within, const QString& objectName) {
    const QList<QWidget*> found = visible(within, objectName);
    // A fatal assertion in a helper leaves only the helper; the calling test continues.
    ASSERT_FALSE(found.isEmpty()) << objectName.toStdString();
    QTest::mouseClick(found.front(), Qt::LeftButton);
}

// The test and the dialog share one FileExportLogic: taps on the dialog are checked in the logic's
// values, and values set on the logic are checked in the dialog's widgets. Classification of the
// selection runs on after the dialog opens, so most tests wait for classified() before they look
// at the choices.
class ExportDialogsTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        plugin_note::setFileDialogs(&picker);
        file_opener::setFileManagerReveal(&reveal);
        // Made in advance so that the folder exists and is empty, which the test of the cancelled
        // picker checks.
        QDir().mkpath(disk(QStringLiteral("out")));
        picker.answer = disk(QStringLiteral("out"));
        parent.resize(900, 700);
        parent.show();
    }
    void TearDown() override {
        // The dialog goes while the world and the hooks still exist; left to its parent it would
        // outlive both. The QPointer is null if the dialog is already gone, and deleting null does
        // nothing.
        delete dialog.data();
        // The registry is shared by the whole process, so an entry left by a test that stopped
        // early would reach the next one.
        DependencyRegistry::instance().remove<FileExportLogic>();
        file_opener::setFileManagerReveal(nullptr);
        plugin_note::setFileDialogs(nullptr);
        BrowserTest::TearDown();
    }
    FileEntity local(const QString& relative) const { return FileEntity(EntityKind::localFile, disk(relative)); }
    PCExportDialog* open(const QStringList& relatives) {
        QList<FileEntity> files;
        for (const QString& relative : relatives) files << local(relative);
        // The kind is not known yet when this returns; it arrives only after the loop has turned.
        dialog = new PCExportDialog(logic, files, &parent);
        dialog->show();
        return static_cast<PCExportDialog*>(dialog.data());
    }
    bool classified() {
        // exportKind stays empty until the classification ends, so having a value is the sign that
        // it is done.
        return waitFor([&] { return logic->exportKind.has_value(); });
    }
    void grab(QWidget* widget, const QString& name) {
        const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        turnLoop();
        const QImage image = widget->grab().toImage();
        // Holds at a device pixel ratio of 1; a grab at a higher ratio has more pixels than the
        // widget's width.
        EXPECT_EQ(image.width(), widget->width());
        EXPECT_GT(image.height(), 100);
        EXPECT_TRUE(image.save(folder + u'/' + name + QStringLiteral(".png")));
    }
    void writeMarkedPdf(const QString& relative) {
        // A bare header is enough, because the tests that use these files classify them but never
        // render or export them.
        write(relative, "%PDF-1.4");
        write(relative + QStringLiteral(".mark"), "mark");
    }

    ScriptedFolderPicker picker;
    RecordingReveal reveal;
    QWidget parent;
    // Shared ownership, since the same controller is also given to the dialog and, in the last
    // test, to the registry.
    std::shared_ptr<FileExportLogic> logic = std::make_shared<FileExportLogic>(nullptr, nullptr);
    QPointer<QDialog> dialog;
};

TEST_F(ExportDialogsTest, NotesOfferNoteFirstAndSizesOnlyForPng) {
    write(QStringLiteral("Note/a.note"));
    // The upper-case ending must count as a note too. The content is a single "x", so the kind
    // cannot depend on a readable note.
    write(QStringLiteral("Note/b.NOTE"));
    PCExportDialog* shown = open({QStringLiteral("Note/a.note"), QStringLiteral("Note/b.NOTE")});
    ASSERT_TRUE(classified());
    EXPECT_EQ(*logic->exportKind, kindNotes);
    EXPECT_EQ(rowTexts(shown), (QStringList{"NOTE", "PNG", "PDF", "TXT"}));
    EXPECT_EQ(chosenTexts(shown), QStringList{"NOTE"});
    EXPECT_LE(shown->width(), plugin_note::export_panel::kMaxWidth);
    grab(shown, QStringLiteral("export_dialog_notes"));

    tapRow(shown, QStringLiteral("PNG"));
    EXPECT_EQ(logic->format.value(), formatPng);
    // The size group appears with PNG and starts at 100%, hence two dots.
    EXPECT_EQ(chosenTexts(shown), (QStringList{"PNG", iw::tr(QStringLiteral("txt__100"))}));
    tapRow(shown, iw::tr(QStringLiteral("txt__400")));
    // The scale is a factor and not a percentage: the 400% row gives 4.
    EXPECT_EQ(logic->pngScale.value(), 4);
    grab(shown, QStringLiteral("export_dialog_notes_png"));

    tapRow(shown, QStringLiteral("TXT"));
    // Leaving PNG takes the size rows away again, so only the four formats remain.
    EXPECT_EQ(rowTexts(shown), (QStringList{"NOTE", "PNG", "PDF", "TXT"}));
}

TEST_F(ExportDialogsTest, MarkedPdfsOfferThePlainCopyAndColoursAndPagesOnlyWithAnnotations) {
    writeMarkedPdf(QStringLiteral("Document/a.pdf"));
    writeMarkedPdf(QStringLiteral("Document/b.PDF"));
    PCExportDialog* shown = open({QStringLiteral("Document/a.pdf"), QStringLiteral("Document/b.PDF")});
    ASSERT_TRUE(classified());
    EXPECT_EQ(*logic->exportKind, kindMarkedPdfs);
    const QString plain = iw::tr(QStringLiteral("file_explorer_export_item_pdf"));
    const QString annotated = iw::tr(QStringLiteral("file_explorer_export_item_pdf_with_annotations"));
    EXPECT_TRUE(labelTexts(shown).contains(iw::trArgs(QStringLiteral("file_explorer_export_hint_doc"), {QStringLiteral("2")})));
    EXPECT_EQ(rowTexts(shown), (QStringList{plain, annotated}));
    // One dot only: the colour and page groups are not there while the plain copy is chosen.
    EXPECT_EQ(chosenTexts(shown), QStringList{plain});
    grab(shown, QStringLiteral("export_dialog_documents"));

    tapRow(shown, annotated);
    // The defaults once annotations are chosen: original colours and all pages.
    EXPECT_EQ(chosenTexts(shown), (QStringList{annotated, iw::tr(QStringLiteral("document_export_original")),
                                               iw::tr(QStringLiteral("document_export_all_page"))}));
    tapRow(shown, iw::tr(QStringLiteral("document_export_red")));
    tapRow(shown, iw::tr(QStringLiteral("document_export_mark_page")));
    EXPECT_EQ(logic->handwritingColor.value(), ExportHandwritingColor::red);
    EXPECT_EQ(logic->handwritingPages.value(), ExportHandwritingPages::mark);
    grab(shown, QStringLiteral("export_dialog_documents_annotated"));
}

TEST_F(ExportDialogsTest, AnythingMixedShowsTheCopyHintWithTheCount) {
    // A note, a PDF with a mark and a PDF without one: no common kind, so no choices are offered
    // and the hint names 3 files.
    write(QStringLiteral("Note/a.note"));
    writeMarkedPdf(QStringLiteral("Document/b.pdf"));
    write(QStringLiteral("Document/c.pdf"));
    PCExportDialog* shown = open({QStringLiteral("Note/a.note"), QStringLiteral("Document/b.pdf"), QStringLiteral("Document/c.pdf")});
    ASSERT_TRUE(classified());
    EXPECT_EQ(*logic->exportKind, kindMixed);
    EXPECT_TRUE(rowTexts(shown).isEmpty());
    EXPECT_TRUE(labelTexts(shown).contains(iw::trArgs(QStringLiteral("file_explorer_export_hint_share"), {QStringLiteral("3")})));
    grab(shown, QStringLiteral("export_dialog_mixed"));
}

TEST_F(ExportDialogsTest, ConfirmDoesNothingBeforeTheClassificationOrWithThePickerCancelled) {
    writeMarkedPdf(QStringLiteral("Document/b.pdf"));
    write(QStringLiteral("Document/c.txt"));
    PCExportDialog* shown = open({QStringLiteral("Document/b.pdf"), QStringLiteral("Document/c.txt")});
    ASSERT_FALSE(logic->exportKind.has_value());
    // Called directly and not through tap(), which turns the loop first and could let the
    // classification finish before the confirm.
    shown->confirm();
    ASSERT_TRUE(classified());
    // The picker would be asked asynchronously, so a late question gets 50 turns to show up before
    // the count is read.
    waitFor([] { return false; }, 50);
    EXPECT_EQ(picker.asked, 0);

    // An empty answer plays the user who closes the folder picker without choosing.
    picker.answer = std::nullopt;
    tap(shown, QStringLiteral("exportConfirm"));
    EXPECT_TRUE(waitFor([&] { return picker.asked == 1; }));
    waitFor([] { return false; }, 50);
    EXPECT_FALSE(logic->exportResult.value().has_value());
    EXPECT_TRUE(names(QStringLiteral("out")).isEmpty());
    // The confirm button is still offered, so the user can start again after cancelling.
    EXPECT_EQ(visible(shown, QStringLiteral("exportConfirm")).size(), 1);
}

TEST_F(ExportDialogsTest, ShowsProgressThenTheWrittenPathsAsLinksOrTheFailure) {
    // "b.bin" is selected before "a.txt", so the links checked below show the order of the
    // selection and not an alphabetical one.
    write(QStringLiteral("Document/b.bin"), "bee");
    write(QStringLiteral("Document/a.txt"), "ay");
    PCExportDialog* shown = open({QStringLiteral("Document/b.bin"), QStringLiteral("Document/a.txt")});
    ASSERT_TRUE(classified());

    logic->currentFileName.setValue(QStringLiteral("a rather long file name that the line has to cut in its middle.txt"));
    // The progress state is set by hand, without a running export, so that it holds still for the
    // checks and the picture.
    logic->exporting.setValue(true);
    logic->progress->set(0.5, QStringLiteral("Page 1"));
    EXPECT_EQ(visible(shown, QStringLiteral("exportSpinner")).size(), 1);
    EXPECT_TRUE(visible(shown, QStringLiteral("exportConfirm")).isEmpty());
    grab(shown, QStringLiteral("export_dialog_progress"));
    // Must be reset before the tap below: while exporting is true the confirm button is hidden and
    // tap() would find nothing.
    logic->exporting.setValue(false);

    tap(shown, QStringLiteral("exportConfirm"));
    ASSERT_TRUE(waitFor([&] { return logic->exportResult.value().has_value(); }));
    const QStringList written{disk(QStringLiteral("out/b.bin")), disk(QStringLiteral("out/a.txt"))};
    QStringList links;
    for (QWidget* link : visible(shown, QStringLiteral("exportedPath"))) links << link->findChild<MiddleElidedLabel*>()->text();
    EXPECT_EQ(links, written);
    EXPECT_TRUE(visible(shown, QStringLiteral("exportConfirm")).isEmpty());
    grab(shown, QStringLiteral("export_dialog_success"));
    // tap() clicks the first match, so exactly the first written path must reach the file manager.
    tap(shown, QStringLiteral("exportedPath"));
    EXPECT_TRUE(waitFor([&] { return !reveal.shown.isEmpty(); }));
    EXPECT_EQ(reveal.shown, QStringList{written.front()});

    // A failure without a text of its own is shown with the word "unknown" in the hint.
    logic->exportResult.setValue(ExportResult{false, QString()});
    EXPECT_TRUE(labelTexts(shown).contains(iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {QStringLiteral("unknown")})));
    grab(shown, QStringLiteral("export_dialog_failure"));
}

TEST_F(ExportDialogsTest, ThePageUsesTheRegisteredControllerAndTheCloseIconEndsIt) {
    write(QStringLiteral("Document/a.txt"));
    DependencyRegistry::instance().put(logic);
    // The outer optional tells whether show() has returned, the inner one is its answer, so a page
    // still open differs from one closed without an answer.
    std::optional<std::optional<bool>> result;
    // The page is a local of the coroutine, so it lives until show() returns. The answer is
    // written through a reference to `result`, which the test keeps alive while it waits.
    startDetached([](QWidget* over, QList<FileEntity> files, std::optional<std::optional<bool>>& answer) -> QCoro::Task<> {
        const FileExportPage page(std::move(files));
        answer = co_await page.show(over);
    }(&parent, {local(QStringLiteral("Document/a.txt"))}, result));
    auto* shown = parent.findChild<PCExportDialog*>();
    ASSERT_NE(shown, nullptr);
    // Compares addresses: the page must use the registered controller itself and not create
    // another.
    EXPECT_EQ(&shown->logic(), logic.get());
    ASSERT_TRUE(classified());

    tap(shown, QStringLiteral("exportClose"));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::optional<bool>(false));
    // The page takes the controller out of the registry when it ends, and closing also sets its
    // cancelled flag; the test's own pointer keeps it alive for that last check.
    EXPECT_FALSE(DependencyRegistry::instance().isRegistered<FileExportLogic>());
    EXPECT_TRUE(logic->cancelled.value());
}

}  // namespace
}  // namespace iw::file_explorer::test
