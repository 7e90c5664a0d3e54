#pragma once
// The knowledge base's export dialog, in the look of the other export panels: its title, then
// while exporting a progress ring with the progress text, else the formats "PDF" and "TXT" (a tap
// calls `onFormat` with "pdf" or "txt") with Cancel and Confirm (`onConfirm`), or, once the export
// has failed, the failure text. The export page owns the values and hands the dialog new ones
// whenever one changes. UI thread only.

#include "knowledge_base/module/export/export_result.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace iw::knowledge_base {

struct ExportDialogValues {
    QString title;
    bool exporting = false;
    std::optional<ExportResult> result{};
    std::optional<QString> progressText{};
    QString format = QStringLiteral("pdf");
    std::function<void()> onConfirm{};
    std::function<void(QString)> onFormat{};
};

class PCExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit PCExportDialog(ExportDialogValues values, QWidget* parent = nullptr);
    void setValues(ExportDialogValues values);

private:
    void rebuild();

    ExportDialogValues values_;
    QVBoxLayout* column_ = nullptr;
};

}  // namespace iw::knowledge_base
