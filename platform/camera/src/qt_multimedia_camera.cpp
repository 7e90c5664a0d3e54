// The cameras of Qt Multimedia: a capture session with the camera, an image capture and a
// video sink, and no audio input.

#include "camera/camera.h"
#include "signal_latch.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <qcoro/qcorosignal.h>

namespace iw::camera {
namespace {

// The camera's format with the most pixels (the high resolution preset).
QCameraFormat largestFormat(const QCameraDevice& device) {
    QCameraFormat largest;
    for (const QCameraFormat& format : device.videoFormats()) {
        const QSize size = format.resolution();
        if (largest.isNull() || size.width() * size.height() > largest.resolution().width() * largest.resolution().height()) largest = format;
    }
    return largest;
}

class QtMultimediaController : public CameraController {
public:
    QtMultimediaController(QCameraDevice device, QString pictureFolder) : device_(std::move(device)), pictureFolder_(std::move(pictureFolder)) {}

    QCoro::Task<> initialize() override {
        camera_ = std::make_unique<QCamera>(device_);
        if (const QCameraFormat format = largestFormat(device_); !format.isNull()) camera_->setCameraFormat(format);
        capture_ = std::make_unique<QImageCapture>();
        sink_ = std::make_unique<QVideoSink>();
        session_.setCamera(camera_.get());
        session_.setImageCapture(capture_.get());
        session_.setVideoSink(sink_.get());
        connect(sink_.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frameSize_ = frame.size();
            emit previewFrame(frame.toImage());
        });
        const QPointer<QtMultimediaController> self(this);
        SignalLatch latch;
        QString failure;
        connect(camera_.get(), &QCamera::activeChanged, &latch, [&latch](bool active) {
            if (active) latch.set();
        });
        connect(camera_.get(), &QCamera::errorOccurred, &latch, [&latch, &failure](QCamera::Error, const QString& text) {
            failure = text.isEmpty() ? QStringLiteral("the camera failed") : text;
            latch.set();
        });
        camera_->start();
        if (!camera_->isActive()) co_await qCoro(&latch, &SignalLatch::done);
        if (!self) co_return;
        if (!failure.isEmpty()) throw CameraError(failure);
        initialized_ = true;
    }
    // A desktop camera has no orientation of its own to lock.
    QCoro::Task<> lockCaptureOrientation() override { co_return; }
    QCoro::Task<> dispose() override {
        if (camera_) camera_->stop();
        session_.setCamera(nullptr);
        camera_.reset();
        initialized_ = false;
        frameSize_.reset();
        co_return;
    }
    bool isInitialized() const override { return initialized_; }
    std::optional<QSize> previewSize() const override { return frameSize_; }
    QCoro::Task<> setFlashMode(FlashMode mode) override {
        if (!camera_) throw CameraError(QStringLiteral("the camera is not open"));
        const QCamera::TorchMode torch = mode == FlashMode::torch ? QCamera::TorchOn : QCamera::TorchOff;
        if (!camera_->isTorchModeSupported(torch)) throw CameraError(QStringLiteral("the camera has no torch"));
        camera_->setTorchMode(torch);
        co_return;
    }
    QCoro::Task<QString> takePicture() override {
        if (!initialized_ || !capture_->isReadyForCapture()) throw CameraError(QStringLiteral("the camera is not ready"));
        const QString path = QDir(pictureFolder_).filePath(QStringLiteral("picture_%1.jpg").arg(++taken_));
        SignalLatch latch;
        QString saved;
        QString failure;
        const int id = capture_->captureToFile(path);
        connect(capture_.get(), &QImageCapture::imageSaved, &latch, [&, id](int savedId, const QString& file) {
            if (savedId != id) return;
            saved = file;
            latch.set();
        });
        connect(capture_.get(), &QImageCapture::errorOccurred, &latch, [&, id](int failedId, QImageCapture::Error, const QString& text) {
            if (failedId != id && failedId != -1) return;
            failure = text.isEmpty() ? QStringLiteral("the picture failed") : text;
            latch.set();
        });
        co_await qCoro(&latch, &SignalLatch::done);
        if (!failure.isEmpty()) throw CameraError(failure);
        co_return saved;
    }

private:
    QCameraDevice device_;
    QString pictureFolder_;
    QMediaCaptureSession session_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QImageCapture> capture_;
    std::unique_ptr<QVideoSink> sink_;
    std::optional<QSize> frameSize_;
    bool initialized_ = false;
    int taken_ = 0;
};

class QtMultimediaCameras : public CameraSource {
public:
    std::vector<CameraDescription> availableCameras() override {
        std::vector<CameraDescription> cameras;
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) cameras.push_back({QString::fromLatin1(device.id()), device.description()});
        return cameras;
    }
    std::unique_ptr<CameraController> createController(const CameraDescription& camera, const QString& pictureFolder) override {
        for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
            if (QString::fromLatin1(device.id()) == camera.id) return std::make_unique<QtMultimediaController>(device, pictureFolder);
        }
        throw CameraError(QStringLiteral("the camera is gone: ") + camera.name);
    }
};

}  // namespace

std::unique_ptr<CameraSource> qtMultimediaCameras() { return std::make_unique<QtMultimediaCameras>(); }

}  // namespace iw::camera
