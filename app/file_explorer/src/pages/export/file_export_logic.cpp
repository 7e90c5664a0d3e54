/*
 * Exports a list of files, one after another, into a folder the user picks. batchExport drives the
 * run, and exportFile downloads a cloud file if needed and then picks a plain copy, images, PDF,
 * text or a marked document from exportKind and format. State goes out through observable values,
 * which the export dialog watches to redraw itself. Failures travel as exceptions up to
 * batchExport, where the first one ends the batch and becomes a message. exportKind must be set
 * before batchExport is called, and onClose cancels what is running and makes late results be
 * dropped.
 */
#include "file_explorer/pages/export/file_export_logic.h"

#include "file_explorer/dialog/password_dialog.h"
#include "file_explorer/download_util.h"
#include "file_explorer/file_errors.h"
#include "file_explorer/file_moves.h"
#include "file_explorer/file_texts.h"
#include "file_explorer/pages/export/export_text_utils.h"

#include "assistant/model/net/net_exception.h"
#include "document/doc/data/pdf_provider.h"
#include "document/doc/utils/export_utils.h"
#include "http_client/http_error.h"
#include "lib_base/alog.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/utils/sync_errors.h"
#include "note_ffi/note_ffi.h"
#include "plugin_note/activity/export/file_dialogs.h"
#include "plugin_note/common/global.h"
#include "plugin_note/common/lang/lang_export.h"
#include "plugin_note/injection.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace iw::file_explorer {
namespace {

// This is a bare key, not a translated text, because batchExport compares the failure message with
// it to decide whether to emit langPackMissing.
const QString kLangPackMissing = QStringLiteral("myscript_lang_pack_missing");
// Notes of this file version and older are refused.
const QString kOldestRefusedVersion = QStringLiteral("IW_FILE_VER_20200008");

// Only the last suffix is cut, so "a.b.note" gives "a.b".
QString baseNameWithoutExtension(const QString& path) { return QFileInfo(path).completeBaseName(); }

// Page numbers start at 1: a count of 3 gives 1, 2, 3, and a count of zero gives an empty list.
QList<int> allPages(const QString& notePath) {
    QList<int> pages;
    const int count = note_ffi::fetchTotalPageNumOfNote(notePath);
    for (int page = 1; page <= count; ++page) pages.append(page);
    return pages;
}

// Takes a translation key and always throws, so the code after a failed check is not reached. The
// translated text is what failureText hands on to the user.
void failWith(const QString& key) { throw NoteExportException(iw::tr(key)); }

}  // namespace

FileExportLogic::FileExportLogic(std::shared_ptr<note::NoteRepository> notes, std::shared_ptr<note::PdfRepository> pdf,
                                 QObject* parent)
    : QObject(parent), notes_(std::move(notes)), pdf_(std::move(pdf)) {}

std::shared_ptr<FileExportLogic> FileExportLogic::make() {
    auto& locator = note::injection::locator();
    return std::make_shared<FileExportLogic>(locator.find<note::NoteRepository>(), locator.find<note::PdfRepository>());
}

QCoro::Task<> FileExportLogic::batchExport(QList<FileEntity> files, QWidget* parent) {
    // Until the files have been classified there is no kind, and the call ends without asking for
    // a folder.
    if (!exportKind || *exportKind < 0) co_return;
    // The object may be destroyed while this coroutine is suspended, so self is checked after each
    // wait here before a member is touched.
    QPointer<FileExportLogic> self(this);
    QCoro::Task<std::optional<QString>> picking = _getOutDir(parent);
    const std::optional<QString> outDir = co_await std::move(picking);
    // The exporting flag is tested after the folder dialog rather than before it, because another
    // call may have started a batch while the dialog was open. Picking no folder ends the call
    // without a result.
    if (!self || !outDir || exporting.value()) co_return;
    exporting.setValue(true);
    // The exception is stored rather than handled in the catch block, so that success and failure
    // both pass the same check for a closed or cancelled export below.
    std::exception_ptr failure;
    QStringList written;
    try {
        ALog(QStringLiteral("start ==================================="));
        for (const FileEntity& file : files) {
            if (!self || cancelled.value()) co_return;
            currentFileName.setValue(QFileInfo(file.path()).fileName());
            QCoro::Task<QString> one = exportFile(file, *outDir, parent);
            const QString path = co_await std::move(one);
            if (!self || cancelled.value()) co_return;
            written << path;
        }
        ALog(QStringLiteral("end ==================================="));
    } catch (...) {
        failure = std::current_exception();
    }
    // A result that arrives after the dialog went is dropped.
    if (!self || cancelled.value()) co_return;
    // Cleared before the result is set, so that a listener woken by exportResult already sees the
    // batch as finished. PCExportDialog shows progress for as long as this flag is true.
    exporting.setValue(false);
    if (!failure) {
        // The paths travel as one text with a line break between them, and
        // PCExportDialog::addResult splits it again into one link for each path.
        exportResult.setValue(ExportResult{true, written.join(u'\n')});
        co_return;
    }
    ALog(QStringLiteral("export error") + errorText(failure) + QStringLiteral(",") + errorTrace(failure).join(u'\n'),
         ALogMode::error);
    const std::optional<QString> text = failureText(failure);
    // No text means the request was cancelled, which is not reported as a failure.
    if (!text) co_return;
    // Only the failure text is reported; paths gathered from files exported before it are not part
    // of the result.
    exportResult.setValue(ExportResult{false, *text});
    if (*text == kLangPackMissing) emit langPackMissing();
}

// Rethrows the stored exception to sort it by type. Handlers are tried from top to bottom, so a
// more specific type must stay above its base types and above the final catch-all. An empty return
// means there is nothing to show.
std::optional<QString> FileExportLogic::failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const file_sync::SyncException& sync) {
        return sync.toString();
    } catch (const http::HttpError& http) {
        if (http.kind() == http::HttpErrorKind::cancel) return std::nullopt;
        return iw::tr(QStringLiteral("file_explorer_sync_net_error"));
    } catch (const FileException& file) {
        // The message leaves the path out, and only the file name follows on a second line, cut to
        // at most 50 characters.
        return toMessageWithNoPath(error) + QStringLiteral(" \n") + ellipsizeFileName(QFileInfo(file.path()).fileName());
    } catch (const FileSystemError& file) {
        return toMessageWithNoPath(error) + QStringLiteral(" \n") + ellipsizeFileName(QFileInfo(file.path()).fileName());
    } catch (const assistant::NetException& net) {
        return net.text();
    } catch (const NoteExportException& refused) {
        return refused.message();
    } catch (...) {
        return iw::tr(QStringLiteral("file_explorer_sync_please_retry"));
    }
}

// Takes the file by value because the cloud branch replaces it with the downloaded one; the steps
// after that work on a local path. The checks run from general to specific, and whatever no branch
// claims is copied unchanged.
QCoro::Task<QString> FileExportLogic::exportFile(FileEntity file, QString outDir, QWidget* parent) {
    if (file.isCloud()) {
        QCoro::Task<FileEntity> downloading = DownloadUtil::syncFile(file, cancelToken_);
        // The shared token lets onClose cancel a download that is still running.
        file = co_await std::move(downloading);
    }
    const QString path = file.path();
    if (!QFileInfo(path).isFile()) failWith(QStringLiteral("txt_export_error_file_update"));
    // This comes before the branches on kind, so a plain copy skips the note check and the search
    // for marks.
    if (format.value() == formatNote) co_return co_await exportDirect(path, outDir);
    if (exportKind == kindNotes) {
        co_await checkNoteFile(path);
        const QList<int> pages = allPages(path);
        switch (format.value()) {
        case formatPng: co_return co_await exportPNG(pages, path, outDir);
        case formatPdf: co_return co_await exportPDF(pages, path, outDir);
        case formatTxt: co_return co_await exportTxt(pages, path, outDir);
        default: co_return co_await exportDirect(path, outDir);
        }
    }
    if (exportKind == kindMarkedPdfs) {
        // Marks are looked up in a file beside the document whose name has ".mark" appended:
        // "report.pdf" goes with "report.pdf.mark". A document with no marked page is refused
        // instead of being exported without marks.
        if (!_checkMarkFile(path + QStringLiteral(".mark"))) failWith(QStringLiteral("document_export_side_note_pages_empty"));
        co_return co_await exportDoc(path, outDir, parent);
    }
    // A mixed selection ends here whatever the format is, since the other exports each need one
    // certain kind of file.
    co_return co_await exportDirect(path, outDir);
}

// Returns normally only for a note that can be exported and otherwise throws a message naming the
// cause. The cheap checks on existence and version come before updateCheckNote. The version limit
// is inclusive: a note ending in 20200008 is refused, while one ending in 20200009 goes on.
QCoro::Task<> FileExportLogic::checkNoteFile(QString notePath) {
    if (!QFileInfo(notePath).isFile()) failWith(QStringLiteral("txt_note_file_doesnt_exist"));
    const QString version = note_ffi::getNoteVersion(notePath);
    if (version.isEmpty()) failWith(QStringLiteral("txt_note_error"));
    // Plain text order: the version texts share one prefix and a fixed-width date.
    if (version <= kOldestRefusedVersion) failWith(QStringLiteral("txt_note_version_to_low_error"));
    int code = 0;
    try {
        QCoro::Task<int> checking = notes_->updateCheckNote(notePath);
        code = co_await std::move(checking);
        // The second check runs only if the first found no problem; otherwise it could turn a -2
        // into a -1 and the user would read the wrong reason.
        if (code != -1 && code != -2 && !note_ffi::verifyFileUseful(notePath)) code = -1;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("checkNoteFile error: ") + QString::fromUtf8(error.what()), ALogMode::error);
        // This throws out of the handler, so the code tests below run only after a check that
        // completed.
        failWith(QStringLiteral("txt_note_export_error"));
    }
    if (code == -1) failWith(QStringLiteral("txt_note_error"));
    if (code == -2) failWith(QStringLiteral("txt_app_version_to_low_error"));
}

// Stops at the first page that is not empty. A mark file that lists no pages gives false, just as
// one with only empty pages does.
bool FileExportLogic::_checkMarkFile(const QString& markPath) {
    for (int page : note_ffi::fetchPagesOfMark(markPath)) {
        if (!note_ffi::checkMarkPageEmpty(markPath, page)) return true;
    }
    return false;
}

QCoro::Task<std::optional<QString>> FileExportLogic::_getOutDir(QWidget* parent) {
    return plugin_note::fileDialogs().folder(parent, iw::tr(QStringLiteral("txt_choose_folder")));
}

// The use cases are created on first use, so a pointer is null if that format was never exported.
// The cancelled flag is what batchExport tests between files and what exportDoc passes on to the
// running export.
void FileExportLogic::onClose() {
    cancelToken_.cancel();
    if (pngUseCase_) pngUseCase_->cancel();
    if (pdfUseCase_) pdfUseCase_->cancel();
    if (txtUseCase_) txtUseCase_->cancel();
    cancelled.setValue(true);
}

QCoro::Task<QString> FileExportLogic::exportDoc(QString path, QString outDir, QWidget* parent) {
    QPointer<FileExportLogic> self(this);
    QCoro::Task<QString> naming = autoRename(outDir, QFileInfo(path).fileName());
    const QString target = co_await std::move(naming);
    ALog(target + u'/' + plugin_note::toString(handwritingColor.value()) + u'/' + plugin_note::toString(handwritingPages.value()));
    // The check opens the document in a context of its own: the thread's holds the document of a
    // reader that may be open, and opening another there would close it.
    const std::unique_ptr<document::PDFProvider> provider = document::PDFProvider::withOwnContext();
    if (!provider->loadDocument(path)) throw NoteExportException(QStringLiteral("unknown"));
    std::optional<QString> password;
    // The dialog works on the loaded document, so the provider is cleared only after the dialog
    // has closed. Both branches clear it before the export opens the file by its path.
    if (provider->needsPassword()) {
        PasswordDialog dialog(*provider);
        QCoro::Task<std::optional<QString>> asking = dialog.show(parent);
        password = co_await std::move(asking);
        provider->clearMuPDF();
        // A missing or empty password leaves through an exception, which also ends the batch for
        // the files that follow.
        if (!password || password->isEmpty()) throw CancelException();
    } else {
        provider->clearMuPDF();
    }
    // The object may have gone while the password dialog was open, and the call below reads its
    // members.
    if (!self) throw CancelException();
    // The address of cancelled is passed, not its value, so the export can notice a cancel that
    // comes while it is writing. For a document without protection, password stays empty.
    QCoro::Task<bool> writing = document::ExportUtils::instance().exportByPath(
        path, target, handwritingColor.value(), &cancelled, {}, password, handwritingPages.value());
    if (!co_await std::move(writing)) throw NoteExportException(QStringLiteral("unknown"));
    co_return target;
}

QCoro::Task<QString> FileExportLogic::exportTxt(QList<int> pages, QString notePath, QString outDir) {
    if (!txtUseCase_) txtUseCase_ = std::make_shared<note::ExportTxtUseCase>(notes_);
    // The member lets onClose reach the use case, while this local copy keeps it alive during the
    // wait even if the member goes away.
    const std::shared_ptr<note::ExportTxtUseCase> useCase = txtUseCase_;
    note::ExportTxtParams params;
    params.notePath = notePath;
    params.pageList = std::move(pages);
    params.confDir = note::Global::myscriptConfDir();
    params.tmpDir = note::Global::myscriptTempDir();
    // The current time in milliseconds is appended so that separate runs get separate packages:
    // base path P at time 5000 becomes P_5000.
    params.packagePath = note::Global::myscriptPackageDir() + u'_' + QString::number(QDateTime::currentMSecsSinceEpoch());
    params.lang = plugin_note::MyScriptLangExportHelper::resolveExportLang();
    params.txtPath = QDir(outDir).filePath(baseNameWithoutExtension(notePath) + QStringLiteral(".txt"));
    params.noteMode = note_ffi::fetchFileRecognType(notePath);
    // This is the same progress object that PCExportDialog listens to, so page progress reaches
    // the screen without passing through batchExport.
    params.progress = progress;
    QCoro::Task<note::Result<QString>> running = useCase->call(std::move(params));
    const note::Result<QString> written = co_await std::move(running);
    if (written.isFailure()) {
        const QString message = written.failureRef().message();
        // The use case's own message is passed on unchanged, which lets batchExport recognise a
        // missing language pack. Only an empty message is replaced by the general text.
        throw NoteExportException(message.isEmpty() ? iw::tr(QStringLiteral("file_explorer_sync_please_retry")) : message);
    }
    co_return written.valueRef();
}

QCoro::Task<QString> FileExportLogic::exportPDF(QList<int> pages, QString notePath, QString outDir) {
    if (!pdfUseCase_) pdfUseCase_ = std::make_shared<note::ExportPDFUseCase>(pdf_, notes_);
    const std::shared_ptr<note::ExportPDFUseCase> useCase = pdfUseCase_;
    note::ExportPDFParams params;
    params.pdfPath = QDir(outDir).filePath(baseNameWithoutExtension(notePath) + QStringLiteral(".pdf"));
    params.notePath = notePath;
    params.pageList = std::move(pages);
    params.progress = progress;
    QCoro::Task<note::Result<QString>> running = useCase->call(std::move(params));
    const note::Result<QString> written = co_await std::move(running);
    // The message is left empty on purpose of display: PCExportDialog::addResult puts "unknown" in
    // its place.
    if (written.isFailure()) throw NoteExportException(QString());
    co_return written.valueRef();
}

// Images go into a folder named after the note, so "a.note" exports to "a" inside the chosen
// folder. The folder is returned, not the single images, and it becomes one link in the result.
QCoro::Task<QString> FileExportLogic::exportPNG(QList<int> pages, QString notePath, QString outDir) {
    if (!pngUseCase_) pngUseCase_ = std::make_shared<note::ExportNotePNGUseCase>(notes_);
    const std::shared_ptr<note::ExportNotePNGUseCase> useCase = pngUseCase_;
    const QString folder = QDir(outDir).filePath(baseNameWithoutExtension(notePath));
    note::ExportNotePNGParams params;
    params.notePath = notePath;
    params.pageList = std::move(pages);
    params.scale = pngScale.value();
    params.pngDir = folder;
    params.progress = progress;
    QCoro::Task<bool> running = useCase->call(std::move(params));
    // A failed or cancelled export is a failure, as for PDF.
    if (!co_await std::move(running)) throw NoteExportException(QString());
    co_return folder;
}

QCoro::Task<QString> FileExportLogic::exportDirect(QString path, QString outDir) {
    QCoro::Task<FileEntity> copying = copyTo(FileEntity(EntityKind::localFile, path), outDir);
    const FileEntity copy = co_await std::move(copying);
    QString written = copy.path();
    // A copy that reports no path counts as a failure, since there would be nothing to show or
    // open.
    if (written.isEmpty()) throw NoteExportException(QStringLiteral("unknown"));
    // Removes the four characters of the Windows long-path prefix, so \\?\C:\out\a.note is
    // reported as C:\out\a.note. The copy is already done, so only the reported text changes.
    if (written.startsWith(QStringLiteral("\\\\?\\"))) written.remove(0, 4);
    co_return written;
}

}  // namespace iw::file_explorer
