#pragma once
// CameraView: the live camera on the capture page: the preview covering the view, the grid,
// and a row of the library button, the shutter and the torch (the side two round, on frosted
// panels that show the preview behind them blurred). It opens the camera when it is
// made, follows the application's lifecycle and releases the camera when it goes.

#include "knowledge_base/module/take_photo/camera_session.h"

#include <QImage>
#include <QWidget>

namespace iw::knowledge_base {

class RoundCameraControl;
class TakePhotoButton;

class CameraView : public QWidget {
    Q_OBJECT
public:
    CameraView(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* parent = nullptr);

    CameraSession& session() const { return *session_; }
    TakePhotoButton* shutter() const { return shutter_; }
    RoundCameraControl* album() const { return album_; }
    RoundCameraControl* torch() const { return torch_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showTorch();
    void frostPanels();

    std::shared_ptr<TakePhotoLogic> logic_;
    std::unique_ptr<CameraSession> session_;
    QImage frame_;
    QWidget* grid_;
    QWidget* controls_;
    RoundCameraControl* album_;
    TakePhotoButton* shutter_;
    RoundCameraControl* torch_;
};

}  // namespace iw::knowledge_base
