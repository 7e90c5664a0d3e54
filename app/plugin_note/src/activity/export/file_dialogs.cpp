#include <plugin_note/activity/export/file_dialogs.h>

#include <QFileDialog>
#include <QPointer>
#include <qcoro/qcorosignal.h>

#include <memory>

namespace iw::plugin_note {
namespace {

FileDialogs* installed = nullptr;

// Shows the dialog window-modal and waits for it without blocking the event loop; none when it
// was cancelled or its window went away.
QCoro::Task<std::optional<QString>> chosen(QFileDialog* made) {
    QPointer<QFileDialog> dialog(made);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The answer is taken while the dialog still exists: it deletes itself once closed.
    auto picked = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, picked](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) *picked = dialog->selectedFiles().first();
    });
    dialog->open();
    co_await qCoro(dialog.data(), &QObject::destroyed);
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
    return installed != nullptr ? *installed : desktop;
}

void setFileDialogs(FileDialogs* dialogs) { installed = dialogs; }

}  // namespace iw::plugin_note
