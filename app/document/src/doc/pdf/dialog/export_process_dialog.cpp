/*
 * Presents a running export from a shared state object and tears down and rebuilds the whole
 * dialog content each time the title, progress, message or finished flag changes. The bottom right
 * button has two roles, chosen by the finished flag: it cancels a running export and acknowledges
 * a finished one. The dialog never stops the export itself; it only raises the cancelled flag in
 * the shared state and closes. Once an export has finished with a file path, a second button
 * closes the dialog and reveals that file.
 */
#include "document/doc/pdf/dialog/export_process_dialog.h"

#include "lib_base/guarded_context.h"
#include "lib_base/reveal_exported.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "plugin_note/activity/dialogs/export_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace iw::document {
namespace {

namespace panel = plugin_note::export_panel;

constexpr int kButtonWidth = 140;
constexpr int kProgressSteps = 1000;

}  // namespace

// Shares ownership of the state, so the raw pointer used for connecting stays valid as long as the
// dialog exists. The exported path is not among the watched values, so it has to be set before the
// finished flag changes for the open button to appear in that rebuild.
ExportProcessDialog::ExportProcessDialog(std::shared_ptr<ExportProcessState> state, QWidget* parent)
    : QDialog(parent), state_(std::move(state)) {
    setObjectName(QStringLiteral("exportProcessDialog"));
    panel::stylePanel(this);
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 16, 0, 16);
    body_->setSpacing(0);
    ExportProcessState* watched = state_.get();
    for (ui::ObservableNotifier* notifier : {watched->title.notifier(), watched->progress.notifier(), watched->message.notifier()})
        connect(notifier, &ui::ObservableNotifier::changed, this, &ExportProcessDialog::rebuild);
    connect(&watched->finished, &ui::ObservableBool::valueChanged, this, &ExportProcessDialog::rebuild);
    // Draws the current values at once, since the signals only report later changes.
    rebuild();
}

// The result is true for a finished export, also one that ended without a file, and false when the
// press cancels a running one. The dialog closes without waiting for the export to react to the
// flag.
void ExportProcessDialog::pressMain() {
    if (!state_->finished.value()) state_->cancelled.setValue(true);
    ui::closeDialog(this, state_->finished.value());
}

void ExportProcessDialog::openExportedPath() {
    // Copied before closing, so that the detached task needs neither this dialog nor its state.
    const QString path = state_->exportedPath;
    ui::closeDialog(this, true);
    startDetached(revealExportedFile(path));
}

void ExportProcessDialog::rebuild() {
    // Everything below is appended to the layout, so the previous content must go first or each
    // update would stack another copy under it.
    panel::clear(body_);
    const bool finished = state_->finished.value();
    auto* title = new QLabel(state_->title.value());
    title->setObjectName(QStringLiteral("processTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: black; font-size: 18px;"));
    body_->addWidget(title);
    auto* message = new QLabel(state_->message.value());
    message->setObjectName(QStringLiteral("processMessage"));
    message->setWordWrap(true);
    message->setContentsMargins(panel::kInset, 12, panel::kInset, 8);
    message->setStyleSheet(QStringLiteral("color: #383838; font-size: 14px;"));
    // Wrapped at the panel's width: a long path takes the lines it needs.
    message->setFixedWidth(panel::kMaxWidth);
    // Applies the style sheet's 14px font before measuring; otherwise the height could be worked
    // out for the default font and cut off or pad the text.
    message->ensurePolished();
    message->setFixedHeight(message->heightForWidth(panel::kMaxWidth));
    body_->addWidget(message);
    if (!finished) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("processBar"));
        bar->setRange(0, kProgressSteps);
        // Maps the fraction to the bar's integer range: 0.375 becomes 375, and a value such as 1.2
        // is clamped to 1000.
        bar->setValue(static_cast<int>(std::clamp(state_->progress.value(), 0.0, 1.0) * kProgressSteps));
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        auto* inset = new QHBoxLayout;
        inset->setContentsMargins(panel::kInset, 4, panel::kInset, 4);
        inset->addWidget(bar);
        // The bar was created without a parent and gets the dialog as its parent here, when the
        // nested layout joins the main one.
        body_->addLayout(inset);
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    body_->addSpacing(12);
    body_->addWidget(divider);
    body_->addSpacing(12);

    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(panel::kInset, 0, panel::kInset, 0);
    actions->setSpacing(12);
    // A failed export finishes without a file to show.
    if (finished && !state_->exportedPath.isEmpty()) {
        QPushButton* open = panel::button(iw::tr(QStringLiteral("file_explorer_open_file_path")), panel::ButtonStyle::outlined);
        open->setObjectName(QStringLiteral("processOpenPath"));
        open->setFixedWidth(kButtonWidth);
        // A translation wider than 124 pixels is cut with an ellipsis, because the button does not
        // grow with its text.
        open->setText(open->fontMetrics().elidedText(open->text(), Qt::ElideRight, kButtonWidth - 16));
        connect(open, &QPushButton::clicked, this, &ExportProcessDialog::openExportedPath);
        actions->addWidget(open);
    } else {
        // Holds the place of the missing button, so that the row needs a similar width in both
        // cases.
        actions->addSpacing(kButtonWidth);
    }
    actions->addStretch(1);
    QPushButton* main = panel::button(iw::tr(finished ? QStringLiteral("document_export_ok") : QStringLiteral("document_export_cancel")),
                                      panel::ButtonStyle::filled);
    main->setObjectName(QStringLiteral("processMain"));
    main->setFixedWidth(kButtonWidth);
    connect(main, &QPushButton::clicked, this, &ExportProcessDialog::pressMain);
    actions->addWidget(main);
    body_->addLayout(actions);
    // The height changes between rebuilds, as the message may wrap to more lines and the bar
    // disappears at the end.
    adjustSize();
}

}  // namespace iw::document
