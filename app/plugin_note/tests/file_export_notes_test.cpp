// The file tab's export of notes over the note exports' real use cases, the built note library
// and PDF engine, with the folder picker answered from a script: PDFs, PNG pages, texts and
// copies of two notes (3 and 2 pages), each again under free names, the paths in selection
// order; a close during a PDF export, and the export dialog meeting a missing language pack.

#include "export_seams.h"
#include "note_window_fixture.h"
#include "qpdf_tool.h"
#include "service_stores.h"

#include <plugin_note/activity/dialogs/tips_dialogs.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>

#include <core/app_paths.h>
#include <file_explorer/pages/export/file_export_logic.h>
#include <file_explorer/pages/export/pc_export_dialog.h>
#include <ink_export_binding/asset_copy.h>
#include <lib_base/file_open_service_factory.h>
#include <lib_base/guarded_context.h>

#include <QPushButton>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>

namespace iw::plugin_note {
namespace {

using file_explorer::ExportResult;
using file_explorer::FileEntity;
using file_explorer::FileExportLogic;
using test_export::ScriptedFileDialogs;
using test_pdf::pagesOf;
using test_window::NoteWindowFixture;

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
        QDir(applicationSupportDir() + QStringLiteral("/myscriptv4")).removeRecursively();
        NoteWindowFixture::TearDown();
    }
    QList<FileEntity> bothNotes() const {
        return {FileEntity(file_explorer::EntityKind::localFile, a), FileEntity(file_explorer::EntityKind::localFile, b)};
    }
    // Starts the export of both notes in the format into out/; the flag tells when it ended.
    std::shared_ptr<bool> startBoth(int format) {
        logic->format.setValue(format);
        logic->exportResult.setValue(std::nullopt);
        files.answers = {out};
        auto done = std::make_shared<bool>(false);
        startDetached([](std::shared_ptr<FileExportLogic> exporter, QList<FileEntity> notes, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            QCoro::Task<> exporting = exporter->batchExport(notes);
            co_await std::move(exporting);
            *finished = true;
        }(logic, bothNotes(), done));
        return done;
    }
    template <class Done>
    bool spinUntil(Done done) {
        const QDeadlineTimer deadline(std::chrono::seconds(240));
        while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }
    // Exports both notes in the format into out/ and answers the result.
    ExportResult exportBoth(int format) {
        const std::shared_ptr<bool> done = startBoth(format);
        EXPECT_TRUE(spinUntil([&] { return *done; }));
        return logic->exportResult.value().value_or(ExportResult{false, QStringLiteral("<none>")});
    }
    // The recognition resources where the installed language packs are looked for.
    void installLanguagePacks() {
        const QString install = applicationSupportDir() + QStringLiteral("/myscriptv4/install");
        ASSERT_TRUE(test::runTask(ink_export::copyMyScriptData2Storage(install)));
        note::Global::setMyscriptConfDir(install + QStringLiteral("/conf"));
        note::Global::setMyscriptTempDir(path("temp"));
        note::Global::setMyscriptPackageDir(path("package"));
    }
    QString at(const QString& name) const { return QDir(out).filePath(name); }

    ScriptedFileDialogs files;
    QString a;
    QString b;
    QString out;
    std::shared_ptr<FileExportLogic> logic;
    note::test_stores::ServiceStores stores;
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

TEST_F(FileExportNotesTest, TextsOfBothNotesThroughTheHandwritingEngine) {
    installLanguagePacks();
    EXPECT_EQ(exportBoth(file_explorer::formatTxt), (ExportResult{true, at("a.txt") + u'\n' + at("b.txt")}));
    EXPECT_GT(QFileInfo(at("a.txt")).size(), 0);
    EXPECT_TRUE(QFileInfo(at("b.txt")).isFile());
}

// The close of the dialog once page 1 of a.note is under way: the PDF use case stops before
// page 2, so neither PDF is written and no result is set.
TEST_F(FileExportNotesTest, ClosingDuringAPdfExportCancelsItAndWritesNothing) {
    QObject::connect(logic->progress.get(), &note::ExportProgress::changed, logic.get(), [this] {
        if (logic->progress->progress() > 0) logic->onClose();
    });
    const std::shared_ptr<bool> done = startBoth(file_explorer::formatPdf);
    ASSERT_TRUE(spinUntil([&] { return *done; }));
    settle();
    EXPECT_TRUE(logic->cancelled.value());
    EXPECT_FALSE(logic->exportResult.value().has_value());
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// No language pack installed: the failure is set, the dialog closes, and the reinstall hint's
// confirm opens the language page.
TEST_F(FileExportNotesTest, AMissingLanguagePackClosesTheDialogAndOffersTheLanguagePage) {
    QStringList adapters;
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"),
                                                        [&adapters](const QVariant& route) { adapters << route.toString(); });
    QWidget host;
    host.resize(900, 700);
    host.show();
    auto* dialog = new file_explorer::PCExportDialog(logic, bothNotes(), &host);
    QPointer<QDialog> shown(dialog);
    std::optional<int> closedWith;
    QObject::connect(dialog, &QDialog::finished, dialog, [&closedWith](int code) { closedWith = code; });
    dialog->show();
    ASSERT_TRUE(spinUntil([&] { return logic->exportKind.has_value(); }));
    logic->format.setValue(file_explorer::formatTxt);
    files.answers = {out};
    dialog->confirm();
    ASSERT_TRUE(spinUntil([&] { return logic->exportResult.value().has_value(); }));
    EXPECT_EQ(*logic->exportResult.value(), (ExportResult{false, QStringLiteral("myscript_lang_pack_missing")}));
    ASSERT_TRUE(spinUntil([&] { return closedWith.has_value(); }));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(at("a.txt")));

    const auto reinstall = [&host] { return host.findChild<TwoButtonTipsDialog*>(); };
    settle();
    clock.advance(std::chrono::milliseconds(300));  // the hint waits while another dialog is up
    ASSERT_TRUE(spinUntil([&] { return reinstall() != nullptr; }));
    reinstall()->findChild<QPushButton*>(QStringLiteral("tipsConfirm"))->click();
    ASSERT_TRUE(spinUntil([&] { return !adapters.isEmpty(); }));
    EXPECT_EQ(adapters, QStringList{QStringLiteral("/languageTest")});
    FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openAdapter"), [](const QVariant&) {});
    delete shown.data();
}

}  // namespace
}  // namespace iw::plugin_note
