// The text-selection page offscreen: the fitted photo, the dull and bright regions, the loading
// frame, the recognise button and the result sheet, over a recogniser the test holds open.

#include "knowledge_base/components/gaussian_blur.h"
#include "knowledge_base/module/image_scan/image_scan_page.h"
#include "knowledge_base/module/image_scan/inverse_text_region_clip.h"
#include "knowledge_base/module/image_scan/ocr_loading_frame.h"
#include "knowledge_base/module/image_scan/text_select_area.h"

#include "test_support/wait_until.h"

#include <QDir>
#include <QFile>
#include <qcoro/qcorosignal.h>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace iw::knowledge_base {
namespace {

// A recogniser that answers nothing until the test releases it, so the test sets the
// controller's state itself.
class SilentRecognizer : public text_recognition::TextRecognizer {
public:
    // The three pointers are borrowed, so their targets must outlive every run. `started` may be
    // null, as in the broken photo's test; `ended` is written without a check.
    SilentRecognizer(ui::ObservableNotifier* release, int* ended, int* started = nullptr) : release_(release), ended_(ended), started_(started) {}
    QCoro::Task<text_recognition::RecognizedText> processImage(QImage) override {
        // Nothing suspends between this count and the wait below, so a test that sees the count
        // rise can release the run.
        if (started_) ++*started_;
        // The signal is not remembered: an emission that comes before this wait is lost and the
        // run would hang.
        co_await qCoro(release_, &ui::ObservableNotifier::changed);
        ++*ended_;
        co_return {};
    }

private:
    ui::ObservableNotifier* release_;
    int* ended_;
    int* started_;
};

// The corners are in photo pixels, and their number decides whether the page treats the block as a
// region: four do, three or five don't.
TextBlock blockOf(std::vector<QPoint> corners) {
    TextBlock block;
    block.cornerPoints = std::move(corners);
    return block;
}

// The page's factory and its runs point into this struct, so the counters and the notifier are
// declared before the page and outlive it.
struct PageWorld {
    QTemporaryDir folder;
    // Counts factory calls, while `started` counts runs that reached processImage; the two can
    // differ for a moment.
    int recognizers = 0;
    int started = 0;
    int ended = 0;
    ui::ObservableNotifier release;
    std::unique_ptr<ImageScanPage> page;

    // Ends the runs still waiting, after the page went.
    ~PageWorld() {
        page.reset();
        // A run that was created but is not yet waiting would miss the single emission below, and
        // the last wait would then time out.
        EXPECT_TRUE(iw::test::waitUntil([this] { return started == recognizers; }));
        emit release.changed();
        EXPECT_TRUE(iw::test::waitUntil([this] { return ended == recognizers; }));
    }

    explicit PageWorld(QSize photoSize) {
        QImage photo(photoSize, QImage::Format_RGB32);
        // A white photo makes each grey value below 255 the work of what is painted over it.
        photo.fill(Qt::white);
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        EXPECT_TRUE(photo.save(path, "JPEG", 90));
        page = std::make_unique<ImageScanPage>(path, [this](RecognitionScript) -> std::unique_ptr<text_recognition::TextRecognizer> {
            ++recognizers;
            return std::make_unique<SilentRecognizer>(&release, &ended, &started);
        });
        // All coordinates in the tests rest on this size, so it is set before the page is shown.
        page->resize(1600, 900);
        page->show();
        // The constructor returns only after the photo has settled or the wait gave up, so tests
        // can read the scale and the photo's rectangle at once.
        EXPECT_TRUE(iw::test::waitUntil([this] { return page->photoSettled(); }));
    }
    QImage grab(const char* name) const {
        // Posted layout and update events are handled first, so the picture shows the state the
        // test has just set.
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral("screenshots"));
        const QImage image = page->grab().toImage();
        EXPECT_EQ(image.size(), QSize(1600, 900) * page->devicePixelRatioF());
        EXPECT_TRUE(image.save(QStringLiteral("screenshots/") + QLatin1String(name) + QStringLiteral(".png")));
        return image;
    }
};

int greyAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

TEST(ImageScanPage, FitsThePhotoAndDullsAllButTheFourCorneredBlocks) {
    PageWorld world({4000, 3000});
    // The smaller ratio wins: 1600 / 4000 is 0.4 and 900 / 3000 is 0.3. The photo becomes 1200 x
    // 900, which leaves (1600 - 1200) / 2 = 200 on either side.
    EXPECT_DOUBLE_EQ(world.page->scale(), 0.3);
    EXPECT_EQ(world.page->photoRect(), QRectF(200, 0, 1200, 900));
    const auto logic = world.page->logic();
    ASSERT_TRUE(iw::test::waitUntil([&] { return world.recognizers == 1; })) << "the first run starts once the page is on screen";

    // Before the first run ends the whole photo is dull, under the loading frame.
    EXPECT_TRUE(world.page->loadingFrame()->isVisible());
    const QImage before = world.grab("image_scan_page_recognizing");
    // White dulled to four fifths is 255 x 0.8 = 204; the tolerance of 3 leaves room for JPEG and
    // rounding.
    EXPECT_NEAR(greyAt(before, 800, 450), 204, 3);

    // A recognised block (photo pixels 1000..2000 x 1000..2000) shows bright; three or five
    // corners stay dull.
    logic->textBlocks.assign({blockOf({{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}}),
                              blockOf({{2500, 500}, {3500, 500}, {3500, 1500}}),
                              blockOf({{2500, 2000}, {3500, 2000}, {3500, 2800}, {3000, 2900}, {2500, 2800}})});
    // The recogniser is still suspended here; the flag alone plays the end of the run. The blocks
    // are set first, so they are in place when the flag changes.
    logic->isRecognizing.setValue(false);
    EXPECT_FALSE(world.page->loadingFrame()->isVisible());
    const QImage after = world.grab("image_scan_page_regions");
    // The block covers 300 to 600 in scaled pixels both ways, so 450 is its middle; 200 is the
    // photo's left edge.
    EXPECT_EQ(greyAt(after, 200 + 450, 450), 255) << "inside the block, scaled by 0.3";
    // 280 / 0.3 is about photo pixel 933, just short of the block's left edge at 1000.
    EXPECT_NEAR(greyAt(after, 200 + 280, 450), 204, 3) << "left of the block";
    // This is about photo pixel (3333, 833), which lies inside the triangle, so a dull value shows
    // that the block was skipped and not merely missed. The next point, about (3333, 2600), does
    // the same for the five corners.
    EXPECT_NEAR(greyAt(after, 200 + 1000, 250), 204, 3) << "the three-cornered block";
    EXPECT_NEAR(greyAt(after, 200 + 1000, 780), 204, 3) << "the five-cornered block";
}

TEST(ImageScanPage, TheRecogniseButtonWaitsForTheRun) {
    PageWorld world({400, 300});
    const auto logic = world.page->logic();
    ASSERT_TRUE(iw::test::waitUntil([&] { return world.recognizers == 1; }));
    world.page->recognizeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(world.recognizers, 1) << "a run is on";
    // The first recogniser stays suspended, so after the second click two runs wait at once; the
    // destructor of PageWorld releases both.
    logic->isRecognizing.setValue(false);
    world.page->recognizeButton()->click();
    EXPECT_TRUE(iw::test::waitUntil([&] { return world.recognizers == 2; }));
    EXPECT_TRUE(world.page->loadingFrame()->isVisible());
    const QRect button = world.page->recognizeButton()->parentWidget()->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the 1: the button's parent ends
    // 18 pixels above the page's foot.
    EXPECT_EQ(button.bottom() + 1, 900 - 18);
    EXPECT_NEAR(button.center().x(), 800, 1);
}

TEST(ImageScanPage, ARunOpensTheResultSheetAtTheFootOfThePage) {
    PageWorld world({4000, 3000});
    // Waits for `started`, not `recognizers`, because the release reaches only a run that is
    // already waiting.
    ASSERT_TRUE(iw::test::waitUntil([&] { return world.started == 1; }));
    emit world.release.changed();
    TextSelectArea* area = nullptr;
    ASSERT_TRUE(iw::test::waitUntil([&] { return (area = world.page->findChild<TextSelectArea*>()) != nullptr; }));
    EXPECT_EQ(area->geometry(), QRect((1600 - TextSelectArea::sheetWidth) / 2, 900 - TextSelectArea::sheetHeight,
                                      TextSelectArea::sheetWidth, TextSelectArea::sheetHeight));
    // The released run returned an empty result, so the text is put in by hand.
    world.page->logic()->recognizedText.setValue(QStringLiteral("Knowledge base\nSecond line here"));
    const QImage shown = world.grab("image_scan_sheet");
    // The dulled photo alone would read about 204, so a value below 120 needs the darker barrier
    // on top.
    EXPECT_LT(greyAt(shown, 800, 100), 120) << "the photo under the sheet's barrier";
    EXPECT_EQ(greyAt(shown, 800 + TextSelectArea::sheetWidth / 2 - 40, 900 - TextSelectArea::sheetHeight + 52 + 40), 255) << "the text's box";
}

TEST(ImageScanPage, APhotoThatCannotBeDecodedLeavesOnlyItsButton) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("broken.jpg"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("no picture") > 0);
    broken.close();
    // Declared before the page because the factory refers to both. Nothing emits this signal, so
    // the loading frame can be hidden only if the run ends without a recogniser's answer.
    ui::ObservableNotifier release;
    int ended = 0;
    ImageScanPage page(path, [&](RecognitionScript) { return std::make_unique<SilentRecognizer>(&release, &ended); });
    page.resize(800, 600);
    page.show();
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.photoSettled(); }));
    // Settled also covers a failed decode, and the scale is then 0.
    EXPECT_EQ(page.scale(), 0);
    EXPECT_TRUE(page.recognizeButton()->isVisible());
    EXPECT_FALSE(page.loadingFrame()->isVisible()) << "the failed run ended";
}

TEST(InverseTextRegionClip, CutsOutTheScaledFourCorneredPolygonsAsOneUnion) {
    // At 0.5 the squares cover 0 to 50 and 25 to 75. (40, 40) lies in both, where an odd-even fill
    // would bring the overlap back, and (90, 90) would be cut out if the second square were not
    // scaled.
    const QPainterPath clip = inverseTextRegionClip({blockOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                                                     blockOf({{50, 50}, {150, 50}, {150, 150}, {50, 150}}),
                                                     blockOf({{300, 300}, {400, 300}, {400, 400}})},
                                                    0.5, {500, 500});
    EXPECT_FALSE(clip.contains(QPointF(10, 10)));
    EXPECT_FALSE(clip.contains(QPointF(40, 40))) << "inside both polygons";
    EXPECT_FALSE(clip.contains(QPointF(70, 70)));
    EXPECT_TRUE(clip.contains(QPointF(90, 90)));
    EXPECT_TRUE(clip.contains(QPointF(180, 170))) << "the three-cornered block is not cut out";
}

TEST(GaussianBlur, KeepsAFlatPictureAndSpreadsAnEdge) {
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A flat picture must stay exactly white up to rounding-free 255, so the blur's weights may
    // not lose brightness.
    EXPECT_EQ(gaussianBlurred(picture, 6).pixel(30, 10), qRgb(255, 255, 255));
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) picture.setPixel(x, y, qRgb(0, 0, 0));
    const QImage blurred = gaussianBlurred(picture, 2);
    // Columns 29 and 30 are the last black and the first white one, so each must take on some of
    // the other. Columns 5 and 55 lie about 25 pixels from the edge and must stay untouched.
    EXPECT_GT(qGray(blurred.pixel(29, 10)), 40);
    EXPECT_LT(qGray(blurred.pixel(30, 10)), 215);
    EXPECT_EQ(qGray(blurred.pixel(5, 10)), 0);
    EXPECT_EQ(qGray(blurred.pixel(55, 10)), 255);
}

TEST(RainbowBorderPainter, TurnsTheSweepWithItsProgress) {
    // The angle falls by a full turn over the progress: 180 - 360 x 0.25 = 90.
    EXPECT_DOUBLE_EQ(RainbowBorderPainter(0).gradient({0, 0, 100, 100}).angle(), 180);
    EXPECT_DOUBLE_EQ(RainbowBorderPainter(0.25).gradient({0, 0, 100, 100}).angle(), 90);
    EXPECT_EQ(RainbowBorderPainter(0.25).gradient({0, 0, 100, 100}).stops().size(), 7);
    EXPECT_TRUE(RainbowBorderPainter(0.5).shouldRepaint(RainbowBorderPainter(0.25)));
    EXPECT_FALSE(RainbowBorderPainter(0.5).shouldRepaint(RainbowBorderPainter(0.5)));
}

}  // namespace
}  // namespace iw::knowledge_base
