/*
 * Shows the export dialog, whose single content area holds an empty text, the choices, the
 * progress or the result. Apart from the file list, the state lives in the shared FileExportLogic,
 * and a change in a watched value calls rebuild, which clears the area and draws the view that
 * fits. The constructor starts classify, which sets exportKind and so brings up the choices.
 * confirm then passes the files to batchExport, whose state changes move the dialog on to progress
 * and result.
 */
#include "file_explorer/pages/export/pc_export_dialog.h"

#include "reveal_exported.h"

#include "file_explorer/file_kinds.h"
#include "file_explorer/middle_elided_label.h"
#include "file_explorer/pages/export/document_export.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/loading_spinner.h"
#include "plugin_note/activity/dialogs/export_panel.h"
#include "plugin_note/activity/utils/myscript_lang_export_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::file_explorer {
namespace {

namespace panel = plugin_note::export_panel;

// A line at the panel's inset that cuts the middle of a text too long for it.
QWidget* elidedLine(QWidget* line, const QString& text, const QColor& color) {
    auto* label = new MiddleElidedLabel(text);
    // A style sheet: the panel's own style sheet overrides a palette set on its children.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    // Installing the layout on the line makes the line the parent of the label, which is then
    // deleted with it.
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(panel::kInset, 4, panel::kInset, 4);
    layout->addWidget(label);
    return line;
}

QWidget* pathLink(const QString& path) {
    // The path is captured by value because the click comes long after this function has returned.
    // The task can be started detached, since revealExported handles standard exceptions itself.
    auto* link = new panel::Tappable([path] { startDetached(revealExported(path)); });
    link->setObjectName(QStringLiteral("exportedPath"));
    // The label may cut the middle of the path, so the tooltip carries it in full.
    link->setToolTip(path);
    return elidedLine(link, path, QColor(panel::kAccent));
}

}  // namespace

PCExportDialog::PCExportDialog(std::shared_ptr<FileExportLogic> logic, QList<FileEntity> files, QWidget* parent)
    : QDialog(parent), logic_(std::move(logic)), files_(std::move(files)) {
    setObjectName(QStringLiteral("pcExportDialog"));
    content_ = panel::framePanel(this, iw::tr(QStringLiteral("txt_Export_settings"))).content;

    FileExportLogic* state = logic_.get();
    for (ui::ObservableNotifier* notifier : {state->format.notifier(), state->pngScale.notifier(), state->currentFileName.notifier(),
                                             state->exportResult.notifier()})
        connect(notifier, &ui::ObservableNotifier::changed, this, &PCExportDialog::rebuild);
    // These two report through signals of their own instead of an ObservableNotifier, so they
    // cannot join the loop above.
    connect(&state->exporting, &ui::ObservableBool::valueChanged, this, &PCExportDialog::rebuild);
    connect(state->progress.get(), &note::ExportProgress::changed, this, &PCExportDialog::rebuild);
    connect(state, &FileExportLogic::langPackMissing, this, [this] {
        // The new dialog is given this dialog's parent, not this dialog, because this one is
        // closed in the next step.
        startDetached(plugin_note::MyScriptLangExportHelper::showLangPackMissingDialog(parentWidget()));
        ui::closeDialog(this, false);
    });
    // Draws something at once, because classify may have to wait on the files before it can draw
    // the choices.
    rebuild();
    startDetached(classify());
}

// Notes alone give kindNotes, PDFs with marks alone give kindMarkedPdfs, and one marked PDF beside
// a file without marks gives kindMixed. An empty list counts as notes, because all_of is true for
// it.
QCoro::Task<> PCExportDialog::classify() {
    QPointer<PCExportDialog> self(this);
    // The loop reads a local copy, since the dialog and its list may be destroyed while a file is
    // being examined.
    const QList<FileEntity> files = files_;
    int kind = kindNotes;
    if (!std::all_of(files.begin(), files.end(), [](const FileEntity& file) { return isNote(file); })) {
        kind = kindMarkedPdfs;
        for (const FileEntity& file : files) {
            QCoro::Task<bool> asking = isPdfWithMark(file);
            if (co_await std::move(asking)) continue;
            kind = kindMixed;
            // One file that does not fit settles the answer, so the rest are not examined.
            break;
        }
    }
    if (!self) co_return;
    logic_->exportKind = kind;
    // Setting exportKind triggers none of the connected signals, so the redraw has to be asked for
    // here.
    rebuild();
}

// The dialog passes itself as the parent for the folder and password dialogs and stays open while
// the batch runs.
void PCExportDialog::confirm() { startDetached(logic_->batchExport(files_, this)); }

// The order of the tests decides the view. Progress comes first because the kind is still set
// during an export, and a result comes before the kind so that the choices do not return once the
// export has ended.
void PCExportDialog::rebuild() {
    panel::clear(content_);
    if (logic_->exporting.value()) addProgress();
    else if (const std::optional<ExportResult>& result = logic_->exportResult.value()) addResult(*result);
    else if (logic_->exportKind) addChoices(*logic_->exportKind);
    else content_->addWidget(panel::bodyText(QString()));
    // The views differ in height, so the window is fitted again after each redraw.
    adjustSize();
}

void PCExportDialog::addProgress() {
    auto* spinner = new ui::LoadingSpinner;
    spinner->setObjectName(QStringLiteral("exportSpinner"));
    content_->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* name = new QWidget;
    name->setObjectName(QStringLiteral("exportFileName"));
    content_->addWidget(elidedLine(name, logic_->currentFileName.value(), QColor(0x1f, 0x1f, 0x1f)));
    QLabel* progress = panel::bodyText(logic_->progress->progressTxt());
    progress->setAlignment(Qt::AlignHCenter);
    content_->addWidget(progress);
}

// The message has two meanings: an error text after a failure, and a list of paths separated by
// line breaks after a success.
void PCExportDialog::addResult(const ExportResult& result) {
    if (!result.success) {
        // PNG and PDF exports can fail with an empty message, which would leave the hint without a
        // reason.
        const QString message = result.message.isEmpty() ? QStringLiteral("unknown") : result.message;
        content_->addWidget(panel::bodyText(iw::trArgs(QStringLiteral("file_explorer_export_hint_fail"), {message})));
        return;
    }
    content_->addWidget(panel::bodyText(iw::tr(QStringLiteral("file_explorer_export_hint_success"))));
    // A message holding two paths gives two links. Skipping empty parts means that an empty
    // message adds no link.
    for (const QString& path : result.message.split(u'\n', Qt::SkipEmptyParts)) content_->addWidget(pathLink(path));
}

void PCExportDialog::addChoices(int kind) {
    const QString count = QString::number(files_.size());
    if (kind == kindNotes) {
        addNoteChoices();
    } else if (kind == kindMarkedPdfs) {
        content_->addWidget(panel::bodyText(iw::trArgs(QStringLiteral("file_explorer_export_hint_doc"), {count})));
        // The panel gets references to the values inside the logic, so a choice made there is what
        // exportFile reads later, and it survives a redraw.
        content_->addWidget(new DocumentExport(logic_->handwritingPages, logic_->handwritingColor, logic_->format));
    } else {
        // A mixed selection gets no options, because its files are copied unchanged.
        content_->addWidget(panel::bodyText(iw::trArgs(QStringLiteral("file_explorer_export_hint_share"), {count})));
    }
    content_->addSpacing(16);
    content_->addWidget(panel::actions([this] { ui::closeDialog(this, false); }, [this] { confirm(); }));
}

void PCExportDialog::addNoteChoices() {
    struct Choice {
        QString text;
        int value;
    };
    content_->addWidget(panel::caption(iw::tr(QStringLiteral("txt_export_format"))));
    const QList<Choice> formats{{QStringLiteral("NOTE"), formatNote},
                                {QStringLiteral("PNG"), formatPng},
                                {QStringLiteral("PDF"), formatPdf},
                                {QStringLiteral("TXT"), formatTxt}};
    FileExportLogic* state = logic_.get();
    // Each callback copies the number, because the list is local and gone by the time a row is
    // clicked. The click sets the format, and its notifier redraws the rows with the new mark.
    for (const Choice& choice : formats)
        content_->addWidget(panel::choiceRow(choice.text, state->format.value() == choice.value,
                                             [state, value = choice.value] { state->format.setValue(value); }));
    // The size is used by the PNG export alone, so the other formats end here.
    if (state->format.value() != formatPng) return;
    content_->addWidget(panel::caption(iw::tr(QStringLiteral("txt_size"))));
    // The number beside each label is the scale factor handed to the export: the 200 entry stores
    // 2 and the 400 entry stores 4.
    const QList<Choice> sizes{{iw::tr(QStringLiteral("txt__100")), 1}, {iw::tr(QStringLiteral("txt__200")), 2},
                              {iw::tr(QStringLiteral("txt__400")), 4}};
    for (const Choice& choice : sizes)
        content_->addWidget(panel::choiceRow(choice.text, state->pngScale.value() == choice.value,
                                             [state, value = choice.value] { state->pngScale.setValue(value); }));
}

}  // namespace iw::file_explorer
