// The capture page offscreen over the picture-file camera: the live view with its grid and
// controls, the shutter on the press, and the switch to the photo under the selection page.

#include "knowledge_base/components/frosted_background.h"
#include "knowledge_base/module/image_scan/image_scan_page.h"
#include "knowledge_base/module/take_photo/camera_view.h"
#include "knowledge_base/module/take_photo/photo_backdrops.h"
#include "knowledge_base/module/take_photo/round_camera_control.h"
#include "knowledge_base/module/take_photo/take_photo_button.h"
#include "knowledge_base/module/take_photo/take_photo_page.h"
#include "lib_base/translation.h"

#include "test_support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

// Finds no text in any picture, so the selection page gets through recognition without an engine.
class EmptyRecognizer : public text_recognition::TextRecognizer {
public:
    QCoro::Task<text_recognition::RecognizedText> processImage(QImage) override { co_return {}; }
};

// Pending events are handled first so that the grab shows the current layout. A grab is measured
// in device pixels, so the tests' page coordinates address its pixels directly at a device pixel
// ratio of 1.
QImage savedGrab(QWidget& widget, const char* name) {
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral("screenshots"));
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(image.size(), widget.size() * widget.devicePixelRatioF());
    EXPECT_TRUE(image.save(QStringLiteral("screenshots/") + QLatin1String(name) + QStringLiteral(".png")));
    return image;
}

// The point is the middle of the 72 x 72 shutter. On a release the set of held buttons is empty,
// as in a real event, although the left button is the one reported.
void press(QWidget* widget, QEvent::Type type) {
    QMouseEvent event(type, QPointF(36, 36), widget->mapToGlobal(QPointF(36, 36)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(TakePhotoPage, ShowsTheCameraThenThePhotoUnderTheSelectionPage) {
    const QTemporaryDir folder;
    // The scene is wider than the 600 x 800 page, so it is scaled by 800/900 to about 1067 x 800
    // and cut by about 233 on each side. Scene x 375 thus becomes 333 - 233 = 100, and the white
    // block covers the middle of the page.
    QImage scene(1200, 900, QImage::Format_RGB32);
    scene.fill(QColor(90, 120, 160));
    {
        QPainter painter(&scene);
        painter.fillRect(QRect(300, 300, 600, 300), Qt::white);
        // A stripe that runs under the library button (scene x 375 shows at page x 100).
        painter.fillRect(QRect(371, 0, 8, 900), Qt::white);
    }
    const QString scenePath = folder.filePath(QStringLiteral("scene.png"));
    ASSERT_TRUE(scene.save(scenePath));
    TakePhotoPage page(
        [&](const QString& photoFolder) {
            return CameraServices{.cameras = camera::pictureFileCamera(scenePath),
                                  .permissions = std::make_shared<camera::LinuxPermissions>(),
                                  .picker = std::make_shared<image_picker::FileDialogImagePicker>(photoFolder),
                                  .windowSize = [] { return QSize(600, 800); },
                                  .dismissFloatWidget = [] {}};
        },
        [](RecognitionScript) { return std::make_unique<EmptyRecognizer>(); });
    // Constructing the page registers its logic; it is there before the page is shown.
    EXPECT_TRUE(DependencyRegistry::instance().isRegistered<TakePhotoLogic>());
    page.resize(600, 800);
    page.show();
    CameraView* view = page.cameraView();
    // The camera gets ready asynchronously, and a grab before that would not show the picture.
    ASSERT_TRUE(iw::test::waitUntil([&] { return view->session().isCameraReady.value(); }));
    EXPECT_EQ(view->torch()->label()->text(), tr(QStringLiteral("digest_camera_flash_off")));
    EXPECT_EQ(view->album()->label()->text(), tr(QStringLiteral("digest_camera_album")));
    EXPECT_TRUE(page.guide()->isVisible());
    const QImage live = savedGrab(page, "take_photo_camera");
    EXPECT_EQ(live.pixelColor(300, 400), QColor(Qt::white)) << "the preview covers the view";
    // This point lies beside the stripe and above the white block, so it shows the scene's own
    // blue of 160.
    EXPECT_EQ(live.pixelColor(150, 70).blue(), 160);
    // The grid's line at one third of the width is brighter than the preview beside it.
    EXPECT_GT(live.pixelColor(200, 100).red(), live.pixelColor(205, 100).red());

    // The library button: a 48 circle on a panel showing the preview blurred, so the white
    // stripe under it is softened; outside the circle the preview shows as it is.
    FrostedBackground* panel = view->album()->panel();
    EXPECT_EQ(panel->size(), QSize(48, 48));
    EXPECT_EQ(panel->radius(), FrostedBackground::roundRadius);
    const QPoint centre = panel->mapTo(&page, QPoint(24, 24));
    EXPECT_EQ(centre.x(), 100);
    EXPECT_EQ(live.pixelColor(centre.x(), centre.y() - 40), QColor(Qt::white)) << "the stripe above the panel";
    // Still inside the circle, 18 below the centre of a radius of 24. The scene's red is 90 and
    // the stripe's 255, so a value between 130 and 230 can only come from mixing the two.
    const QColor frosted = live.pixelColor(centre.x(), centre.y() + 18);
    EXPECT_GT(frosted.red(), 130);
    EXPECT_LT(frosted.red(), 230);
    // 23 across and 23 up is about 32.5 from the centre, outside the radius of 24 but inside the
    // panel's square. The exact scene colour shows that the blur is clipped to the circle.
    EXPECT_EQ(live.pixelColor(centre.x() - 23, centre.y() - 23), QColor(90, 120, 160)) << "the corner outside the circle";

    view->torch()->button()->click();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.logic()->isFlashOn.value(); }));
    EXPECT_EQ(view->torch()->label()->text(), tr(QStringLiteral("digest_camera_flash_on")));

    // The press alone takes the picture; the page then leaves the camera.
    press(view->shutter(), QEvent::MouseButtonPress);
    ASSERT_TRUE(iw::test::waitUntil([&] { return !page.logic()->photoPath.value().isEmpty(); }));
    // The full height of 900 is kept and the width becomes 900 * 600 / 800 = 675, so the photo
    // shows what the preview showed.
    EXPECT_EQ(QImage(page.logic()->photoPath.value()).size(), QSize(675, 900)) << "cut to the window's 600 x 800";

    // The selection page does not exist until the photo is taken, so the pointer is tested before
    // its logic is asked.
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.imageScanPage() && !page.imageScanPage()->logic()->isRecognizing.value(); }));
    EXPECT_FALSE(page.guide()->isVisible());
    // The camera view may outlast the appearance of the selection page for a while, so its removal
    // is polled for as well.
    EXPECT_TRUE(iw::test::waitUntil([&] { return page.cameraView() == nullptr; }));
    savedGrab(page, "take_photo_photo");
}

TEST(PhotoBackdrops, CoverThePageAndFrostTheFittedPhotoOverTheDarkenedBackdrop) {
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::white);
    // Fitted into 800 x 300, the photo keeps its 400 x 300 and takes x 200 to 600, so x 20 is
    // backdrop and x 400 is photo.
    const PhotoBackdrops made = photoBackdrops(photo, {800, 300});
    ASSERT_EQ(made.covering.size(), QSize(800, 300));
    ASSERT_EQ(made.frosted.size(), QSize(800, 300));
    EXPECT_EQ(qGray(made.covering.pixel(20, 150)), 255);
    EXPECT_NEAR(qGray(made.frosted.pixel(20, 150)), 178, 2) << "beside the photo: the backdrop darkened 30 %";
    // White at 80 % is 204. Darkening the backdrop first and the photo again on top would give
    // about 143, so the two shades apply to separate layers.
    EXPECT_NEAR(qGray(made.frosted.pixel(400, 150)), 204, 2) << "on the photo: darkened 20 %";
    // An empty photo gives an empty picture and not a blank one of the page's size.
    EXPECT_TRUE(photoBackdrops(QImage(), {800, 300}).covering.isNull());
}

TEST(TakePhotoButton, FiresOnThePressAndShrinksWhileHeld) {
    int taps = 0;
    TakePhotoButton shutter([&taps] { ++taps; });
    shutter.show();
    press(&shutter, QEvent::MouseButtonPress);
    EXPECT_EQ(taps, 1);
    EXPECT_DOUBLE_EQ(shutter.currentScale(), 0.88);
    press(&shutter, QEvent::MouseButtonRelease);
    // The count stays at 1 on the release, which only brings the scale back from 0.88 to 1.
    EXPECT_EQ(taps, 1);
    EXPECT_DOUBLE_EQ(shutter.currentScale(), 1.0);
    EXPECT_EQ(shutter.size(), QSize(72, 72));
}

}  // namespace
}  // namespace iw::knowledge_base
