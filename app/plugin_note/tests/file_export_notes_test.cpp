// The file tab's export of notes over the note exports' real use cases, the built note library
// and PDF engine, with the folder picker answered from a script: PDFs, PNG pages and copies of
// two notes (3 and 2 pages), each again under free names, the paths in selection order.

#include "export_seams.h"
#include "note_window_fixture.h"

#include <plugin_note/data/repositories/pdf_repository_imp.h>

#include <file_explorer/pages/export/file_export_logic.h>
#include <lib_base/guarded_context.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>

namespace iw::plugin_note {
namespace {

using file_explorer::ExportResult;
using file_explorer::FileEntity;
using file_explorer::FileExportLogic;
using test_export::ScriptedFileDialogs;
using test_window::NoteWindowFixture;

int pagesOf(const QString& pdf) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    qpdf.waitForFinished(60000);
    return qpdf.exitCode() == 0 ? QString::fromLatin1(qpdf.readAllStandardOutput()).trimmed().toInt() : -1;
}

class FileExportNotesTest : public NoteWindowFixture {
protected:
    void SetUp() override {
        NoteWindowFixture::SetUp();
        setFileDialogs(&files);
        a = writeNote(QStringLiteral("a.note"), 3);
        b = writeNote(QStringLiteral("b.note"), 2);
        out = path("out");
        QDir().mkpath(out);
        logic = std::make_shared<FileExportLogic>(
            repository, std::make_shared<note::PdfRepositoryImp>(std::make_shared<note::PdfDataSource>(pdf_engine::newPdfInst())));
        logic->exportKind = file_explorer::kindNotes;
    }
    void TearDown() override {
        logic->onClose();
        logic.reset();
        setFileDialogs(nullptr);
        NoteWindowFixture::TearDown();
    }
    // Exports both notes in the format into out/ and answers the result.
    ExportResult exportBoth(int format) {
        logic->format.setValue(format);
        logic->exportResult.setValue(std::nullopt);
        files.answers = {out};
        auto done = std::make_shared<bool>(false);
        startDetached([](std::shared_ptr<FileExportLogic> exporter, QList<FileEntity> notes, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            QCoro::Task<> exporting = exporter->batchExport(notes);
            co_await std::move(exporting);
            *finished = true;
        }(logic, {FileEntity(file_explorer::EntityKind::localFile, a), FileEntity(file_explorer::EntityKind::localFile, b)}, done));
        const QDeadlineTimer deadline(std::chrono::seconds(240));
        while (!*done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_TRUE(*done);
        return logic->exportResult.value().value_or(ExportResult{false, QStringLiteral("<none>")});
    }
    QString at(const QString& name) const { return QDir(out).filePath(name); }

    ScriptedFileDialogs files;
    QString a;
    QString b;
    QString out;
    std::shared_ptr<FileExportLogic> logic;
};

TEST_F(FileExportNotesTest, PdfsPngPagesAndCopiesUnderFreeNamesInSelectionOrder) {
    EXPECT_EQ(exportBoth(file_explorer::formatPdf), (ExportResult{true, at("a.pdf") + u'\n' + at("b.pdf")}));
    EXPECT_EQ(pagesOf(at("a.pdf")), 3);
    EXPECT_EQ(pagesOf(at("b.pdf")), 2);
    EXPECT_EQ(exportBoth(file_explorer::formatPdf), (ExportResult{true, at("a(1).pdf") + u'\n' + at("b(1).pdf")}));
    EXPECT_EQ(pagesOf(at("a(1).pdf")), 3);

    logic->pngScale.setValue(2);  // 200 %: twice the page's 1404 x 1872
    EXPECT_EQ(exportBoth(file_explorer::formatPng), (ExportResult{true, at("a") + u'\n' + at("b")}));
    EXPECT_EQ(QDir(at("a")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("a_Page_1.png"), QStringLiteral("a_Page_2.png"), QStringLiteral("a_Page_3.png")}));
    EXPECT_EQ(QImage(at("a/a_Page_1.png")).size(), QSize(2808, 3744));
    exportBoth(file_explorer::formatPng);
    EXPECT_TRUE(QFileInfo::exists(at("a/a_Page_1(1).png"))) << QDir(at("a")).entryList(QDir::Files).join(u' ').toStdString();

    EXPECT_EQ(exportBoth(file_explorer::formatNote), (ExportResult{true, at("a.note") + u'\n' + at("b.note")}));
    EXPECT_EQ(exportBoth(file_explorer::formatNote).message, at("a(1).note") + u'\n' + at("b(1).note"));
}

}  // namespace
}  // namespace iw::plugin_note
