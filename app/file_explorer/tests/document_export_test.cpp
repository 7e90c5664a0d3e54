// The export of PDFs with marks through a recording document exporter: the password of an
// encrypted PDF, the target beside an existing file, the choices handed over, and the failures
// of a cancelled password and of an exporter that wrote nothing.

#include "browser_fixture.h"
#include "scripted_folder_picker.h"

#include "file_explorer/pages/export/file_export_logic.h"

#include "document/doc/data/pdf_provider.h"
#include "document/doc/utils/export_utils.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/run_program.h"
#include "test_support/run_task.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace iw::file_explorer::test {
namespace {

using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;

// Each test runs batchExport on one encrypted PDF that has a .mark file beside it. startAndAsk
// starts the batch and returns its password dialog, submit or the cancel button answers it, and
// outcome waits for exportResult. The exporter and the folder picker are reached through global
// hooks, set in SetUp and cleared in TearDown. This password encrypts the PDF in SetUp and is
// typed back by the tests, so both sides must use the same constant.
const QString kPassword = QStringLiteral("export-key");

struct ExportCall {
    QString source;
    QString target;
    ExportHandwritingColor color;
    QList<int> pages;
    std::optional<QString> password;
    ExportHandwritingPages pagesMode;
};

class RecordingExporter : public document::ExportUtils {
public:
    QCoro::Task<bool> exportByPath(QString source, QString target, ExportHandwritingColor color, QPointer<ui::ObservableBool>,
                                   QList<int> pages, std::optional<QString> password, ExportHandwritingPages pagesMode,
                                   document::ExportProgress) override {
        // Nothing is written to the target, so a test that expects success here rests on the
        // answer alone, not on a file in "out".
        calls.push_back({source, target, color, pages, password, pagesMode});
        co_return answer;
    }
    std::vector<ExportCall> calls;
    bool answer = true;
};

class DocumentExportTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        // The hooks take the addresses of fixture members, so TearDown has to clear them before
        // the members go.
        plugin_note::setFileDialogs(&picker);
        document::ExportUtils::replace(&exporter);
        picker.answer = disk(QStringLiteral("out"));
        // Occupies the export's natural name, which makes the expected target "out/Book(1).pdf".
        write(QStringLiteral("out/Book.pdf"), "taken");
        const std::string plain = disk(QStringLiteral("plain.pdf")).toStdString();
        // The plain file has to exist first, because the encrypted copy under Document is made
        // from it.
        iw::test::PdfBuilder().page(595, 842).textLine(72, 700, 14, "Marked").write(plain);
        iw::test::writeEncryptedPdf(plain, disk(QStringLiteral("Document/Book.pdf")).toStdString(), kPassword.toStdString());
        iw::test::writeMarkNote(disk(QStringLiteral("Document/Book.pdf.mark")).toStdString());
        // No export dialog classifies the selection here, so the kind and the choices are set by
        // hand before the batch starts.
        logic.exportKind = kindMarkedPdfs;
        logic.format.setValue(formatPng);
        logic.handwritingColor.setValue(ExportHandwritingColor::red);
        logic.handwritingPages.setValue(ExportHandwritingPages::mark);
        parent.resize(800, 600);
        // A child widget counts as visible only while its parent is shown, and startAndAsk looks
        // for visible dialogs.
        parent.show();
    }
    void TearDown() override {
        document::ExportUtils::replace(nullptr);
        plugin_note::setFileDialogs(nullptr);
        setNativeLibraryFolder({});
        BrowserTest::TearDown();
    }
    // Starts the batch and waits for the password dialog.
    ui::MessageDialog* startAndAsk() {
        // Detached, because the batch cannot end until the test has answered the password dialog.
        startDetached(logic.batchExport({FileEntity(EntityKind::localFile, disk(QStringLiteral("Document/Book.pdf")))}, &parent));
        ui::MessageDialog* asking = nullptr;
        // A timeout is not reported here: the result stays null, and callers must check it before
        // use.
        waitFor([&] {
            // The visibility check matters on a second start, when the dialog of the first run may
            // still be a child of the parent.
            for (auto* dialog : parent.findChildren<ui::MessageDialog*>())
                if (dialog->isVisible()) asking = dialog;
            return asking != nullptr;
        });
        return asking;
    }
    void submit(ui::MessageDialog* asking, const QString& text) {
        QLineEdit* field = asking->findChild<QLineEdit*>();
        // Without this a second attempt would be typed after the first, giving "wrongexport-key".
        field->clear();
        QTest::keyClicks(field, text);
        qobject_cast<QPushButton*>(asking->confirmButton())->click();
    }
    std::optional<ExportResult> outcome() {
        // Returns at once if a result is already there, so a test that runs two batches must reset
        // exportResult in between.
        waitFor([&] { return logic.exportResult.value().has_value(); });
        return logic.exportResult.value();
    }

    ScriptedFolderPicker picker;
    RecordingExporter exporter;
    FileExportLogic logic{nullptr, nullptr};
    QWidget parent;
};

TEST_F(DocumentExportTest, AsksThePasswordAndHandsTheChoicesToTheExporter) {
    ui::MessageDialog* asking = startAndAsk();
    ASSERT_NE(asking, nullptr);
    // A wrong password keeps the same dialog open, which is why the pointer is used again for the
    // right one.
    submit(asking, QStringLiteral("wrong"));
    EXPECT_TRUE(waitFor([] { return toastTexts().contains(iw::tr(QStringLiteral("document_password_error"))); }));
    EXPECT_TRUE(asking->isVisible());
    EXPECT_TRUE(exporter.calls.empty());

    submit(asking, kPassword);
    const std::optional<ExportResult> result = outcome();
    const QString target = disk(QStringLiteral("out/Book(1).pdf"));
    EXPECT_EQ(result, (ExportResult{true, target}));
    // Fatal, since front() on an empty vector is undefined.
    ASSERT_EQ(exporter.calls.size(), 1u);
    const ExportCall& call = exporter.calls.front();
    EXPECT_EQ(call.source, disk(QStringLiteral("Document/Book.pdf")));
    EXPECT_EQ(call.target, target);
    EXPECT_EQ(call.color, ExportHandwritingColor::red);
    // No page list is handed over; the choice of marked pages travels in pagesMode.
    EXPECT_TRUE(call.pages.isEmpty());
    EXPECT_EQ(call.password, kPassword);
    EXPECT_EQ(call.pagesMode, ExportHandwritingPages::mark);
}

TEST_F(DocumentExportTest, ACancelledPasswordOrAnExporterThatWroteNothingFails) {
    ui::MessageDialog* asking = startAndAsk();
    ASSERT_NE(asking, nullptr);
    qobject_cast<QPushButton*>(asking->cancelButton())->click();
    EXPECT_EQ(outcome(), (ExportResult{false, iw::tr(QStringLiteral("file_explorer_sync_please_retry"))}));
    EXPECT_TRUE(exporter.calls.empty());

    // Drops the result of the cancelled run, which outcome() would otherwise return for the second
    // one.
    logic.exportResult.setValue(std::nullopt);
    exporter.answer = false;
    asking = startAndAsk();
    ASSERT_NE(asking, nullptr);
    submit(asking, kPassword);
    EXPECT_EQ(outcome(), (ExportResult{false, QStringLiteral("unknown")}));
    // The single call belongs to the second run; the cancelled one never reached the exporter.
    EXPECT_EQ(exporter.calls.size(), 1u);
}

// The document exporter itself: the stamped file under the free name, while a reader open in the
// same process keeps its document.
TEST_F(DocumentExportTest, TheDocumentExporterWritesTheStampedFileBesideAnOpenReader) {
    // Takes out the recording exporter that SetUp installed, so this batch writes a real file.
    document::ExportUtils::replace(nullptr);
    const QString reading = disk(QStringLiteral("Reading.pdf"));
    iw::test::PdfBuilder().page(300, 200).textLine(40, 100, 24, "Reading").write(reading.toStdString());
    document::PDFProvider& reader = document::PDFProvider::instance();
    ASSERT_TRUE(reader.loadDocument(reading));
    const QImage shown = iw::test::runTask(reader.getPagePixmap(0, 1.0));
    // Two null images compare equal, so without this check the comparison at the end could pass
    // with nothing rendered.
    ASSERT_FALSE(shown.isNull());
    ui::MessageDialog* asking = startAndAsk();
    ASSERT_NE(asking, nullptr);
    submit(asking, kPassword);
    const QString target = disk(QStringLiteral("out/Book(1).pdf"));
    EXPECT_EQ(outcome(), (ExportResult{true, target}));
    // qpdf gets no password, so exit code 0 also shows that the exported file opens without one.
    const iw::test::ProgramResult json = iw::test::runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), target});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.output.contains(QStringLiteral("/Inkwarden"))) << "the stamp";
    EXPECT_TRUE(json.output.contains(QStringLiteral("-18"))) << "the page grown to the tablet's shape";

    // The exported book has one page too, so the count alone would not show a swapped document;
    // the comparison of the rendered page does.
    EXPECT_EQ(iw::test::runTask(reader.getPageCount()), 1);
    EXPECT_EQ(iw::test::runTask(reader.getPagePixmap(0, 1.0)), shown) << "the reader's page still renders";
    // The provider is a singleton, so its open document would otherwise outlast this test.
    reader.clearMuPDF();
}

}  // namespace
}  // namespace iw::file_explorer::test
