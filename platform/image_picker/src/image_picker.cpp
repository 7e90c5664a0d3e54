#include "image_picker/image_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <qcoro/qcorosignal.h>

namespace iw::image_picker {

QImage fitted(const QImage& picture, const PickLimits& limits) {
    if (picture.width() <= limits.maxWidth && picture.height() <= limits.maxHeight) return picture;
    return picture.scaled(limits.maxWidth, limits.maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

FileDialogImagePicker::FileDialogImagePicker(QString copyFolder) : copyFolder_(std::move(copyFolder)) {}

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImage(PickLimits limits) {
    // The dialog is the program's own, so it looks the same on every desktop.
    QFileDialog dialog(nullptr, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                       QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog.setObjectName(QStringLiteral("imagePickerDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Modal to the whole program: with no owner window, open() would block nothing, and a second
    // press of the button that asked for a picture would open a second picker.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const int result = co_await qCoro(&dialog, &QFileDialog::finished);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) co_return std::nullopt;
    const QString picked = dialog.selectedFiles().front();
    QImageReader reader(picked);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) throw ImagePickError(QStringLiteral("the picked picture cannot be read: ") + reader.errorString());
    const QString copy = QDir(copyFolder_).filePath(QStringLiteral("picked_%1.jpg").arg(++copies_));
    if (!fitted(picture, limits).save(copy, "JPEG", limits.quality)) throw ImagePickError(QStringLiteral("the copy cannot be written to ") + copy);
    co_return copy;
}

}  // namespace iw::image_picker
