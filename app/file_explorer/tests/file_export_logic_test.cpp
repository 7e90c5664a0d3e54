// The file tab's export controller on a real sync folder: when a batch starts at all, copies
// under free names in the order of the selection, and the failure texts.

#include "browser_fixture.h"
#include "scripted_folder_picker.h"

#include "file_explorer/file_texts.h"
#include "file_explorer/pages/export/export_text_utils.h"
#include "file_explorer/pages/export/file_export_logic.h"

#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "new_sync/sync_manager.h"
#include "native_library/thread_library.h"
#include "note_fixture/old_note.h"
#include "lib_base/translation.h"

#include <cerrno>

namespace iw::file_explorer::test {
namespace {

// The batch asks for a target folder through a scripted picker, which answers with the empty
// folder "out" unless a test changes it. Sources are written into the sync folder, and the outcome
// is read from `exportResult` and from what lies in "out".
class FileExportLogicTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        plugin_note::setFileDialogs(&picker);
        QDir().mkpath(disk(QStringLiteral("out")));
        picker.answer = disk(QStringLiteral("out"));
    }
    void TearDown() override {
        // The picker is a member installed by pointer in a global place, so it is taken out before
        // the fixture is destroyed.
        plugin_note::setFileDialogs(nullptr);
        BrowserTest::TearDown();
    }
    FileEntity local(const QString& relative) const { return FileEntity(EntityKind::localFile, disk(relative)); }

    ScriptedFolderPicker picker;
    FileExportLogic logic{nullptr, nullptr};
};

TEST_F(FileExportLogicTest, NothingStartsBeforeTheSelectionIsClassifiedOrWithThePickerCancelled) {
    write(QStringLiteral("a.txt"));
    // `exportKind` has not been set yet, and the batch ends before it even asks for a folder.
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_EQ(picker.asked, 0);

    logic.exportKind = kindMixed;
    // No answer stands for a cancelled dialog. The batch leaves no result, neither success nor
    // failure, and `exporting` is back to false.
    picker.answer = std::nullopt;
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    // The count is 1 over both calls, which confirms that the first one did not ask.
    EXPECT_EQ(picker.asked, 1);
    EXPECT_EQ(picker.lastTitle, iw::tr(QStringLiteral("txt_choose_folder")));
    EXPECT_FALSE(logic.exportResult.value().has_value());
    EXPECT_FALSE(logic.exporting.value());
    EXPECT_EQ(names(QStringLiteral("out")), QStringList());
}

TEST_F(FileExportLogicTest, CopiesUnderFreeNamesInSelectionOrder) {
    write(QStringLiteral("b.bin"), "bee");
    write(QStringLiteral("a.txt"), "ay");
    // The name a.txt is taken in the target, so the copy must step aside to a(1).txt and leave the
    // file there as it is.
    write(QStringLiteral("out/a.txt"), "taken");
    logic.exportKind = kindMixed;
    // b.bin is selected first on purpose: sorted names would put a.txt first, so the order in the
    // message shows that the selection was followed.
    run(logic.batchExport({local(QStringLiteral("b.bin")), local(QStringLiteral("a.txt"))}));
    ASSERT_TRUE(logic.exportResult.value().has_value());
    EXPECT_EQ(*logic.exportResult.value(),
              (ExportResult{true, disk(QStringLiteral("out/b.bin")) + u'\n' + disk(QStringLiteral("out/a(1).txt"))}));
    EXPECT_EQ(read(QStringLiteral("out/a(1).txt")), QByteArray("ay"));
    EXPECT_EQ(read(QStringLiteral("out/a.txt")), QByteArray("taken"));
    EXPECT_FALSE(logic.exporting.value());

    // a.txt and a(1).txt are both taken by now, so the next free name is a(2).txt. The message
    // holds this batch's path only; a new result replaces the old one.
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_EQ(logic.exportResult.value()->message, disk(QStringLiteral("out/a(2).txt")));
}

TEST_F(FileExportLogicTest, AFileGoneEndsTheBatchWithItsText) {
    write(QStringLiteral("a.txt"));
    logic.exportKind = kindMixed;
    // The first file can be exported and the second is missing. The result is a failure with the
    // error text alone, without the path of the file that came before.
    run(logic.batchExport({local(QStringLiteral("a.txt")), local(QStringLiteral("gone.txt"))}));
    EXPECT_EQ(*logic.exportResult.value(), (ExportResult{false, iw::tr(QStringLiteral("txt_export_error_file_update"))}));
}

TEST_F(FileExportLogicTest, AClosedControllerSetsNoResult) {
    write(QStringLiteral("a.txt"));
    logic.exportKind = kindMixed;
    // Closed before the batch starts: it must neither copy nor publish a result.
    logic.onClose();
    run(logic.batchExport({local(QStringLiteral("a.txt"))}));
    EXPECT_FALSE(logic.exportResult.value().has_value());
    EXPECT_EQ(names(QStringLiteral("out")), QStringList());
}

// A note or mark of the version with one page that holds nothing.
void writeBlankFile(const QString& path, const std::string& version, const std::string& typeWord) {
    iw::test::OldNotePlan plan{.version = version, .typeWord = typeWord};
    plan.pages.push_back({});
    iw::test::buildOldNote(plan).file.writeFile(path.toStdString());
}

TEST_F(FileExportLogicTest, RefusedFilesEndTheBatchWithTheirText) {
    // The folder for the native libraries is a global setting, so it is put back after the loop.
    // The checks in the loop are EXPECT, not ASSERT, so a row that fails them does not skip that
    // step.
    setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    // `file` is relative to the sync folder, `write` receives the full path and `key` names the
    // translated text the batch must end with.
    struct Row {
        const char* name;
        ExportKind kind;
        QString file;
        std::function<void(const QString& path)> write;
        QString key;
    };
    const std::vector<Row> rows{
        {"file gone", kindNotes, QStringLiteral("Note/gone.note"), [](const QString&) {}, QStringLiteral("txt_export_error_file_update")},
        {"note too old", kindNotes, QStringLiteral("Note/old.note"),
         [](const QString& path) { writeBlankFile(path, "IW_FILE_VER_20200008", "note"); }, QStringLiteral("txt_note_version_to_low_error")},
        {"mark pages all empty", kindMarkedPdfs, QStringLiteral("Document/a.pdf"),
         [this](const QString& path) {
             // The mark lies beside its document with .mark added to the whole name:
             // Document/a.pdf gives Document/a.pdf.mark. The batch is handed the PDF, not the
             // mark.
             write(QStringLiteral("Document/a.pdf"), "%PDF-1.4");
             writeBlankFile(path + QStringLiteral(".mark"), "IW_FILE_VER_20260016", "mark");
         },
         QStringLiteral("document_export_side_note_pages_empty")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The folder is made first because a row may write straight to the full path.
        QDir().mkpath(QFileInfo(disk(row.file)).path());
        row.write(disk(row.file));
        // A new controller for each row, so a text left by the row before cannot satisfy the
        // check.
        FileExportLogic checking{nullptr, nullptr};
        checking.exportKind = row.kind;
        checking.format.setValue(row.kind == kindNotes ? formatPdf : formatPng);
        run(checking.batchExport({local(row.file)}));
        EXPECT_EQ(checking.exportResult.value(), (ExportResult{false, iw::tr(row.key)}));
    }
    setNativeLibraryFolder({});
}

// A cloud-only file comes down through the sync manager before it is copied; closing the
// dialog while the cloud stalls that download sets no result and writes nothing.
TEST_F(FileExportLogicTest, ACloudOnlyFileComesDownFirstAndClosingDuringTheDownloadWritesNothing) {
    world->seedSynced({{QStringLiteral("Document\\Cloud.txt"), "from the cloud"}, {QStringLiteral("Document\\Slow.txt"), QByteArray(8192, 's')}});
    // The local copies are removed while the world is closed, which leaves the cloud as the only
    // source of their content.
    world->whileClosed([&] {
        world->local().remove(QStringLiteral("Document\\Cloud.txt"));
        world->local().remove(QStringLiteral("Document\\Slow.txt"));
    });
    logic.exportKind = kindMixed;
    run(logic.batchExport({FileEntity(EntityKind::cloudFile, QStringLiteral("Document\\Cloud.txt"))}));
    ASSERT_TRUE(logic.exportResult.value().has_value());
    EXPECT_EQ(*logic.exportResult.value(), (ExportResult{true, disk(QStringLiteral("out/Cloud.txt"))}));
    EXPECT_EQ(read(QStringLiteral("out/Cloud.txt")), QByteArray("from the cloud"));

    FileExportLogic closing{nullptr, nullptr};
    closing.exportKind = kindMixed;
    // The stall is set after the first export, which needs its download to finish.
    world->fakeCloud().setFault("GET", "/download/", {.stall = true});
    // Shared with the coroutine, because a failed ASSERT leaves the test while the coroutine may
    // still write to the flag.
    auto done = std::make_shared<bool>(false);
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine's frame,
    // but captures live in the lambda object, a temporary that is gone after this statement while
    // the coroutine is still suspended.
    startDetached([](FileExportLogic* exporter, std::shared_ptr<bool> finished) -> QCoro::Task<> {
        QCoro::Task<> exporting = exporter->batchExport({FileEntity(EntityKind::cloudFile, QStringLiteral("Document\\Slow.txt"))});
        co_await std::move(exporting);
        *finished = true;
    }(&closing, done));
    // Closing must hit a running download, so the test waits until the server holds a request.
    ASSERT_TRUE(waitFor([&] { return world->fakeCloud().stalledCount() > 0; }));
    closing.onClose();
    // The batch has to end while the server is still stalling: onClose alone must free it, since
    // the download is released only afterwards.
    ASSERT_TRUE(waitFor([&] { return *done; }));
    world->fakeCloud().releaseStalled();
    file_sync::SyncManager::instance()->cancelFirstSync();
    // The condition cannot become true, so this simply runs the event loop up to its limit and
    // gives a late download the chance to write something.
    waitFor([] { return false; }, 400);
    EXPECT_FALSE(closing.exportResult.value().has_value());
    // Cloud.txt comes from the first export; Slow.txt must not have been added.
    EXPECT_EQ(names(QStringLiteral("out")), QStringList{QStringLiteral("Cloud.txt")});
}

TEST(FileExportFailureText, NamesTheErrorAndShortensALongFileName) {
    // 60 characters, with different halves so that the cut is visible: the expected text keeps the
    // first 23 and the last 23 around three dots, 49 in all.
    const QString name = QString(30, u'a') + QString(30, u'z');
    const auto error = std::make_exception_ptr(FileSystemError(FsOp::copy, QStringLiteral("/x/") + name, EACCES));
    const std::optional<QString> text = FileExportLogic::failureText(error);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, toMessageWithNoPath(error) + QStringLiteral(" \n") + QString(23, u'a') + QStringLiteral("...") + QString(23, u'z'));

    // An export exception passes its own message through unchanged, with no file name added. A
    // cancellation also yields a text, the one asking for a retry.
    EXPECT_EQ(FileExportLogic::failureText(std::make_exception_ptr(NoteExportException(QStringLiteral("m")))), QStringLiteral("m"));
    EXPECT_EQ(FileExportLogic::failureText(std::make_exception_ptr(CancelException())),
              iw::tr(QStringLiteral("file_explorer_sync_please_retry")));
}

}  // namespace
}  // namespace iw::file_explorer::test
