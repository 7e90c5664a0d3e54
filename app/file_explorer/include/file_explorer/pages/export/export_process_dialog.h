#pragma once
// The PDF reader's export progress: the title, the message and, until the export has finished,
// a progress bar; below a divider, once finished, a button that shows the exported file in the
// file manager, and the main button (cancel while it runs, which sets `cancelled`; OK once
// finished), which closes the dialog. The export owns the state and sets it on the UI thread.

#include "lib_base/ui/observable_bool.h"
#include "lib_base/ui/observable_value.h"

#include <QDialog>
#include <QString>

#include <memory>

class QVBoxLayout;

namespace iw::file_explorer {

struct ExportProcessState {
    ui::ObservableValue<QString> title;
    ui::ObservableValue<double> progress{0.0};  // 0 to 1
    ui::ObservableValue<QString> message;
    ui::ObservableBool finished;
    ui::ObservableBool cancelled;
    QString exportedPath;  // the file the export wrote, shown once finished
};

class ExportProcessDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportProcessDialog(std::shared_ptr<ExportProcessState> state, QWidget* parent = nullptr);

    // The main button: cancels a running export, then closes the dialog.
    void pressMain();
    // Closes the dialog and shows the exported file in the file manager.
    void openExportedPath();

private:
    void rebuild();

    std::shared_ptr<ExportProcessState> state_;
    QVBoxLayout* body_ = nullptr;
};

}  // namespace iw::file_explorer
