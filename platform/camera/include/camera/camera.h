#pragma once
// The camera component of the photo capture page: list the cameras, make a controller for one,
// initialise it, lock its orientation, show its preview frames, switch its torch, take a
// picture into a folder and release it. Two sources stand behind it: Qt Multimedia (the
// program's) and a picture file (tests). UI thread only.

#include "core/iw_error.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace iw::camera {

// A camera that could not be opened, switched or read.
class CameraError : public IwError {
public:
    using IwError::IwError;
};

struct CameraDescription {
    QString id;
    QString name;
};

enum class FlashMode { off, torch };

class CameraController : public QObject {
    Q_OBJECT
public:
    // Opens the camera at its highest resolution, without audio. Throws CameraError.
    virtual QCoro::Task<> initialize() = 0;
    // Keeps pictures in the orientation the camera has now.
    virtual QCoro::Task<> lockCaptureOrientation() = 0;
    // Closes the camera; closing a closed one does nothing.
    virtual QCoro::Task<> dispose() = 0;
    virtual bool isInitialized() const = 0;
    // The size of the preview frames; none before the first one.
    virtual std::optional<QSize> previewSize() const = 0;
    virtual QCoro::Task<> setFlashMode(FlashMode mode) = 0;
    // Takes a picture and gives the path of its JPEG file. Throws CameraError.
    virtual QCoro::Task<QString> takePicture() = 0;

signals:
    void previewFrame(const QImage& frame);
};

class CameraSource {
public:
    virtual ~CameraSource() = default;
    virtual std::vector<CameraDescription> availableCameras() = 0;
    // A controller whose pictures go into the folder.
    virtual std::unique_ptr<CameraController> createController(const CameraDescription& camera, const QString& pictureFolder) = 0;
};

// The cameras Qt Multimedia finds.
std::unique_ptr<CameraSource> qtMultimediaCameras();
// One camera whose frames are the picture in the file and whose pictures are JPEG copies of it.
std::unique_ptr<CameraSource> pictureFileCamera(const QString& picturePath);

}  // namespace iw::camera
