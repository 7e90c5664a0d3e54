#pragma once
// Picks one picture from the user's files and hands back a JPEG copy that fits a largest size
// (never enlarged). UI thread only.

#include "core/iw_error.h"

#include <QImage>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::image_picker {

// The picked file could not be read or its copy not written.
class ImagePickError : public IwError {
public:
    using IwError::IwError;
};

struct PickLimits {
    int maxWidth = 0;
    int maxHeight = 0;
    int quality = 100;  // of the JPEG copy
};

class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    // The path of the copy, or none when the user cancels. Throws ImagePickError.
    virtual QCoro::Task<std::optional<QString>> pickImage(PickLimits limits) = 0;
};

// The picture scaled down to fit the limits (kept as it is when it fits).
QImage fitted(const QImage& picture, const PickLimits& limits);

// Picks with Qt's file dialog for pictures; the copies go into the folder.
class FileDialogImagePicker : public ImagePicker {
public:
    explicit FileDialogImagePicker(QString copyFolder);
    QCoro::Task<std::optional<QString>> pickImage(PickLimits limits) override;

private:
    QString copyFolder_;
    int copies_ = 0;
};

}  // namespace iw::image_picker
