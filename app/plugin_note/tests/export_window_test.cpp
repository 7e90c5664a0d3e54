// Exports as a user makes them in a note window over the real note library and PDF engine:
// the note bar's export of a whole note to PDF, the page list's export of chosen pages, a
// merge the engine refuses (told in a toast), and a PNG export cancelled from its progress
// dialog.

#include "channel_gap.h"
#include "export_seams.h"
#include "last_toast_text.h"
#include "note_window_fixture.h"
#include "page_list_fixture.h"
#include "qpdf_tool.h"

#include <plugin_note/activity/controllers/windows_export_controller.h>
#include <plugin_note/activity/dialogs/export_dialog.h>
#include <plugin_note/activity/dialogs/export_progress_dialog.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>

#include <file_explorer/file_routes.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>
#include <lib_base/ui/popup_menu/popup_menu_route.h>
#include <test_support/qt_printers.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QThread>

namespace iw::plugin_note {
namespace {

using test_export::RecordingReveal;
using test_export::ScriptedFileDialogs;
using test_pdf::pagesOf;
using test_pdf::qpdf;
using test_window::NoteWindowFixture;

// Opens the document and merges nothing.
class RefusedMerges : public note::PdfRepository {
public:
    bool createPDFDocument() override { return true; }
    bool mergPDF(const QString&) override { return false; }
    bool createPdfLink(int, const QRectF&, int, const QString&) override { return true; }
    bool save(const QString&) override { return true; }
    void clearCache() override {}
};

void tap(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(widget, &release);
}

class ExportWindowTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        setFileDialogs(&files);
        file_opener::setFileManagerReveal(&reveal);
    }
    void TearDown() override {
        settle();
        auto& registry = DependencyRegistry::instance();
        registry.remove<WindowsNotePageController>();
        registry.remove<WindowsExportController>();
        registry.remove<NotePageState>({}, RemoveMode::force);
        file_opener::setFileManagerReveal(nullptr);
        setFileDialogs(nullptr);
        NoteWindowFixture::TearDown();
    }
    // The window's export controller over the real use cases and the PDF repository given.
    void useController(std::shared_ptr<note::PdfRepository> pdf) {
        DependencyRegistry::instance().put(
            std::make_shared<WindowsExportController>(NoteState::get(), ExportUseCases::over(repository, std::move(pdf))));
    }
    static std::shared_ptr<note::PdfRepository> engine() {
        return std::make_shared<note::PdfRepositoryImp>(std::make_shared<note::PdfDataSource>(pdf_engine::newPdfInst()));
    }
    template <class T>
    T* shown() const {
        T* found = page->window()->findChild<T*>();
        return found && found->isVisible() ? found : nullptr;
    }
    WindowsExportDialog* awaitDialog() {
        WindowsExportDialog* dialog = nullptr;
        waitUntil([&] { return (dialog = shown<WindowsExportDialog>()) != nullptr; });
        return dialog;
    }
    // Chooses the format and confirms.
    void submit(WindowsExportDialog* dialog, int format) {
        dialog->tapFormat(format);
        clock.advance(std::chrono::milliseconds(WindowsExportController::kConfirmGapMs + 1));
        dialog->findChild<QPushButton*>(QStringLiteral("exportConfirm"))->click();
    }
    // Submits and waits for the progress dialog; the PDF flow starts a second later.
    void confirm(WindowsExportDialog* dialog, int format) {
        submit(dialog, format);
        waitUntil([&] { return shown<ExportProgressDialog>() != nullptr; });
        if (format == formatPdf) clock.advance(std::chrono::milliseconds(WindowsExportController::kPdfStartDelayMs));
    }
    // The path dialog's answer after the export: where it says it wrote.
    QString writtenPath() {
        waitUntil([&] { return shown<TwoButtonTipsDialog>() != nullptr; }, std::chrono::seconds(240));
        TwoButtonTipsDialog* where = shown<TwoButtonTipsDialog>();
        const QString text = where->findChild<QLabel*>(QStringLiteral("tipsContent"))->text();
        where->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
        waitUntil([&] { return shown<TwoButtonTipsDialog>() == nullptr; });
        return text.mid(iw::tr(QStringLiteral("document_export_exporting_to")).size());
    }
    template <class Done>
    void waitUntil(Done done, std::chrono::seconds bound = std::chrono::seconds(30)) {
        const QDeadlineTimer deadline(bound);
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(done());
    }

    ScriptedFileDialogs files;
    RecordingReveal reveal;
};

TEST_F(ExportWindowTest, TheNoteBarsPdfOfAWholeNoteAndThePageListsOfTwoPages) {
    useController(engine());
    const QString diary = writeNote(QStringLiteral("diary.note"), 51);
    open(file_explorer::getOpenFileRoute(diary, {}, 0));
    page->menuButton()->click();
    auto* menu = page->findChild<ui::PopupMenuRoute*>();
    ASSERT_NE(menu, nullptr);
    tap(menu->entries()[2]);
    WindowsExportDialog* dialog = awaitDialog();
    EXPECT_EQ(dialog->pageList().size(), 51);
    files.answers = {path("whole")};
    confirm(dialog, formatPdf);
    const QString whole = writtenPath();
    EXPECT_EQ(whole, path("whole.pdf"));
    EXPECT_EQ(qpdf({QStringLiteral("--check"), whole}), 0);
    EXPECT_EQ(pagesOf(whole), 51);
    // Page 1 as mutool draws it is the library's own picture of the page, strokes and lines.
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
                                            QStringLiteral("-o"), path("drawn.png"), whole, QStringLiteral("1")});
    mutool.waitForFinished(60000);
    ASSERT_TRUE(test::runTask(repository->generateThumbnails(diary, 1, path("rendered.png"), 1404, 1872)));
    const QImage drawn(path("drawn.png"));
    const QImage rendered(path("rendered.png"));
    ASSERT_EQ(drawn.size(), QSize(1404, 1872));
    ASSERT_EQ(rendered.size(), drawn.size());
    QImage blank(drawn.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_GT(test_pictures::largestChannelGap(rendered, blank), 100);  // the page has ink to compare
    EXPECT_LE(test_pictures::largestChannelGap(drawn, rendered), 8);

    auto pages = DependencyRegistry::instance().put(
        std::make_shared<WindowsNotePageController>(repository, std::make_shared<test_pages::RecordedWindows>()));
    waitUntil([&] { return pages->pageList()->size() >= 7; });
    pages->pageList()->at(2)->isSelected.setValue(true);
    pages->pageList()->at(6)->isSelected.setValue(true);
    pages->exportPages(page);
    dialog = awaitDialog();
    EXPECT_EQ(dialog->pageList(), (QList<int>{3, 7}));
    files.answers = {path("two.pdf")};
    confirm(dialog, formatPdf);
    const QString two = writtenPath();
    EXPECT_EQ(qpdf({QStringLiteral("--check"), two}), 0);
    EXPECT_EQ(pagesOf(two), 2);
}

TEST_F(ExportWindowTest, ARefusedMergeEndsWithoutAPathDialogOrAFile) {
    useController(std::make_shared<RefusedMerges>());
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("diary.note"), 2), {}, 0));
    startDetached(noteBarDialogs().showExportDialog(page, {1, 2}));
    files.answers = {path("refused.pdf")};
    confirm(awaitDialog(), formatPdf);
    waitUntil([&] { return shown<ExportProgressDialog>() == nullptr; }, std::chrono::seconds(60));
    settle();
    EXPECT_EQ(shown<TwoButtonTipsDialog>(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(path("refused.pdf")));
    // The user is told, with the export's own reason.
    waitUntil([&] { return !lastToastText().isEmpty(); });
    EXPECT_TRUE(lastToastText().remove(QLatin1Char(' ')).contains(QStringLiteral("mergPDFfailed"))) << lastToastText().toStdString();
}

TEST_F(ExportWindowTest, APngExportCancelledFromItsProgressDialog) {
    useController(engine());
    open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("diary.note"), 5), {}, 0));
    startDetached(noteBarDialogs().showExportDialog(page, {1, 2, 3, 4, 5}));
    const QString folder = path("pictures");
    QDir().mkpath(folder);
    // Cancel as the first page is being rendered. On the library's thread the hook sends the click
    // to the window's thread and the render waits until it is done. The progress dialog can open
    // and close again within one turn of the event loop, so the test does not wait for it to show:
    // the hook's click is the proof it was up.
    bool cancelled = false;
    libraryCallHook = [this, &cancelled](const QString& operation) {
        if (operation != QLatin1String("generateNoteThumnailForPC")) return;
        const auto cancel = [this, &cancelled] {
            if (ExportProgressDialog* progress = shown<ExportProgressDialog>()) {
                progress->cancelButton()->click();
                cancelled = true;
            }
        };
        if (QThread::currentThread() == page->thread()) cancel();
        else QMetaObject::invokeMethod(page, cancel, Qt::BlockingQueuedConnection);
    };
    files.answers = {folder};
    submit(awaitDialog(), formatPng);
    waitUntil([&] { return cancelled; });
    waitUntil([&] { return shown<ExportProgressDialog>() == nullptr; });
    waitUntil([&] { return QDir(folder).entryList(QDir::Files).size() == 1; });
    settle();
    libraryCallHook = {};
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("diary_Page_1.png")}) << "stopped before page 2";
    EXPECT_EQ(shown<TwoButtonTipsDialog>(), nullptr);
    EXPECT_TRUE(reveal.folders.isEmpty());
}

}  // namespace
}  // namespace iw::plugin_note
