#pragma once
// ImageScanPage: the text-selection page over a photo. It fits the photo into the page (scale s,
// the smaller of the two ratios of page to photo), dulls everything but the recognised blocks
// (a blur of sigma 2 and black at 20 %), shows the glowing frame while a run is on, and offers
// the recognise button; a run that asks for it opens the result sheet (TextSelectArea in a
// modal bottom sheet) whose new entry is openNewEntryFromText. It registers the photo's
// ImageScanLogic (or uses the one registered) and removes it when it goes. Beside the photo it
// is transparent, over the capture page's backdrop; a photo that cannot be decoded shows
// nothing but the button.

#include "knowledge_base/module/image_scan/image_scan_logic.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QPushButton;

namespace iw::ui {
class LoadingSpinner;
}

namespace iw::knowledge_base {

class FrostedBackground;
class OcrLoadingFrame;

class ImageScanPage : public QWidget {
    Q_OBJECT
public:
    explicit ImageScanPage(QString photoPath, ImageScanLogic::RecognizerFactory recognizers = ImageScanLogic::tesseractRecognizers(),
                           QWidget* parent = nullptr);
    ~ImageScanPage() override;

    const std::shared_ptr<ImageScanLogic>& logic() const { return logic_; }
    // The photo's size once decoded (empty before, and for a photo that cannot be decoded).
    QSize photoSize() const { return photo_.size(); }
    bool photoSettled() const { return photoSettled_; }
    // _calculateScale: 0 until the photo's size is known.
    double scale() const;
    // Where the photo shows, centred in the page.
    QRectF photoRect() const;
    OcrLoadingFrame* loadingFrame() const { return loadingFrame_; }
    QPushButton* recognizeButton() const { return recognizeButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The result sheet over the page's window, until the user closes it.
    QCoro::Task<> openResultSheet();
    QCoro::Task<> decodePhoto();
    QCoro::Task<> makeDullCopy();
    void placeChildren();

    std::shared_ptr<ImageScanLogic> logic_;
    QImage photo_;
    bool photoSettled_ = false;
    QImage dull_;  // the photo at its shown size, blurred with sigma 2
    QSize dullSize_;
    ui::LoadingSpinner* spinner_;
    OcrLoadingFrame* loadingFrame_;
    QPushButton* recognizeButton_;
    FrostedBackground* recognizePanel_;  // holds the button
};

}  // namespace iw::knowledge_base
