#pragma once
// Exports the handwriting of chosen pages as one UTF-8 text file (no byte-order mark) that never
// replaces a file with content ("report(1).txt", …). A recognition note whose language is the
// export language gives each page's stored result laid out as text where the page has one;
// every other page is recognised anew on the export worker thread. Progress goes to the
// caller's ExportProgress; cancel stops before the next page and releases the recognition in
// flight. One instance per controller, one export at a time; UI thread.

#include <plugin_note/domain/entities/export_progress.h>
#include <plugin_note/domain/failure.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

#include <memory>

namespace iw::note {

struct ExportTxtParams {
    QString notePath;
    QList<int> pageList;  // 1-based, in output order
    QString confDir;
    QString tmpDir;
    QString packagePath;  // not read: each recognition run makes its own
    QString lang;         // replaced by the resolved export language
    QString txtPath;      // must hold a "."
    int noteMode = 0;     // not 0 for a recognition note
    std::shared_ptr<ExportProgress> progress = std::make_shared<ExportProgress>();
};

class ExportTxtUseCase : public NoteBaseUseCase<Result<QString>, ExportTxtParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;

    // The path written, or the failure "error:pageList is empty!", "myscript_lang_pack_missing"
    // (before any page), "cancel" (no file written) or the text of an error on the way.
    QCoro::Task<Result<QString>> call(ExportTxtParams params) override;
    void cancel();
    bool isRunning() const { return isRunning_; }

private:
    QCoro::Task<Result<QString>> exportTxt(ExportTxtParams params);
    QCoro::Task<QString> recognizeNoteTrails(int page, const ExportTxtParams& params);
    QCoro::Task<QString> recognizeReNotePage(int page, const ExportTxtParams& params);
    bool _isLangSame(const QString& lang) const;

    bool isRunning_ = false;
    QString noteLang_;
};

// The first of the path, then "<path before its last '.'>(k).txt" for k = 1, 2, …, at which no
// non-empty file lies.
QString checkTxtPath(const QString& path);

}  // namespace iw::note
