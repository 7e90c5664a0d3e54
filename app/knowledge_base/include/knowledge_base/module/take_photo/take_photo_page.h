#pragma once
// TakePhotoPage: the capture page. A black page with the live camera and the shooting guide
// until a photo is taken or picked; then the photo covering the page, blurred (sigma 10) and
// darkened (30 %), under the text-selection page, and the frosted panels showing the page behind
// them blurred (photoBackdrops). The back button closes the page. It registers its
// TakePhotoLogic while it lives.

#include "knowledge_base/module/image_scan/image_scan_logic.h"
#include "knowledge_base/module/take_photo/camera_session.h"
#include "knowledge_base/module/take_photo/photo_backdrops.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace iw::knowledge_base {

class CameraView;
class FrostedBackground;
class ImageScanPage;

class TakePhotoPage : public QWidget {
    Q_OBJECT
public:
    using ServicesFor = std::function<CameraServices(const QString& photoFolder)>;

    explicit TakePhotoPage(ServicesFor services = CameraServices::forProgram,
                           ImageScanLogic::RecognizerFactory recognizers = ImageScanLogic::tesseractRecognizers(), QWidget* parent = nullptr);
    ~TakePhotoPage() override;

    const std::shared_ptr<TakePhotoLogic>& logic() const { return logic_; }
    CameraView* cameraView() const { return cameraView_; }
    ImageScanPage* imageScanPage() const { return imageScanPage_; }
    QLabel* guide() const { return guide_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> showPhoto(QString path);
    QCoro::Task<> makeBackdrops();
    void placeChildren();

    std::shared_ptr<TakePhotoLogic> logic_;
    ImageScanLogic::RecognizerFactory recognizers_;
    CameraView* cameraView_;
    ImageScanPage* imageScanPage_ = nullptr;
    QImage photo_;
    PhotoBackdrops backdrops_;
    QSize backdropsSize_;  // the size they are made or being made for
    QToolButton* back_;
    QLabel* guide_;
    FrostedBackground* backPanel_;
    FrostedBackground* guidePanel_;
};

}  // namespace iw::knowledge_base
