/*
 * Shows the export dialog, drawing its whole content from one values struct. The constructor and
 * setValues both store the values and call rebuild, which empties the column and fills it with one
 * of three views: progress, failure message or format choice. Clicks leave through the callbacks
 * inside the values, and a newly chosen format shows here only once setValues brings it back.
 */
#include "knowledge_base/module/export/pc_export_dialog.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/loading_spinner.h"
#include "plugin_note/activity/dialogs/export_panel.h"

#include <QVBoxLayout>

namespace iw::knowledge_base {

namespace panel = plugin_note::export_panel;

PCExportDialog::PCExportDialog(ExportDialogValues values, QWidget* parent) : QDialog(parent), values_(std::move(values)) {
    setObjectName(QStringLiteral("knowledgeExportDialog"));
    panel::stylePanel(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 16);
    column_->setSpacing(0);
    rebuild();
}

void PCExportDialog::setValues(ExportDialogValues values) {
    values_ = std::move(values);
    rebuild();
}

void PCExportDialog::rebuild() {
    panel::clear(column_);
    column_->addWidget(panel::titleRow(values_.title, [this] { ui::closeDialog(this, false); }));
    // A running export wins over a stored result, so a message from an earlier attempt stays
    // hidden while the spinner turns.
    if (values_.exporting) {
        auto* spinner = new ui::LoadingSpinner;
        spinner->setObjectName(QStringLiteral("exportSpinner"));
        column_->addWidget(spinner, 0, Qt::AlignHCenter);
        if (values_.progressText && !values_.progressText->isEmpty()) {
            QLabel* progress = panel::bodyText(*values_.progressText);
            progress->setAlignment(Qt::AlignHCenter);
            column_->addWidget(progress);
        }
    } else if (values_.result) {
        column_->addWidget(panel::bodyText(iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {values_.result->message})));
    } else {
        column_->addWidget(panel::caption(iw::tr(QStringLiteral("txt_export_format"))));
        for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("txt")}) {
            // The row shows "PDF" but hands "pdf" to the callback. The format is captured by value
            // because the loop variable is gone by the time of the click.
            column_->addWidget(panel::choiceRow(format.toUpper(), format == values_.format, [this, format] {
                if (values_.onFormat) values_.onFormat(format);
            }));
        }
        column_->addSpacing(16);
        column_->addWidget(panel::actions([this] { ui::closeDialog(this, false); }, [this] {
            if (values_.onConfirm) values_.onConfirm();
        }));
    }
    // The three views differ in height, so the dialog is fitted again after each rebuild.
    adjustSize();
}

}  // namespace iw::knowledge_base
