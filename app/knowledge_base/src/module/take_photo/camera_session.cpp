/*
 * Runs the camera behind the photo screen: opens it, switches the torch, takes and crops pictures,
 * or picks one from the gallery. Results go to the shared TakePhotoLogic as a photo path, and
 * isCameraReady tells whether a picture can be taken. Once the camera has opened, leaving the
 * application releases it and returning opens a new controller. The methods are coroutines that
 * may outlive the session, so they hold shared pointers of their own and check a QPointer before
 * using members after a wait.
 */
#include "knowledge_base/module/take_photo/camera_session.h"

#include "knowledge_base/module/take_photo/photo_crop.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/simple_easy_float.h"

#include <QApplication>
#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace iw::knowledge_base {

using camera::Permission;

CameraServices CameraServices::forProgram(const QString& photoFolder) {
    return CameraServices{
        .cameras = camera::qtMultimediaCameras(),
        .permissions = std::make_shared<camera::LinuxPermissions>(),
        .picker = std::make_shared<image_picker::FileDialogImagePicker>(photoFolder),
        .windowSize = [] {
            // Without an active window the size is invalid, so whoever uses it has to cope with
            // that.
            const QWidget* window = QApplication::activeWindow();
            return window ? window->size() : QSize();
        },
        .dismissFloatWidget = [] { startDetached(ui::SimpleEasyFloat::instance().dismissFloatWidget()); },
    };
}

CameraSession::CameraSession(std::shared_ptr<TakePhotoLogic> logic, CameraServices services, QWidget* dialogParent)
    : logic_(std::move(logic)), services_(std::move(services)), dialogParent_(dialogParent) {}

CameraSession::~CameraSession() {
    if (!controller_) return;
    // A destructor cannot wait, so the disposal runs detached. The controller is passed as an
    // argument, which keeps it alive in the coroutine's frame until dispose() has finished.
    startDetached([](std::shared_ptr<camera::CameraController> controller) -> QCoro::Task<> { co_await controller->dispose(); }(controller_));
}

// Opens the first camera reported. With no camera at all the session simply does not become ready;
// an exception counts as a failure and may lead to the permission dialog.
QCoro::Task<> CameraSession::initCamera() {
    const QPointer<CameraSession> self(this);
    bool failed = false;
    try {
        const std::vector<camera::CameraDescription> cameras = services_.cameras->availableCameras();
        if (!cameras.empty()) {
            std::shared_ptr<camera::CameraController> controller = services_.cameras->createController(cameras.front(), logic_->photoFolder());
            controller_ = controller;
            // Connected before initialize(), so frames sent during the start are not missed.
            connect(controller.get(), &camera::CameraController::previewFrame, this, &CameraSession::previewFrame);
            co_await controller->initialize();
            co_await controller->lockCaptureOrientation();
            // While this call waited, the session may have gone or another initCamera may have put
            // in its own controller. Only the call whose controller is still current may report
            // the camera as ready.
            if (self && controller_ == controller) {
                // Until this is set, onApplicationStateChanged does nothing.
                openedOnce_ = true;
                isCameraReady.setValue(true);
            }
        }
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self) co_return;
    // The dialog needs both a failure and a denied permission, so a camera that fails for another
    // reason does not send the user to the settings.
    if (failed && denied(Permission::camera)) showPermissionDialog(QStringLiteral("assistant_use_camera_description"));
    if (services_.dismissFloatWidget) services_.dismissFloatWidget();
}

QCoro::Task<> CameraSession::toggleFlash() {
    if (!controller_) co_return;
    // The local copy keeps this controller alive during the wait, even if controller_ is replaced
    // meanwhile.
    const std::shared_ptr<camera::CameraController> controller = controller_;
    logic_->isFlashOn.setValue(!logic_->isFlashOn.value());
    try {
        co_await controller->setFlashMode(logic_->isFlashOn.value() ? camera::FlashMode::torch : camera::FlashMode::off);
    } catch (const std::exception&) {
        // A torch that cannot be switched is not reported; the button keeps its new state.
    }
}

QCoro::Task<> CameraSession::openGallery() {
    const QPointer<CameraSession> self(this);
    const std::shared_ptr<TakePhotoLogic> logic = logic_;
    bool failed = false;
    try {
        const std::optional<QString> picked = co_await services_.picker->pickImage({1800, 1800, 80});
        // Goes through the local copy of the logic, so a picture chosen after the session is gone
        // still arrives. A cancelled picker gives no path and leaves the photo as it was.
        if (picked) logic->photoPath.setValue(*picked);
    } catch (const std::exception&) {
        failed = true;
    }
    if (self && failed && denied(Permission::photos)) showPermissionDialog(QStringLiteral("assistant_use_photos_description"));
}

QCoro::Task<> CameraSession::takePhoto() {
    // The flag and the controller are both checked: releaseCamera clears the flag but leaves
    // controller_ set.
    if (!isCameraReady.value() || !controller_ || !controller_->isInitialized()) co_return;
    const std::shared_ptr<camera::CameraController> controller = controller_;
    const std::shared_ptr<TakePhotoLogic> logic = logic_;
    const QPointer<CameraSession> self(this);
    try {
        const QString picture = co_await controller->takePicture();
        // services_ is a member, so the session must still exist for the next step.
        if (!self) co_return;
        const QSize window = services_.windowSize();
        // Cropping runs on a worker thread to keep the interface responsive. The window size was
        // read beforehand, since widgets belong to the main thread. After this wait only locals
        // are used, so no second check of self is needed.
        QFuture<std::optional<QString>> cropping = QtConcurrent::run(cropToWindow, picture, window);
        const std::optional<QString> crop = co_await std::move(cropping);
        if (crop) logic->photoPath.setValue(*crop);
    } catch (const std::exception&) {
        // A failed picture leaves the photo as it was.
    }
}

void CameraSession::onApplicationStateChanged(Qt::ApplicationState state) {
    if (!openedOnce_) return;
    // Each loss of focus releases the camera, not just hiding the window, and initCamera then
    // builds a fresh controller.
    if (state == Qt::ApplicationInactive || state == Qt::ApplicationHidden) startDetached(releaseCamera());
    else if (state == Qt::ApplicationActive) startDetached(initCamera());
}

QCoro::Task<> CameraSession::releaseCamera() {
    const std::shared_ptr<camera::CameraController> controller = controller_;
    // Cleared before the wait, so takePhoto already refuses while the camera is being closed.
    isCameraReady.setValue(false);
    if (controller) co_await controller->dispose();
}

bool CameraSession::denied(Permission permission) const {
    return services_.permissions->isPermanentlyDenied(permission) || services_.permissions->isDenied(permission);
}

void CameraSession::showPermissionDialog(const QString& textKey) {
    auto* text = new QLabel(iw::tr(textKey));
    text->setObjectName(QStringLiteral("permissionText"));
    text->setWordWrap(true);
    // Copied out of services_ so that the confirm button still works if the session is destroyed
    // while the dialog is open.
    const std::shared_ptr<camera::PermissionHandler> permissions = services_.permissions;
    ui::MessageDialog* dialog = ui::messageDialog(text, {.title = iw::tr(QStringLiteral("assistant_alert_title_hint")),
                                                         .confirmText = iw::tr(QStringLiteral("assistant_buttons_open_app_setting")),
                                                         .onConfirm = [permissions] { permissions->openAppSettings(); }});
    // Parent and dialog are arguments and not captures, so they live in the coroutine's frame as
    // long as the dialog is shown. The parent is a QPointer because it may be destroyed in that
    // time.
    startDetached([](QPointer<QWidget> parent, ui::MessageDialog* shown) -> QCoro::Task<> {
        co_await ui::showDialog(parent, shown, ui::Dismissible::Yes);
    }(dialogParent_, dialog));
}

}  // namespace iw::knowledge_base
