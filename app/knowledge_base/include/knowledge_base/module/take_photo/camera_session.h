#pragma once
// CameraSession: the state of the capture page's live view apart from its widgets: the camera
// it opened, whether its preview may show, and the view's actions (open the camera, torch,
// photo library, shutter, the application's lifecycle). Failures of the camera and the library
// show the permission dialog when the platform denies them and are dropped otherwise; a failed
// shutter leaves photoPath as it was. UI thread only.

#include "camera/camera.h"
#include "camera/permissions.h"
#include "image_picker/image_picker.h"
#include "knowledge_base/module/take_photo/take_photo_logic.h"
#include "lib_base/ui/observable_bool.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace iw::knowledge_base {

struct CameraServices {
    std::shared_ptr<camera::CameraSource> cameras;
    std::shared_ptr<camera::PermissionHandler> permissions;
    std::shared_ptr<image_picker::ImagePicker> picker;
    std::function<QSize()> windowSize;          // of the application window, in logical pixels
    std::function<void()> dismissFloatWidget;   // after every opening of the camera

    // Qt Multimedia's cameras, the Linux permissions, the file dialog (copies into the folder),
    // the active window's size and SimpleEasyFloat's dismissFloatWidget.
    static CameraServices forProgram(const QString& photoFolder);
};

class CameraSession : public QObject {
    Q_OBJECT
public:
    // Dialogs open over dialogParent.
    CameraSession(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* dialogParent);
    ~CameraSession() override;

    ui::ObservableBool isCameraReady{false};
    // The open camera's controller, or null.
    camera::CameraController* controller() const { return controller_.get(); }

    // Opens the first camera; without one the view stays without preview.
    QCoro::Task<> initCamera();
    // While a camera is open: flips isFlashOn and sets the torch to match.
    QCoro::Task<> toggleFlash();
    // A picture from the library, used as it is.
    QCoro::Task<> openGallery();
    // While the camera is ready: a picture cropped to the window becomes photoPath.
    QCoro::Task<> takePhoto();
    // Inactive (or hidden) releases an opened camera, active opens a new one; nothing happens
    // before a camera was opened.
    void onApplicationStateChanged(Qt::ApplicationState state);

signals:
    // The open camera's preview frames.
    void previewFrame(const QImage& frame);

private:
    QCoro::Task<> releaseCamera();
    void showPermissionDialog(const QString& textKey);
    bool denied(camera::Permission permission) const;

    std::shared_ptr<TakePhotoLogic> logic_;
    CameraServices services_;
    QPointer<QWidget> dialogParent_;
    std::shared_ptr<camera::CameraController> controller_;
    bool openedOnce_ = false;
};

}  // namespace iw::knowledge_base
