#pragma once
// CameraView: the live camera on the capture page: the preview covering the view, the grid,
// and a row of the library button, the shutter and the torch. It opens the camera when it is
// made, follows the application's lifecycle and releases the camera when it goes.

#include "knowledge_base/module/take_photo/camera_session.h"

#include <QImage>
#include <QWidget>

class QToolButton;

namespace iw::knowledge_base {

class TakePhotoButton;

class CameraView : public QWidget {
    Q_OBJECT
public:
    CameraView(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* parent = nullptr);

    CameraSession& session() const { return *session_; }
    TakePhotoButton* shutter() const { return shutter_; }
    QToolButton* albumButton() const { return album_; }
    QToolButton* torchButton() const { return torch_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTorch();

    std::shared_ptr<TakePhotoLogic> logic_;
    std::unique_ptr<CameraSession> session_;
    QImage frame_;
    QWidget* grid_;
    QWidget* controls_;
    QToolButton* album_;
    TakePhotoButton* shutter_;
    QToolButton* torch_;
};

}  // namespace iw::knowledge_base
