// The reader's export offscreen: the dialog's page check and field, and the flow from the menu
// through the folder picker to the progress dialog and its end. Each state is grabbed to
// screenshots/.

#include "last_toast.h"
#include "pdf_peer.h"
#include "reader_screen_fixture.h"

#include "document/doc/pdf/dialog/export_dialog.h"
#include "document/doc/pdf/dialog/export_process_dialog.h"

#include "core/copy_of.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/local_paths.h"
#include "lib_base/translation.h"
#include "note_fixture/picture_notes.h"
#include "plugin_note/activity/export/file_dialogs.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"
#include "test_support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace iw::document::test {
namespace {

using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;

// Takes the place of the system's folder picker: it answers with what the test has set and keeps
// the titles it was asked with, so a test can also tell how often the picker was opened.
class ScriptedFolders : public plugin_note::FileDialogs {
public:
    QCoro::Task<std::optional<QString>> saveFile(QWidget*, QString, QString, QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> folder(QWidget*, QString title) override {
        titles << title;
        // Returned as a copy, so the same answer serves several exports in one test.
        co_return copyOf(answer);
    }
    // An empty answer stands for a picker closed without a choice.
    std::optional<QString> answer;
    QStringList titles;
};

// The lookup goes by object name and does not depend on the translated text. A missing button ends
// this helper only; the calling test goes on, marked as failed.
void clickNamed(QWidget* within, const QString& name) {
    auto* button = within->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    QCoreApplication::processEvents();
}

class ExportDialogTest : public ReaderScreenTest {
protected:
    // The base fixture is set up first and torn down last, so the replaced services exist only
    // while it does.
    void SetUp() override {
        ReaderScreenTest::SetUp();
        plugin_note::setFileDialogs(&folders);
        // The callback captures this fixture, which is why TearDown replaces it with an empty one
        // before the fixture is destroyed.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFilePath"),
                                                            [this](QVariant path) { opened << path.toString(); });
    }
    void TearDown() override {
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFilePath"), [](QVariant) {});
        // The registered pointer refers to a member of this fixture and must be withdrawn before
        // that member goes.
        plugin_note::setFileDialogs(nullptr);
        ReaderScreenTest::TearDown();
    }
    // A dialog for a document of ten pages; what it confirmed, or none.
    WindowsExportDialog* dialogOf(bool canExportMark) {
        // Forgets the result of the previous dialog, so that a value found afterwards can only
        // come from the new one.
        confirmed.reset();
        auto* dialog = new WindowsExportDialog(
            [this](plugin_note::ExportHandwritingType, ExportHandwritingColor, ExportHandwritingPages pages, QList<int> list) {
                confirmed = std::pair(pages, list);
            },
            10, canExportMark, &holder);
        dialog->show();
        return dialog;
    }
    // The shown one (a closed dialog may wait for its deletion).
    template <class Dialog>
    Dialog* shown() const {
        // Some tests build the dialog without opening a page, and then there is nothing to search.
        if (!page) return nullptr;
        for (Dialog* dialog : page->findChildren<Dialog*>())
            if (dialog->isVisible()) return dialog;
        return nullptr;
    }
    ExportProcessDialog* progressDialog() const { return shown<ExportProcessDialog>(); }
    QString progressText(ExportProcessDialog* dialog) const {
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("processMessage"));
        return label ? label->text() : QString();
    }
    // Opens the reader's export dialog from its controller and confirms the choices.
    void exportFromMenu(ExportHandwritingColor color, ExportHandwritingPages pages, const QString& field = {}) {
        // The flow goes on by itself while the helper works through its dialog, so the returned
        // task is not waited for; waiting here would block on a dialog that nobody confirms.
        reader().showExport([this](const QString& path) { exported << path; }, page.get());
        WindowsExportDialog* dialog = nullptr;
        ASSERT_TRUE(iw::test::waitUntil([&] { return (dialog = shown<WindowsExportDialog>()) != nullptr; }));
        dialog->tapColor(color);
        // Comes before the text is set, because the page field exists only while custom pages are
        // chosen; with all pages pageField() is null.
        dialog->tapPages(pages);
        if (!field.isEmpty()) dialog->pageField()->setText(field);
        clickNamed(dialog, QStringLiteral("exportConfirm"));
        // Lets the confirmed dialog leave, since the picker and the progress dialog come after it.
        closingDone();
    }
    // The reader open on page 1 of Book.pdf, a three-page document with a mark inked on page 1.
    QString openMarkedBook() {
        const QString book = file("Book.pdf");
        writeReaderPdf(book.toStdString());
        // The ink is found through its name: the path of the document with .mark added.
        iw::test::writeMarkNote((book + QStringLiteral(".mark")).toStdString());
        openScreen(book, 0, QSize(1000, 800));
        return book;
    }
    // Dialogs leave on the process clock; the next one shows once they are gone.
    void closingDone() {
        advance(1000);
        settle();
    }

    // Parent of the dialogs that dialogOf builds without a reader.
    QWidget holder;
    ScriptedFolders folders;
    QStringList opened;
    QStringList exported;  // what the screen's export callback heard
    std::optional<std::pair<ExportHandwritingPages, QList<int>>> confirmed;
};

// Runs the page texts through the confirm button first, then the filter on typed and pasted
// characters, and last the refusal of mark pages when the document has none to export.
TEST_F(ExportDialogTest, ChecksTheCustomPagesAndKeepsOnlyPageCharacters) {
    const struct {
        const char* text;
        const char* toast;  // none: confirmed with pages
        // The pages a valid text must give. Ranges are expanded in place, with order and repeats
        // kept: "5,1-3,5" becomes 5, 1, 2, 3, 5. Against the ten pages, "3-12" runs past the end,
        // "0" lies before the first and "2-1" runs backwards; an empty text has a toast of its
        // own.
        QList<int> pages;
    } cases[] = {
        {"3-12", "document_export_page_format_invalid", {}}, {"0", "document_export_page_format_invalid", {}},
        {"2-1", "document_export_page_format_invalid", {}},  {"1-2-3", "document_export_page_format_invalid", {}},
        {"1,,2", "document_export_page_format_invalid", {}}, {"", "document_export_input_page", {}},
        {"1\xef\xbc\x8c""3", nullptr, {1, 3}},               {"5,1-3,5", nullptr, {5, 1, 2, 3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WindowsExportDialog* dialog = dialogOf(true);
        dialog->tapPages(ExportHandwritingPages::custom);
        ASSERT_NE(dialog->pageField(), nullptr);
        dialog->pageField()->setText(QString::fromUtf8(c.text));
        // Compared as a std::string, because comparing two char pointers would compare addresses
        // and not texts.
        if (c.text == std::string("5,1-3,5")) {
            QCoreApplication::processEvents();
            shot(QStringLiteral("pdf_export_dialog_custom"), dialog);
        }
        clickNamed(dialog, QStringLiteral("exportConfirm"));
        if (c.toast) {
            EXPECT_FALSE(confirmed);
            EXPECT_EQ(lastToast().text, iw::tr(QString::fromLatin1(c.toast)).remove(QLatin1Char(' ')));
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays";
        } else {
            // Has to hold before confirmed is dereferenced in the next lines.
            ASSERT_TRUE(confirmed);
            EXPECT_EQ(confirmed->first, ExportHandwritingPages::custom);
            EXPECT_EQ(confirmed->second, c.pages);
        }
        // The holder would otherwise keep each dialog until the fixture ends, and they would pile
        // up over the cases.
        delete dialog;
    }

    WindowsExportDialog* dialog = dialogOf(true);
    dialog->tapPages(ExportHandwritingPages::custom);
    // Of "1a,b2-x3" the letters a, b and x are dropped, which leaves "1,2-3".
    QTest::keyClicks(dialog->pageField(), QStringLiteral("1a,b2-x3"));
    EXPECT_EQ(dialog->pageField()->text(), QStringLiteral("1,2-3")) << "typed letters are dropped";
    // Inserted at the cursor, which stands at the end after typing: "q,9z" loses q and z and adds
    // ",9".
    dialog->pageField()->insert(QStringLiteral("q,9z"));
    EXPECT_EQ(dialog->pageField()->text(), QStringLiteral("1,2-3,9")) << "pasted letters too";
    dialog->tapPages(ExportHandwritingPages::all);
    // Choosing all pages takes the field away, so a pointer to it must not be kept across
    // tapPages.
    EXPECT_EQ(dialog->pageField(), nullptr);
    dialog->tapPages(ExportHandwritingPages::custom);
    EXPECT_EQ(dialog->pageField()->text(), QStringLiteral("1,2-3,9")) << "the field keeps its text";
    delete dialog;

    // Built as for a document without marks. The choice of mark pages can still be tapped, and it
    // is the confirm that refuses it with a toast.
    dialog = dialogOf(false);
    dialog->tapColor(ExportHandwritingColor::red);
    dialog->tapPages(ExportHandwritingPages::mark);
    QCoreApplication::processEvents();
    shot(QStringLiteral("pdf_export_dialog"), dialog);
    clickNamed(dialog, QStringLiteral("exportConfirm"));
    EXPECT_EQ(lastToast().text, iw::tr(QStringLiteral("document_export_side_note_pages_empty")).remove(QLatin1Char(' ')));
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(dialog->isVisible());
    delete dialog;
}

TEST_F(ExportDialogTest, ExportsFromTheMenuIntoTheChosenFolderAndShowsTheFile) {
    openMarkedBook();
    const QString out = file("out");
    QDir().mkpath(out);
    const iw::test::LogTail log;

    folders.answer = std::nullopt;
    exportFromMenu(ExportHandwritingColor::red, ExportHandwritingPages::mark);
    // The list holds exactly one title, so the picker was opened once, and an empty answer did not
    // make it ask again.
    EXPECT_EQ(folders.titles, QStringList{iw::tr(QStringLiteral("file_explorer_choose_folder"))});
    QCoreApplication::processEvents();
    EXPECT_EQ(progressDialog(), nullptr) << "no folder: nothing";

    folders.answer = out;
    exportFromMenu(ExportHandwritingColor::red, ExportHandwritingPages::mark);
    ExportProcessDialog* dialog = nullptr;
    ASSERT_TRUE(iw::test::waitUntil([&] { return (dialog = progressDialog()) != nullptr; }));
    // The export does its work in real time, so the wait gets a generous limit of 30 seconds.
    ASSERT_TRUE(iw::test::waitUntil([&] { return reader().exportState()->finished.value(); }, std::chrono::seconds(30)));
    QCoreApplication::processEvents();
    // The exported file takes the name of the document and goes into the chosen folder.
    const QString written = out + QStringLiteral("/Book.pdf");
    EXPECT_EQ(PDFLogic::lastExportPath(), written);
    EXPECT_EQ(progressText(dialog), iw::tr(QStringLiteral("document_export_exporting_to")) + u' ' + written);
    // Once finished, the dialog has replaced the bar with its buttons.
    EXPECT_EQ(dialog->findChild<QProgressBar*>(), nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("processMain"))->text(), iw::tr(QStringLiteral("document_export_ok")));
    shot(QStringLiteral("pdf_export_progress_done"), dialog);
    // Only page 1 of the three carries ink, so exporting the mark pages gives a document of one
    // page.
    EXPECT_EQ(peerPageCount(written), 1);
    clickNamed(dialog, QStringLiteral("processOpenPath"));
    ASSERT_TRUE(iw::test::waitUntil([&] { return !opened.isEmpty(); }));
    // The path arrives through the callback registered in SetUp, so no real program is started.
    EXPECT_EQ(opened, QStringList{written});
    EXPECT_EQ(exported, QStringList()) << "written outside the sync folder";
    ASSERT_TRUE(iw::test::waitUntil([&] { return progressDialog() == nullptr; }));
    closingDone();

    // A second export of the same document takes a new name; the callback hears of one into
    // the sync folder.
    iw::test::runTask(reader().exportPdf(ExportHandwritingColor::original, {3, 1}, out, ExportHandwritingPages::custom,
                                         std::nullopt, {}, page.get()));
    // Book.pdf is still there from the first export, so the name gets a number instead of the file
    // being overwritten.
    const QString second = out + QStringLiteral("/Book(1).pdf");
    EXPECT_EQ(PDFLogic::lastExportPath(), second);
    // The list {3, 1} names two pages, whatever the length of the source.
    EXPECT_EQ(peerPageCount(second), 2);
    closingDone();
    const QString synced = util::getLocalPath() + QStringLiteral("/Document");
    iw::test::runTask(reader().exportPdf(ExportHandwritingColor::original, {1}, synced, ExportHandwritingPages::custom,
                                         std::nullopt, [this](const QString& path) { exported << path; }, page.get()));
    // exported was still empty before this call, so its single entry comes from the export into
    // the sync folder.
    EXPECT_EQ(exported, QStringList{synced + QStringLiteral("/Book.pdf")});
    closingDone();

    // A cancel as the export starts writes nothing.
    QCoro::Task<> cancelled = reader().exportPdf(ExportHandwritingColor::blue, {}, out, ExportHandwritingPages::all,
                                                 std::nullopt, {}, page.get());
    // The export has already run up to its first wait when the call returns, so this state is its
    // own and the flag is set before anything is written.
    reader().exportState()->cancelled.setValue(true);
    iw::test::runTask(std::move(cancelled));
    // The path of the previous export must be cleared too, or a cancelled export would seem to
    // have written that file.
    EXPECT_EQ(PDFLogic::lastExportPath(), QString());
    // Book(2).pdf is the next free name in the folder, the one this export would have taken.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Book(2).pdf")));
    EXPECT_TRUE(log.matching(QStringLiteral("exportPassword")).isEmpty());
}

TEST_F(ExportDialogTest, AFailedExportFinishesWithTheFailureAndOnlyOk) {
    const QString book = openMarkedBook();
    // The file goes bad after it was opened.
    writeBytes(book.toStdString(), "%PDF-1.7 damaged");
    folders.answer = file("out");
    QDir().mkpath(*folders.answer);
    // The reader already holds the document open, so the export dialog still appears, and the
    // damage shows only while exporting.
    exportFromMenu(ExportHandwritingColor::red, ExportHandwritingPages::all);
    ASSERT_TRUE(iw::test::waitUntil([&] { return reader().exportState()->finished.value(); }, std::chrono::seconds(30)));
    ExportProcessDialog* dialog = progressDialog();
    ASSERT_NE(dialog, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("processTitle"))->text(),
              iw::tr(QStringLiteral("document_export_exporting_title_end")));
    // The failure text is built with an empty argument, and the expected text has to be built the
    // same way.
    EXPECT_EQ(progressText(dialog), iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {QString()}));
    EXPECT_EQ(dialog->findChild<QProgressBar*>(), nullptr);
    // With no file written there is nothing to open, so the main button is the only one left to
    // close the dialog.
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("processOpenPath")), nullptr);
    shot(QStringLiteral("pdf_export_progress_failed"), dialog);
    clickNamed(dialog, QStringLiteral("processMain"));
    EXPECT_FALSE(QFileInfo::exists(*folders.answer + QStringLiteral("/Book.pdf")));
}

TEST_F(ExportDialogTest, ACancelByClickClosesAtOnceAndTheNextExportShowsItsOwnProgress) {
    openMarkedBook();
    const QString out = file("out");
    QDir().mkpath(out);
    // Created before the export starts, because the line that marks its end is searched in this
    // log further down.
    const iw::test::LogTail log;
    folders.answer = out;

    exportFromMenu(ExportHandwritingColor::red, ExportHandwritingPages::all);
    ExportProcessDialog* dialog = nullptr;
    ASSERT_TRUE(iw::test::waitUntil([&] { return (dialog = progressDialog()) != nullptr; }));
    // The same button cancels while the export runs and confirms once it has finished; here it is
    // clicked during the run.
    clickNamed(dialog, QStringLiteral("processMain"));
    EXPECT_EQ(progressDialog(), nullptr) << "closed at once";
    EXPECT_TRUE(reader().exportState()->cancelled.value());
    // The worker stops at its next wait; the export ends then.
    ASSERT_TRUE(iw::test::waitUntil([&] {
        // The worker's waits run on the fake clock, so each poll has to move the clock on, or the
        // worker would never reach the point where it sees the cancel.
        advance(100);
        // The dialog is already gone, so this log line is what tells that the export itself has
        // ended.
        return !log.matching(QStringLiteral("export() cost time")).isEmpty();
    }, std::chrono::seconds(30)));
    EXPECT_EQ(PDFLogic::lastExportPath(), QString());
    EXPECT_TRUE(QDir(out).isEmpty()) << "a cancelled export leaves nothing";
    closingDone();

    exportFromMenu(ExportHandwritingColor::red, ExportHandwritingPages::all);
    ASSERT_TRUE(iw::test::waitUntil([&] { return (dialog = progressDialog()) != nullptr; }));
    // The cancel belonged to the state of the previous export. Had it been carried over, this
    // export would stop as well.
    EXPECT_FALSE(reader().exportState()->cancelled.value());
    ASSERT_TRUE(iw::test::waitUntil([&] { return reader().exportState()->finished.value(); }, std::chrono::seconds(30)));
    const QString written = out + QStringLiteral("/Book.pdf");
    EXPECT_EQ(PDFLogic::lastExportPath(), written);
    // All pages are exported this time, with or without ink, so the three pages of the book are in
    // the file.
    EXPECT_EQ(peerPageCount(written), 3);
    clickNamed(dialog, QStringLiteral("processMain"));
    EXPECT_EQ(progressDialog(), nullptr);
}

}  // namespace
}  // namespace iw::document::test
