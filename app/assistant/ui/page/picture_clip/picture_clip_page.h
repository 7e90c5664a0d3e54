#pragma once
// "/pictureClip": the crop page of a new avatar. Under the title "Crop Image" with its "OK"
// action, the crop editor over the picked picture (a progress indicator while the render
// runs) and a bar of four buttons: turn left, turn right, mirror, reset. UI thread only.

#include <QWidget>

#include <memory>

class QPushButton;
class QStackedWidget;

namespace iw::assistant {

class CropEditor;
class PictureClipLogic;

class PictureClipPage : public QWidget {
    Q_OBJECT
public:
    explicit PictureClipPage(const QString& imagePath, QWidget* parent = nullptr);
    ~PictureClipPage() override;

    PictureClipLogic& logic() const { return *logic_; }
    CropEditor* editor() const { return editor_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* rotateLeftButton() const { return rotateLeft_; }
    QPushButton* rotateRightButton() const { return rotateRight_; }
    QPushButton* flipButton() const { return flip_; }
    QPushButton* resetButton() const { return reset_; }

private:
    std::unique_ptr<PictureClipLogic> logic_;
    CropEditor* editor_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* rotateLeft_ = nullptr;
    QPushButton* rotateRight_ = nullptr;
    QPushButton* flip_ = nullptr;
    QPushButton* reset_ = nullptr;
};

}  // namespace iw::assistant
