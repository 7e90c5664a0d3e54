// The export dialog of a note window over fake export use cases: its rows by sign-in and
// choice, the flows' file names, the dropped double confirmation, cancelled save dialogs, the
// progress dialog's cancel, the path dialog's reveal, and flows that fail or throw.

#include "note_window_fixture.h"
#include "export_seams.h"
#include "last_toast_text.h"
#include "service_stores.h"

#include <plugin_note/activity/controllers/windows_export_controller.h>
#include <plugin_note/activity/dialogs/export_dialog.h>
#include <plugin_note/activity/dialogs/export_progress_dialog.h>
#include <plugin_note/activity/dialogs/note_bar_dialogs.h>

#include <core/iw_error.h>
#include <file_explorer/file_routes.h>
#include <test_support/qt_printers.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <qcoro/qcorosignal.h>

namespace iw::plugin_note {
namespace {

using namespace std::chrono_literals;
using test_export::RecordingReveal;
using test_export::ScriptedFileDialogs;
using test_window::NoteWindowFixture;

// Holds a fake export while it is shut.
class Gate {
public:
    // Returns at once while the gate is open. Otherwise it suspends until shut next changes, which
    // from true can only be to false.
    QCoro::Task<> passed() {
        if (!shut.value()) co_return;
        co_await qCoro(&shut, &ui::ObservableBool::valueChanged);
    }
    bool held() const { return shut.value(); }
    // Open by default, so an export is held only in a test that shuts the gate.
    ui::ObservableBool shut{false};
};

// The export use cases record their parameters and answer what the test sets; what throws
// fails the call.
class FakePdf : public note::ExportPDFUseCase {
public:
    // The base class gets null collaborators, which is enough because the overridden call uses
    // none of them.
    FakePdf() : ExportPDFUseCase(nullptr, nullptr) {}
    // The path is recorded before the outcome is chosen, so a failed call counts in asked too.
    // Success hands the same path back, and the path dialog then shows it.
    QCoro::Task<note::Result<QString>> call(note::ExportPDFParams params) override {
        asked.append(params.pdfPath);
        if (failure) co_return note::Result<QString>::failure(note::Failure(*failure));
        co_return note::Result<QString>::value(params.pdfPath);
    }
    // Stays in force for later calls until it is reset; empty means success.
    std::optional<QString> failure;
    QStringList asked;
};

class FakePng : public note::ExportNotePNGUseCase {
public:
    FakePng() : ExportNotePNGUseCase(nullptr) {}
    // Records the parameters before it waits, so a test can see the call while it is held. The
    // answer is read after the gate, so the value at release counts, not the one at the call.
    QCoro::Task<bool> call(note::ExportNotePNGParams params) override {
        asked.append(params);
        co_await gate.passed();
        co_return answer;
    }
    bool answer = true;
    Gate gate;
    QList<note::ExportNotePNGParams> asked;
};

// Built over the fixture's repository through the inherited constructor. It can end in three ways:
// a path, a failure result or an exception.
class FakeTxt : public note::ExportTxtUseCase {
public:
    using ExportTxtUseCase::ExportTxtUseCase;
    QCoro::Task<note::Result<QString>> call(note::ExportTxtParams params) override {
        asked.append(params);
        // Checked before failure, so an exception wins when both are set.
        if (throws) throw IwError(QStringLiteral("recognition gone"));
        if (failure) co_return note::Result<QString>::failure(note::Failure(*failure));
        co_return note::Result<QString>::value(params.txtPath);
    }
    bool throws = false;
    std::optional<QString> failure;
    QList<note::ExportTxtParams> asked;
};

// Drives the export dialog as a user does and watches what reaches the fakes. The scripted file
// dialogs supply the chosen paths, the fake use cases record what they are asked, the recording
// reveal notes what would be shown in the file manager, and the fake clock decides when delays and
// the confirmation gap have passed.
class ExportDialogTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        setFileDialogs(&files);
        file_opener::setFileManagerReveal(&reveal);
        txt = std::make_shared<FakeTxt>(repository);  // its cancel releases the repository's recognition
        // Starts from the full set over the repository, then swaps the three exports for fakes
        // before the controller receives the set.
        ExportUseCases useCases = ExportUseCases::over(repository, nullptr);
        useCases.pdf = pdf;
        useCases.png = png;
        useCases.txt = txt;
        DependencyRegistry::instance().put(std::make_shared<WindowsExportController>(NoteState::get(), useCases));
        // Three pages, to match the page list openDialog uses by default.
        open(file_explorer::getOpenFileRoute(writeNote(QStringLiteral("diary.note"), 3), {}, 0));
    }
    void TearDown() override {
        // The gate opens first and the events settle, so an export still held can run to its end
        // while its controller is registered. The global hooks are cleared afterwards because they
        // point at members of this fixture.
        png->gate.shut.setValue(false);
        settle();
        DependencyRegistry::instance().remove<WindowsExportController>();
        file_opener::setFileManagerReveal(nullptr);
        setFileDialogs(nullptr);
        NoteWindowFixture::TearDown();
    }
    // A dialog that is hidden but not yet deleted counts as gone, so waiting for null does not
    // depend on when Qt destroys it.
    template <class T>
    T* shown() const {
        T* found = page->window()->findChild<T*>();
        return found && found->isVisible() ? found : nullptr;
    }
    // The dialog's flow is started without being awaited, which leaves the test free to act on the
    // dialog. Returns once it is visible.
    WindowsExportDialog* openDialog(QList<int> pages = {1, 2, 3}) {
        startDetached(noteBarDialogs().showExportDialog(page, pages));
        WindowsExportDialog* dialog = nullptr;
        waitUntil([&] { return (dialog = shown<WindowsExportDialog>()) != nullptr; });
        return dialog;
    }
    // Confirms and, once the fake clock passed the double-confirmation gap, lets the next one count.
    void confirm(WindowsExportDialog* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("exportConfirm"))->click();
        settle();
    }
    // The one controller registered in SetUp serves each dialog of a test, so a confirmation in a
    // new dialog would otherwise still fall within the gap of the last one.
    void nextConfirmation() { clock.advance(std::chrono::milliseconds(WindowsExportController::kConfirmGapMs + 1)); }
    // The rows are plain widgets without a click method. sendEvent delivers each event before it
    // returns, so the effect can be checked on the next line. The release carries no held buttons,
    // as after a real click.
    static void tap(QWidget* widget) {
        const QPointF at = QRectF(widget->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(widget, &release);
    }
    // A row counts as chosen when it has a child named currentDot, so {true, false} means that the
    // first of two rows is chosen.
    static QList<bool> dots(const QList<QWidget*>& rows) {
        QList<bool> marked;
        for (QWidget* row : rows) marked.append(row->findChild<QWidget*>(QStringLiteral("currentDot")) != nullptr);
        return marked;
    }
    // Reads the first label found in each row; every row passed in must have one.
    static QStringList texts(const QList<QWidget*>& rows) {
        QStringList labels;
        for (QWidget* row : rows) labels.append(row->findChild<QLabel*>()->text());
        return labels;
    }
    // Writes under the working directory, and a picture that cannot be saved fails the test.
    static void grab(QWidget* dialog, const QString& name) {
        QDir().mkpath(QStringLiteral("screenshots"));
        EXPECT_TRUE(dialog->grab().save(QStringLiteral("screenshots/%1.png").arg(name)));
    }
    QString target(const QString& name) const { return path(name.toStdString()); }

    note::test_stores::ServiceStores stores;
    ScriptedFileDialogs files;
    RecordingReveal reveal;
    std::shared_ptr<FakePdf> pdf = std::make_shared<FakePdf>();
    std::shared_ptr<FakePng> png = std::make_shared<FakePng>();
    // Left empty until SetUp, because this fake needs the repository while the other two can be
    // made with the fixture.
    std::shared_ptr<FakeTxt> txt;
    // Routes received by the openAdapter callback, which only the text test registers.
    QStringList adapters;
};

TEST_F(ExportDialogTest, RowsFollowTheSignInAndTheChoices) {
    WindowsExportDialog* dialog = openDialog();
    EXPECT_LE(dialog->width(), WindowsExportDialog::kMaxWidth);
    EXPECT_EQ(texts(dialog->formatRows()), (QStringList{"PNG", "PDF"})) << "no TXT while signed out";
    EXPECT_EQ(dots(dialog->formatRows()), (QList<bool>{true, false}));
    EXPECT_EQ(texts(dialog->sizeRows()),
              (QStringList{iw::tr(QStringLiteral("txt__100")), iw::tr(QStringLiteral("txt__200")), iw::tr(QStringLiteral("txt__400"))}));
    EXPECT_EQ(dots(dialog->sizeRows()), (QList<bool>{true, false, false}));
    grab(dialog, QStringLiteral("export_dialog"));

    // The third size is chosen before the switch to PDF, so the return to PNG can show that the
    // choice outlived the rows.
    tap(dialog->sizeRows()[2]);
    tap(dialog->formatRows()[1]);
    EXPECT_EQ(dialog->format(), formatPdf);
    EXPECT_TRUE(dialog->sizeRows().isEmpty()) << "PDF has no sizes";
    EXPECT_EQ(dots(dialog->formatRows()), (QList<bool>{false, true}));
    tap(dialog->formatRows()[0]);
    EXPECT_EQ(dots(dialog->sizeRows()), (QList<bool>{false, false, true})) << "the earlier size again";

    tap(dialog->findChild<QWidget*>(QStringLiteral("exportClose")));
    // The first dialog must be gone before the next opens, or openDialog could return the old one.
    waitUntil([&] { return shown<WindowsExportDialog>() == nullptr; });

    // A token is what makes the user signed in here; it is set before the dialog opens.
    stores.auth->setToken(QStringLiteral("token"));
    dialog = openDialog();
    EXPECT_EQ(texts(dialog->formatRows()), (QStringList{"PNG", "PDF", "TXT"}));
    EXPECT_EQ(dialog->format(), formatPng) << "a new dialog starts at PNG";
    // The first dialog was left at the third size, so type 1 shows that the choice is not carried
    // over to a new dialog.
    EXPECT_EQ(dialog->pngType(), 1);
    grab(dialog, QStringLiteral("export_dialog_signed_in"));
    dialog->findChild<QPushButton*>(QStringLiteral("exportCancel"))->click();
    waitUntil([&] { return shown<WindowsExportDialog>() == nullptr; });
    // Neither dialog was confirmed, so no save or folder dialog may have been asked for.
    EXPECT_TRUE(files.saves.isEmpty() && files.folders.isEmpty());
}

TEST_F(ExportDialogTest, PdfNamesTheDoubleConfirmationAndThePathDialog) {
    WindowsExportDialog* dialog = openDialog();
    dialog->tapFormat(formatPdf);
    // Two answers for three confirmations: the first is a cancelled save dialog, the second a
    // path. The dropped confirmation must not use one up.
    files.answers = {std::nullopt, target(QStringLiteral("report.PDF"))};
    confirm(dialog);
    ASSERT_EQ(files.saves.size(), 1);
    // The save dialog is asked with its title, the extension and the note's name as the suggested
    // file name.
    EXPECT_EQ(files.saves[0], (QStringList{iw::tr(QStringLiteral("txt_save")), QStringLiteral("pdf"), note->noteState()->noteName()}));
    ASSERT_NE(shown<WindowsExportDialog>(), nullptr) << "a cancelled save dialog keeps the export dialog";
    clock.advance(300ms);
    confirm(dialog);
    EXPECT_EQ(files.saves.size(), 1) << "300 ms after the last confirmation: dropped";
    // This makes 501 ms since the first confirmation but only 201 ms since the dropped one. The
    // next is accepted, so a dropped confirmation does not restart the gap.
    clock.advance(201ms);
    confirm(dialog);
    ASSERT_EQ(files.saves.size(), 2);

    waitUntil([&] { return shown<ExportProgressDialog>() != nullptr && shown<WindowsExportDialog>() == nullptr; });
    ExportProgressDialog* progress = shown<ExportProgressDialog>();
    // Page 1 and an empty bar are shown before the export has reported anything.
    EXPECT_EQ(progress->progressText()->text(), note::exportingPage(1));
    EXPECT_EQ(progress->bar()->value(), 0);
    grab(progress, QStringLiteral("export_progress_dialog"));
    EXPECT_TRUE(pdf->asked.isEmpty()) << "the PDF export starts a second later";
    // The start delay runs on the fake clock, so the export begins only when the test advances it.
    clock.advance(std::chrono::milliseconds(WindowsExportController::kPdfStartDelayMs));
    waitUntil([&] { return shown<TwoButtonTipsDialog>() != nullptr; });
    // "report.PDF" does not end in ".pdf" when case counts, so the ending is added and the file
    // becomes "report.PDF.pdf".
    EXPECT_EQ(pdf->asked, QStringList{target(QStringLiteral("report.PDF.pdf"))}) << "the ending is compared exactly";
    EXPECT_EQ(shown<ExportProgressDialog>(), nullptr);
    TwoButtonTipsDialog* where = shown<TwoButtonTipsDialog>();
    EXPECT_EQ(where->findChild<QLabel*>(QStringLiteral("tipsContent"))->text(),
              iw::tr(QStringLiteral("document_export_exporting_to")) + target(QStringLiteral("report.PDF.pdf")));
    // The button named tipsCancel carries the text for opening the file's path, so clicking it
    // leads to the reveal and is no mere dismissal.
    EXPECT_EQ(where->findChild<QPushButton*>(QStringLiteral("tipsCancel"))->text(), iw::tr(QStringLiteral("file_explorer_open_file_path")));
    grab(where, QStringLiteral("export_path_dialog"));
    where->findChild<QPushButton*>(QStringLiteral("tipsCancel"))->click();
    waitUntil([&] { return !reveal.items.isEmpty(); });
    EXPECT_EQ(reveal.items, QStringList{target(QStringLiteral("report.PDF.pdf"))}) << "the PDF's file is shown";
    EXPECT_TRUE(reveal.folders.isEmpty());

    // A failing export: nothing after the progress dialog.
    nextConfirmation();
    pdf->failure = QStringLiteral("createPDF failed");
    files.answers = {target(QStringLiteral("report"))};
    dialog = openDialog();
    dialog->tapFormat(formatPdf);
    confirm(dialog);
    clock.advance(std::chrono::milliseconds(WindowsExportController::kPdfStartDelayMs));
    // The fake records failed calls too, so the size reaches 2 although this export gives no file.
    waitUntil([&] { return pdf->asked.size() == 2 && shown<ExportProgressDialog>() == nullptr; });
    // Gives a path dialog the chance to appear, so that its absence below means something.
    settle();
    EXPECT_EQ(pdf->asked[1], target(QStringLiteral("report.pdf")));
    EXPECT_EQ(shown<TwoButtonTipsDialog>(), nullptr);
}

TEST_F(ExportDialogTest, PngRevealsTheFolderAndCancelClosesTheProgressAtOnce) {
    // Pages 2 and 3 only, to show that the dialog's page list reaches the use case unchanged.
    WindowsExportDialog* dialog = openDialog({2, 3});
    // The second size row must arrive at the use case as scale 2.
    tap(dialog->sizeRows()[1]);
    files.answers = {target(QStringLiteral("out"))};
    confirm(dialog);
    // PNG writes into a folder, so a folder is asked for in place of a file name.
    EXPECT_EQ(files.folders, QStringList{iw::tr(QStringLiteral("txt_choose_folder"))});
    waitUntil([&] { return shown<TwoButtonTipsDialog>() != nullptr; });
    ASSERT_EQ(png->asked.size(), 1);
    EXPECT_EQ(png->asked[0].scale, 2);
    EXPECT_EQ(png->asked[0].pageList, (QList<int>{2, 3}));
    EXPECT_EQ(png->asked[0].pngDir, target(QStringLiteral("out")));
    shown<TwoButtonTipsDialog>()->findChild<QPushButton*>(QStringLiteral("tipsCancel"))->click();
    waitUntil([&] { return !reveal.folders.isEmpty(); });
    EXPECT_EQ(reveal.folders, QStringList{target(QStringLiteral("out"))}) << "the PNG's folder is opened";
    EXPECT_TRUE(reveal.items.isEmpty());

    // Cancel while the pages are written: the progress dialog goes before the export ends.
    nextConfirmation();
    // Shut before the confirmation, so the fake stops right after recording the call and the
    // export is still running when cancel is clicked.
    png->gate.shut.setValue(true);
    // The result a cancelled export ends with. The fake knows nothing of the cancel, so the test
    // sets it by hand, and it is read once the gate opens.
    png->answer = false;
    files.answers = {target(QStringLiteral("out"))};
    confirm(openDialog());
    waitUntil([&] { return shown<ExportProgressDialog>() != nullptr; });
    shown<ExportProgressDialog>()->cancelButton()->click();
    waitUntil([&] { return shown<ExportProgressDialog>() == nullptr; });
    EXPECT_TRUE(png->gate.held()) << "closed while the export still runs";
    // Released after the dialog is seen to close. The flow must then run to its end, or the
    // missing path dialog would prove nothing.
    png->gate.shut.setValue(false);
    settle();
    EXPECT_EQ(shown<TwoButtonTipsDialog>(), nullptr) << "no path dialog after a cancel";
}

TEST_F(ExportDialogTest, TextFlowsFailuresAndAThrowingExport) {
    // TXT is offered only when signed in, so the token comes before the dialog.
    stores.auth->setToken(QStringLiteral("token"));
    // The factory is shared by the whole process and this callback captures the fixture, so the
    // last line of the test puts an empty one in its place.
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"),
                                                        [this](const QVariant& route) { adapters << route.toString(); });
    note::Global::setMyscriptPackageDir(target(QStringLiteral("package")));
    WindowsExportDialog* dialog = openDialog();
    dialog->tapFormat(formatTxt);
    files.answers = {target(QStringLiteral("report"))};
    confirm(dialog);
    waitUntil([&] { return shown<TwoButtonTipsDialog>() != nullptr; });
    ASSERT_EQ(txt->asked.size(), 1);
    EXPECT_EQ(files.saves[0][1], QStringLiteral("txt"));
    EXPECT_EQ(txt->asked[0].txtPath, target(QStringLiteral("report.txt")));
    EXPECT_EQ(txt->asked[0].lang, QStringLiteral("en_US"));
    EXPECT_EQ(txt->asked[0].notePath, note->noteState()->notePath);
    // The package path is the configured folder name, an underscore and a further part, which the
    // test leaves unchecked.
    EXPECT_TRUE(txt->asked[0].packagePath.startsWith(target(QStringLiteral("package_"))));
    shown<TwoButtonTipsDialog>()->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
    waitUntil([&] { return shown<TwoButtonTipsDialog>() == nullptr; });
    EXPECT_TRUE(reveal.items.isEmpty()) << "confirm only closes the path dialog";

    // A missing language pack: the reinstall dialog, whose confirm leads to the language page.
    nextConfirmation();
    // This failure text leads to a dialog of its own, while the failing PDF export above ends
    // without one.
    txt->failure = QStringLiteral("myscript_lang_pack_missing");
    files.answers = {target(QStringLiteral("report"))};
    dialog = openDialog();
    dialog->tapFormat(formatTxt);
    confirm(dialog);
    // The calls add up over the whole test: this is the second, and the throwing one below is the
    // third.
    waitUntil([&] { return txt->asked.size() == 2 && shown<ExportProgressDialog>() == nullptr; });
    settle();
    clock.advance(300ms);  // the reinstall dialog waits while another dialog is up
    waitUntil([&] { return shown<TwoButtonTipsDialog>() != nullptr; });
    // The path dialog has the same class, so the title tells the two apart.
    EXPECT_EQ(shown<TwoButtonTipsDialog>()->findChild<QLabel*>(QStringLiteral("tipsTitle"))->text(),
              iw::tr(QStringLiteral("assistant_alert_title_hint")));
    shown<TwoButtonTipsDialog>()->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
    waitUntil([&] { return !adapters.isEmpty(); });
    EXPECT_EQ(adapters, QStringList{QStringLiteral("/languageTest")});

    // A use case that throws: the progress dialog closes and a toast tells the failure.
    nextConfirmation();
    txt->failure.reset();
    // The exception leaves the use case itself and is not a failure result, so this covers the
    // flow's own handling of a throw.
    txt->throws = true;
    files.answers = {target(QStringLiteral("report"))};
    dialog = openDialog();
    dialog->tapFormat(formatTxt);
    confirm(dialog);
    waitUntil([&] { return txt->asked.size() == 3 && shown<ExportProgressDialog>() == nullptr; });
    // Waited for separately, since the toast need not be there at the moment the progress dialog
    // closes.
    waitUntil([&] { return !lastToastText().isEmpty(); });
    // Spaces are removed on both sides, so the comparison does not depend on how the toast spaces
    // its text.
    EXPECT_EQ(lastToastText().remove(QLatin1Char(' ')),
              iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QStringLiteral("txt_export"))}).remove(QLatin1Char(' ')));
    EXPECT_EQ(shown<TwoButtonTipsDialog>(), nullptr);
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](const QVariant&) {});
}

}  // namespace
}  // namespace iw::plugin_note

