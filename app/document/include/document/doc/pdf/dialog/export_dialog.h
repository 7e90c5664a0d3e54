#pragma once
// The PDF reader's export dialog: the handwriting colour (original, blue, red), the pages (all,
// annotated, custom) and, while custom is chosen, a page field that keeps only 0-9, ",", "-"
// and the full-width comma. OK checks the choice (a custom list must be valid; annotated pages
// need marks, else a toast) and on success closes the dialog and calls the confirm callback
// with the choices and the custom pages. (The note viewer's dialog of the same name is its own.)

#include "plugin_note/activity/export/export_options.h"

#include "lib_base/ui/observable_value.h"

#include <QDialog>
#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace iw::document {

using ExportConfirm = std::function<void(plugin_note::ExportHandwritingType, plugin_note::ExportHandwritingColor,
                                         plugin_note::ExportHandwritingPages, QList<int>)>;

class WindowsExportDialog : public QDialog {
    Q_OBJECT
public:
    WindowsExportDialog(ExportConfirm onConfirm, int pageCount, bool canExportMark, QWidget* parent = nullptr);

    plugin_note::ExportHandwritingColor color() const { return color_.value(); }
    plugin_note::ExportHandwritingPages pages() const { return pages_.value(); }
    void tapColor(plugin_note::ExportHandwritingColor value) { color_.setValue(value); }
    void tapPages(plugin_note::ExportHandwritingPages value) { pages_.setValue(value); }
    // The page field ("exportPageField"), there while custom is chosen.
    QLineEdit* pageField() const { return field_; }
    void confirm();

    // The typed list is valid for the page count; otherwise the toast of its first fault.
    bool _checkCustomizePages();

private:
    void rebuild();

    ExportConfirm onConfirm_;
    int pageCount_;
    bool canExportMark_;
    ui::ObservableValue<plugin_note::ExportHandwritingColor> color_{plugin_note::ExportHandwritingColor::original};
    ui::ObservableValue<plugin_note::ExportHandwritingPages> pages_{plugin_note::ExportHandwritingPages::all};
    QString pageText_;
    QVBoxLayout* rows_ = nullptr;
    QLineEdit* field_ = nullptr;
};

// Shows a WindowsExportDialog over the context's window, modal, not closed by a tap outside it;
// completes when it closes.
class ExportDialog {
public:
    ExportDialog(ExportConfirm onConfirm, int pageCount, bool canExportMark)
        : onConfirm_(std::move(onConfirm)), pageCount_(pageCount), canExportMark_(canExportMark) {}
    QCoro::Task<> show(QWidget* context) const;

private:
    ExportConfirm onConfirm_;
    int pageCount_;
    bool canExportMark_;
};

}  // namespace iw::document
