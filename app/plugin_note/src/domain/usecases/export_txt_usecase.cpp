/*
 * Turns note pages into text and writes them, joined in list order, to one UTF-8 file. call
 * settles the language and reads the note's own recognition language into noteLang_; exportTxt
 * then walks the pages, and each one either reuses its stored recognition result or is recognised
 * anew. cancel clears isRunning_, which is read before each page and after the last.
 */
#include <plugin_note/domain/usecases/export_txt_usecase.h>

#include "export_failure.h"

#include <plugin_note/common/lang/lang_export.h>
#include <plugin_note/common/utils/file_utils.h>
#include <plugin_note/domain/utils/export_paths.h>

#include <core/clock.h>
#include <core/durable_file.h>
#include <lib_base/local_paths.h>

#include <chrono>

namespace iw::note {
namespace {

using namespace std::chrono_literals;

}  // namespace

QString checkTxtPath(const QString& path) { return freeNumberedPath(path, QStringLiteral(".txt")); }

// The flag is cleared before the repository is told to stop, so when the interrupted recognition
// returns, the page loop already sees the cancel.
void ExportTxtUseCase::cancel() {
    isRunning_ = false;
    repository().cancelRecognizeNoteTrails();
}

QCoro::Task<Result<QString>> ExportTxtUseCase::call(ExportTxtParams params) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    if (params.pageList.isEmpty()) co_return failure(QStringLiteral("error:pageList is empty!"));
    // The resolved language replaces the requested one, so that the pack check, the comparison
    // with noteLang_ and the recognition all use the same value.
    params.lang = plugin_note::MyScriptLangExportHelper::resolveExportLang(params.lang);
    if (!util::isMyScriptLanguagePackReady(params.lang)) co_return failure(QStringLiteral("myscript_lang_pack_missing"));
    isRunning_ = true;
    QCoro::Task<QString> reading = notes->fetchNoteRecognLanguage(params.notePath);
    noteLang_ = co_await std::move(reading);
    // Copied out because params is moved into exportTxt before the path is needed.
    const QString txtPath = params.txtPath;
    QCoro::Task<Result<QString>> exporting = exportTxt(std::move(params));
    const Result<QString> text = co_await std::move(exporting);
    if (text.isFailure()) co_return text;
    const QString path = checkTxtPath(txtPath);
    // When no text was recognised, a single space is written, so the file is not empty.
    const QString content = text.valueRef().isEmpty() ? QStringLiteral(" ") : text.valueRef();
    // An empty answer means success; otherwise it is the reason and is thrown as an IwError, so
    // callers must expect an exception here besides the failure results above.
    const QString written = replaceFileDurably(path, content.toUtf8(), {}, 0644);
    if (!written.isEmpty()) throw IwError(QStringLiteral("cannot write %1: %2").arg(path, written));
    co_return Result<QString>::value(path);
}

QCoro::Task<Result<QString>> ExportTxtUseCase::exportTxt(ExportTxtParams params) {
    if (!isRunning_) co_return failure(QStringLiteral("cancel"));
    params.progress->set(0.0, exportingPage(1));
    QString text;
    const qsizetype count = params.pageList.size();
    try {
        for (qsizetype i = 0; i < count; ++i) {
            if (!isRunning_) co_return failure(QStringLiteral("cancel"));
            params.progress->set(static_cast<double>(i + 1) / static_cast<double>(count), exportingPage(i + 1));
            QCoro::Task<QString> recognizing = recognizeNoteTrails(params.pageList[i], params);
            text += co_await std::move(recognizing);
        }
    } catch (const std::exception& error) {
        // An error on one page ends the whole export, and the text gathered so far is dropped.
        co_return failure(QString::fromUtf8(error.what()));
    }
    // A cancel while the last page was recognised still ends without a file.
    if (!isRunning_) co_return failure(QStringLiteral("cancel"));
    co_return Result<QString>::value(text);
}

QCoro::Task<QString> ExportTxtUseCase::recognizeNoteTrails(int page, const ExportTxtParams& params) {
    // A stored result is in the note's own language, so it serves just an export in that language;
    // for another one, or with noteMode 0, the page is recognised again.
    if (params.noteMode != 0 && _isLangSame(params.lang)) {
        QCoro::Task<QString> stored = recognizeReNotePage(page, params);
        co_return co_await std::move(stored);
    }
    QCoro::Task<QString> recognizing =
        repository().recognizeNoteTrails(params.notePath, page, params.confDir, params.tmpDir, params.lang);
    co_return co_await std::move(recognizing);
}

QCoro::Task<QString> ExportTxtUseCase::recognizeReNotePage(int page, const ExportTxtParams& params) {
    const std::shared_ptr<NoteRepository> notes = sharedRepository();
    QCoro::Task<> pausing = clock().sleep(1ms);
    co_await std::move(pausing);
    QCoro::Task<QString> identifying = notes->fetchPageId(params.notePath, page);
    const QString pageId = co_await std::move(identifying);
    QCoro::Task<int> checking = notes->fetchPageRecognStatus(params.notePath, pageId, page);
    // Stored text is used when the status is 1 and the text is not empty; otherwise control falls
    // through to a new recognition below.
    if (co_await std::move(checking) == 1) {
        QCoro::Task<QString> reading = notes->fetchPageRecognText(params.notePath, pageId, page);
        const QString json = co_await std::move(reading);
        if (!json.isEmpty()) {
            QCoro::Task<QString> laying = notes->convertRecognizeResultWithText(json, params.notePath, page);
            co_return co_await std::move(laying);
        }
    }
    QCoro::Task<QString> recognizing = notes->recognizeNoteTrails(params.notePath, page, params.confDir, params.tmpDir, params.lang);
    co_return co_await std::move(recognizing);
}

// A note whose language is empty or "none" matches no export language, not even an equal string,
// so its pages are recognised anew.
bool ExportTxtUseCase::_isLangSame(const QString& lang) const {
    return !noteLang_.isEmpty() && noteLang_ != QStringLiteral("none") && noteLang_ == lang;
}

}  // namespace iw::note
