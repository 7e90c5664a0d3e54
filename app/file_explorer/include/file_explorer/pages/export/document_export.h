#pragma once
// The export dialog's panel for PDFs with marks: the export type (the plain PDF, format 4, or the
// PDF with its marks drawn in, format 1) and, for the latter only, the handwriting colour and the
// pages. It shows and sets the three observables it is given (the export controller's) and is
// built again whenever one of them changes. UI thread only.

#include "lib_base/ui/observable_value.h"
#include "plugin_note/activity/export/export_options.h"

#include <QWidget>

class QVBoxLayout;

namespace iw::file_explorer {

class DocumentExport : public QWidget {
    Q_OBJECT
public:
    DocumentExport(ui::ObservableValue<plugin_note::ExportHandwritingPages>& handwritingPages,
                   ui::ObservableValue<plugin_note::ExportHandwritingColor>& handwritingColor,
                   ui::ObservableValue<int>& format, QWidget* parent = nullptr);

private:
    void rebuild();
    // A choice row: its value's type tells which observable it shows and sets.
    QWidget* _getFormatItem(const QString& text, int value);
    QWidget* _getFormatItem(const QString& text, plugin_note::ExportHandwritingColor value);
    QWidget* _getFormatItem(const QString& text, plugin_note::ExportHandwritingPages value);

    ui::ObservableValue<plugin_note::ExportHandwritingPages>& handwritingPages_;
    ui::ObservableValue<plugin_note::ExportHandwritingColor>& handwritingColor_;
    ui::ObservableValue<int>& format_;
    QVBoxLayout* rows_ = nullptr;
};

}  // namespace iw::file_explorer
