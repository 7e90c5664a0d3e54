/*
 * Draws the controller's state by building the whole content anew each time the controller signals
 * a change. Data goes one way: the labels, bar and buttons are filled from the controller's
 * getters, and clicks only call back into it, whose next signal then brings the new layout. The
 * dialog keeps no progress of its own, just pointers into the content now shown.
 */
#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_dialog.h"

#include "assistant/ui/page/settings/sync_directory/sync_directory_migration_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/sync_directory/sync_directory_path_views.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QPushButton* dialogButton(const QString& text, bool filled) {
    auto* button = new QPushButton(text);
    button->setMinimumHeight(42);
    button->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; padding: 0 16px; }")
                                       .arg(ui::uiTheme().primary.name(), ui::uiTheme().onPrimary.name())
                                 : QStringLiteral("QPushButton { background: #eeeeee; border: none; border-radius: 4px; padding: 0 16px; }"));
    return button;
}

}  // namespace

SyncDirectoryMigrationDialog::SyncDirectoryMigrationDialog(std::shared_ptr<SyncDirectoryMigrationLogic> logic, QWidget* parent)
    : QDialog(parent), logic_(std::move(logic)) {
    setModal(true);
    setFixedWidth(360);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(logic_.get(), &SyncDirectoryMigrationLogic::changed, this, &SyncDirectoryMigrationDialog::rebuild);
    // The signal tells only of later changes, so the present state is drawn once here.
    rebuild();
}

// QDialog would answer Escape with reject() and close while the run goes on.
void SyncDirectoryMigrationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // only its buttons end it
    QDialog::keyPressEvent(event);
}

QPushButton* SyncDirectoryMigrationDialog::button(const QString& text) const {
    // Searches the present content only, so buttons of a replaced layout that still await deletion
    // aren't found.
    for (QPushButton* candidate : content_->findChildren<QPushButton*>())
        if (candidate->text() == text) return candidate;
    return nullptr;
}

void SyncDirectoryMigrationDialog::rebuild() {
    if (content_) {
        layout()->removeWidget(content_);
        content_->hide();
        // Deletion waits for the event loop because a rebuild can start inside a click of one of
        // these buttons: Retry calls retry(), which emits changed before the click handler
        // returns. The content is hidden first, so it doesn't show beside the new one.
        content_->deleteLater();
    }
    // The failure layout makes neither, so null keeps their getters from returning widgets about
    // to be deleted.
    bar_ = nullptr;
    count_ = nullptr;
    content_ = new QWidget();
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    title_ = new QLabel(logic_->pageTitle());
    title_->setAlignment(Qt::AlignCenter);
    QFont heading = title_->font();
    heading.setBold(true);
    heading.setPixelSize(17);
    title_->setFont(heading);
    column->addWidget(title_);

    status_ = new QLabel(logic_->statusText());
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(12);
    const auto t = [](const char* key) { return iw::tr(QString::fromLatin1(key)); };
    if (logic_->failed()) {
        column->addWidget(status_);
        QPushButton* back = dialogButton(t("assistant_sync_directory_back_button"), false);
        QPushButton* retry = dialogButton(t("assistant_sync_directory_retry_button"), true);
        connect(back, &QPushButton::clicked, this, [logic = logic_] { logic->goBack(); });
        // startDetached lets the click return while the retry goes on; the captured shared pointer
        // keeps the controller alive as long as the button.
        connect(retry, &QPushButton::clicked, this, [logic = logic_] { startDetached(logic->retry()); });
        buttons->addWidget(back, 1);
        buttons->addWidget(retry, 1);
    } else {
        bar_ = new QProgressBar();
        bar_->setRange(0, 1000);
        // Progress 0.25 becomes 250 of 1000; fractions are cut off.
        bar_->setValue(static_cast<int>(logic_->progress() * 1000));
        bar_->setTextVisible(false);
        bar_->setFixedHeight(6);
        column->addWidget(bar_);
        count_ = new QLabel(QString::number(logic_->processedCount()) + QStringLiteral(" / ") + QString::number(logic_->totalCount()));
        count_->setAlignment(Qt::AlignCenter);
        column->addWidget(count_);
        // Empty until a step of the move names a path, and throughout a switch to an empty target.
        if (!logic_->currentItem().isEmpty()) column->addWidget(new SyncDirectoryPathText(logic_->currentItem()));
        column->addWidget(status_);
        if (logic_->canCancel()) {
            QPushButton* cancel = dialogButton(t("assistant_buttons_cancel"), false);
            connect(cancel, &QPushButton::clicked, this, [logic = logic_] { logic->cancelMigration(); });
            buttons->addWidget(cancel, 1);
        }
        buttons->addWidget(dialogButton(t("assistant_sync_directory_migration_please_wait"), true), 1);
    }
    column->addLayout(buttons);
    layout()->addWidget(content_);
    // The width is fixed, so this fits the height alone to the new content.
    adjustSize();
}

}  // namespace iw::assistant
