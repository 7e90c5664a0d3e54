#pragma once
// Exports chosen pages of a note as PNG files "<note name>_Page_<n>.png" (never over a file with
// content: "(1)", "(2)", … before the extension) into a folder, at 1, 2 or 4 times the page size
// of each page's orientation. Progress goes to the caller's ExportProgress; cancel stops the
// export before its next page. One instance per controller; UI thread.

#include <plugin_note/domain/entities/export_progress.h>
#include <plugin_note/domain/usecases/base/usecase.h>

#include <QList>
#include <QString>

#include <memory>

namespace iw::note {

struct ExportNotePNGParams {
    QString notePath;
    QList<int> pageList;  // 1-based
    int scale = 1;        // 1, 2 or 4
    QString pngDir;
    std::shared_ptr<ExportProgress> progress = std::make_shared<ExportProgress>();
};

class ExportNotePNGUseCase : public NoteBaseUseCase<bool, ExportNotePNGParams> {
public:
    using NoteBaseUseCase::NoteBaseUseCase;

    // True when every page was written, and for an empty page list (nothing made then); false
    // when cancelled, when the note's path gives no name, or when a page could not be rendered
    // (logged; the other pages are written all the same, and written files stay in every case).
    QCoro::Task<bool> call(ExportNotePNGParams params) override;
    // Clears the running flag; the page being rendered is finished first.
    void cancel() { isRunning_ = false; }
    bool isRunning() const { return isRunning_; }

private:
    QCoro::Task<bool> _exportPNG(ExportNotePNGParams params);

    bool isRunning_ = false;
};

}  // namespace iw::note
