#include <plugin_note/activity/export/file_dialogs.h>

#include <lib_base/ui/dialog_presenter.h>

#include <QFileDialog>
#include <QPointer>

#include <memory>

namespace iw::plugin_note {
namespace {

FileDialogs* installedDialogs = nullptr;

// Shows the dialog window-modal and waits for it without blocking the event loop; none when it
// was cancelled or its window went away. The wait settles through the presenter's own object:
// a wait on the dialog's own signals is dropped when the dialog deletes itself.
QCoro::Task<std::optional<QString>> chosen(QFileDialog* made) {
    QPointer<QFileDialog> dialog(made);
    // The answer is taken while the dialog still exists: the presenter deletes it once closed.
    auto picked = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, picked](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) *picked = dialog->selectedFiles().first();
    });
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(dialog->parentWidget(), dialog, ui::Dismissible::Yes);
    co_await std::move(showing);
    co_return *picked;
}

}  // namespace

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(QWidget* parent, QString title, QString extension,
                                                            QString suggestedName) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("*.") + extension);
    dialog->setDefaultSuffix(extension);
    dialog->selectFile(suggestedName);
    return chosen(dialog);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::folder(QWidget* parent, QString title) {
    auto* dialog = new QFileDialog(parent, title);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return chosen(dialog);
}

FileDialogs& fileDialogs() {
    static QtFileDialogs desktop;
    return installedDialogs != nullptr ? *installedDialogs : desktop;
}

void setFileDialogs(FileDialogs* dialogs) { installedDialogs = dialogs; }

}  // namespace iw::plugin_note
