/*
 * Shows the text and bar of a running export and closes itself when the export stops. It shares a
 * progress object and a running flag with its creator; a change in either calls rebuild(), which
 * refreshes the display and, once the flag is false, closes the dialog a single time. Cancel works
 * through the same flag.
 */
#include <plugin_note/activity/dialogs/export_progress_dialog.h>

#include <lib_base/alog.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace iw::plugin_note {

// progress and running must not be null, as both are used without a check; cancelExport may be
// empty.
ExportProgressDialog::ExportProgressDialog(QString title, std::shared_ptr<note::ExportProgress> progress,
                                           std::shared_ptr<ui::ObservableBool> running, std::function<void()> cancelExport,
                                           QWidget* parent)
    : QDialog(parent), progress_(std::move(progress)), running_(std::move(running)), cancelExport_(std::move(cancelExport)) {
    setObjectName(QStringLiteral("exportProgressDialog"));
    setStyleSheet(QStringLiteral("QDialog#exportProgressDialog { background: white; }"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);

    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("exportProgressTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("color: #383838; font-size: 18px;"));
    column->addWidget(titleLabel);
    column->addSpacing(16);

    text_ = new QLabel;
    text_->setStyleSheet(QStringLiteral("color: #868686; font-size: 14px;"));
    column->addWidget(text_);
    column->addSpacing(10);

    bar_ = new QProgressBar;
    // Thousandths rather than percent, so the bar moves in finer steps.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setStyleSheet(QStringLiteral("QProgressBar { border: none; border-radius: 3px; background: #EFEFEF; }"
                                       " QProgressBar::chunk { border-radius: 3px; background: #368BC1; }"));
    column->addWidget(bar_);
    column->addSpacing(20);

    cancel_ = new QPushButton(iw::tr(QStringLiteral("txt_cancel")));
    cancel_->setObjectName(QStringLiteral("exportProgressCancel"));
    cancel_->setFixedHeight(42);
    cancel_->setCursor(Qt::PointingHandCursor);
    cancel_->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #383838; border-radius: 4px; background: transparent;"
                                          " color: #383838; font-size: 16px; }"));
    column->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Clearing the flag is what closes the dialog, by way of valueChanged and rebuild(); the
        // callback then lets the owner stop the work.
        running_->setValue(false);
        if (cancelExport_) cancelExport_();
    });

    connect(progress_.get(), &note::ExportProgress::changed, this, &ExportProgressDialog::rebuild);
    connect(running_.get(), &ui::ObservableBool::valueChanged, this, &ExportProgressDialog::rebuild);
    // Shows the present state at once instead of waiting for the first change signal.
    rebuild();
}

void ExportProgressDialog::rebuild() {
    text_->setText(progress_->progressTxt());
    // Scales the fraction to the bar's range and rounds: 0.4567 becomes 456.7, plus 0.5 is cut to
    // 457.
    bar_->setValue(static_cast<int>(progress_->progress() * 1000.0 + 0.5));
    if (running_->value() || closing_) return;
    // Set before closing, because resetting the progress below emits its change signal and can
    // enter rebuild() again, which then stops at the check above.
    closing_ = true;
    try {
        ui::closeDialog(this, false);
        // Puts the shared progress back to zero but keeps its text.
        progress_->set(0.0, progress_->progressTxt());
    } catch (const std::exception& error) {
        ALog(QStringLiteral("export progress dialog close error:") + QString::fromUtf8(error.what()));
    }
}

}  // namespace iw::plugin_note
