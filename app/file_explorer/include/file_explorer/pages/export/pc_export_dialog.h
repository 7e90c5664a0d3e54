#pragma once
// The file tab's export dialog: the choices for the selection's kind (notes: NOTE, PNG with its
// sizes, PDF, TXT; PDFs that all have marks: the document panel; anything else: a copy of each
// file), then the export's progress and its outcome, the written paths as links that show the
// file in the file manager. The selection is classified once, off the UI thread, when the
// dialog is made; until then the content is an empty line. The content follows the export
// controller's observables. The close icon and Cancel close the dialog with false; a missing
// language pack closes it and offers the pack. UI thread only.

#include "file_explorer/file_entity.h"
#include "file_explorer/pages/export/file_export_logic.h"

#include <QDialog>
#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>

class QVBoxLayout;

namespace iw::file_explorer {

class PCExportDialog : public QDialog {
    Q_OBJECT
public:
    PCExportDialog(std::shared_ptr<FileExportLogic> logic, QList<FileEntity> files, QWidget* parent = nullptr);

    FileExportLogic& logic() const { return *logic_; }
    // Starts the batch (nothing before the selection is classified).
    void confirm();

private:
    QCoro::Task<> classify();
    void rebuild();
    void addProgress();
    void addResult(const ExportResult& result);
    void addChoices(int kind);
    void addNoteChoices();

    std::shared_ptr<FileExportLogic> logic_;
    QList<FileEntity> files_;
    QVBoxLayout* content_ = nullptr;
};

}  // namespace iw::file_explorer
