/*
 * Builds the options shown for exporting marked documents: two export types and, for the second, a
 * colour and a choice of pages. The widget stores no choice itself but refers to three observable
 * values passed in, which must outlive its use. A click sets one value, that value's notifier
 * calls rebuild, and rebuild draws the rows again from the current values.
 */
#include "file_explorer/pages/export/document_export.h"

#include "file_explorer/pages/export/file_export_logic.h"

#include "lib_base/translation.h"
#include "plugin_note/activity/dialogs/export_panel.h"

#include <QDebug>
#include <QVBoxLayout>

namespace iw::file_explorer {

using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;
namespace panel = plugin_note::export_panel;

DocumentExport::DocumentExport(ui::ObservableValue<ExportHandwritingPages>& handwritingPages,
                               ui::ObservableValue<ExportHandwritingColor>& handwritingColor, ui::ObservableValue<int>& format,
                               QWidget* parent)
    : QWidget(parent), handwritingPages_(handwritingPages), handwritingColor_(handwritingColor), format_(format) {
    setObjectName(QStringLiteral("documentExport"));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    for (ui::ObservableNotifier* notifier : {handwritingPages_.notifier(), handwritingColor_.notifier(), format_.notifier()})
        connect(notifier, &ui::ObservableNotifier::changed, this, &DocumentExport::rebuild);
    // The notifiers report changes only, so the first set of rows has to be drawn directly.
    rebuild();
}

void DocumentExport::rebuild() {
    qDebug().noquote() << "exportDirect.value " << format_.value();
    // Without clearing first, each change would add another set of rows below the old one.
    panel::clear(rows_);
    rows_->addWidget(panel::caption(iw::tr(QStringLiteral("document_export_type_title"))));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("file_explorer_export_item_pdf")), formatNote));
    // In this panel formatPng produces no image: FileExportLogic::exportFile sends a marked PDF
    // with any format other than formatNote to exportDoc.
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("file_explorer_export_item_pdf_with_annotations")), formatPng));
    // With formatNote the file is copied as it is, so colour and pages would have no effect and
    // their rows are left out.
    if (format_.value() == formatNote) return;
    rows_->addWidget(panel::caption(iw::tr(QStringLiteral("document_export_color_title"))));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("document_export_original")), ExportHandwritingColor::original));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("document_export_blue")), ExportHandwritingColor::blue));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("document_export_red")), ExportHandwritingColor::red));
    rows_->addWidget(panel::caption(iw::tr(QStringLiteral("document_export_pages_title"))));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("document_export_all_page")), ExportHandwritingPages::all));
    rows_->addWidget(_getFormatItem(iw::tr(QStringLiteral("document_export_mark_page")), ExportHandwritingPages::mark));
}

QWidget* DocumentExport::_getFormatItem(const QString& text, int value) {
    return panel::choiceRow(text, format_.value() == value, [this, value] { format_.setValue(value); });
}

QWidget* DocumentExport::_getFormatItem(const QString& text, ExportHandwritingColor value) {
    return panel::choiceRow(text, handwritingColor_.value() == value, [this, value] { handwritingColor_.setValue(value); });
}

QWidget* DocumentExport::_getFormatItem(const QString& text, ExportHandwritingPages value) {
    return panel::choiceRow(text, handwritingPages_.value() == value, [this, value] { handwritingPages_.setValue(value); });
}

}  // namespace iw::file_explorer
