// A camera made of one picture file: its preview frame is the picture, its pictures JPEG copies.

#include "camera/camera.h"

#include <QDir>
#include <QImageReader>

namespace iw::camera {
namespace {

class PictureFileController : public CameraController {
public:
    PictureFileController(QString picturePath, QString pictureFolder)
        : picturePath_(std::move(picturePath)), pictureFolder_(std::move(pictureFolder)) {}

    QCoro::Task<> initialize() override {
        QImageReader reader(picturePath_);
        reader.setAutoTransform(true);
        frame_ = reader.read();
        if (frame_.isNull()) throw CameraError(QStringLiteral("the camera's picture cannot be read: ") + reader.errorString());
        initialized_ = true;
        emit previewFrame(frame_);
        co_return;
    }
    QCoro::Task<> lockCaptureOrientation() override { co_return; }
    QCoro::Task<> dispose() override {
        initialized_ = false;
        co_return;
    }
    bool isInitialized() const override { return initialized_; }
    std::optional<QSize> previewSize() const override {
        if (!initialized_) return std::nullopt;
        return frame_.size();
    }
    QCoro::Task<> setFlashMode(FlashMode) override { co_return; }
    QCoro::Task<QString> takePicture() override {
        if (!initialized_) throw CameraError(QStringLiteral("the camera is not open"));
        const QString path = QDir(pictureFolder_).filePath(QStringLiteral("picture_%1.jpg").arg(++taken_));
        if (!frame_.save(path, "JPEG", 95)) throw CameraError(QStringLiteral("the picture cannot be written to ") + path);
        co_return path;
    }

private:
    QString picturePath_;
    QString pictureFolder_;
    QImage frame_;
    bool initialized_ = false;
    int taken_ = 0;
};

class PictureFileCamera : public CameraSource {
public:
    explicit PictureFileCamera(QString picturePath) : picturePath_(std::move(picturePath)) {}
    std::vector<CameraDescription> availableCameras() override { return {{QStringLiteral("picture-file"), picturePath_}}; }
    std::unique_ptr<CameraController> createController(const CameraDescription&, const QString& pictureFolder) override {
        return std::make_unique<PictureFileController>(picturePath_, pictureFolder);
    }

private:
    QString picturePath_;
};

}  // namespace

std::unique_ptr<CameraSource> pictureFileCamera(const QString& picturePath) { return std::make_unique<PictureFileCamera>(picturePath); }

}  // namespace iw::camera
