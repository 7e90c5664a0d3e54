#pragma once
// Where the profile gets the picture for a new avatar: the system's file-open dialog for one
// "jpg", "jpeg" or "png" file, modal over its owner. Another picker registered in the
// dependency registry (a test's) takes its place. UI thread only.

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace iw::assistant {

class PhotoPicker {
public:
    virtual ~PhotoPicker() = default;
    // The chosen file's path, none when the dialog closed without a choice.
    virtual std::optional<QString> pickPhoto(QWidget* owner) = 0;
};

// The registered picker, else the system dialog.
std::shared_ptr<PhotoPicker> photoPicker();

}  // namespace iw::assistant
