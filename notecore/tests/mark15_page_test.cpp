// What a 20230015 mark page takes from its THUMBNAILTYPE: its orientation and the mark page
// image it is drawn on.

#include "IwProcess/IwFileProcess/iwupdatefile/mark15_page.h"
#include "image_fill.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

#include <gtest/gtest.h>

namespace notecore {
namespace {

using test::isFilledWith;

struct ThumbnailCase {
    std::int32_t thumbnailType;
    std::int32_t orientation;
    bool landscapeImage;
};

TEST(Mark15Page, ThumbnailTypeGivesOrientationAndImage) {
    IwCommon common;
    ASSERT_TRUE(initMarkProcessImages(common, 3));
    // Types 2 and -1 are the telling rows: they turn the orientation to 1090 yet use the portrait
    // image, so the image cannot be derived from the orientation. Types 11 and 21 change both.
    for (const ThumbnailCase c : {ThumbnailCase{0, 1000, false}, {1, 1000, false}, {2, 1090, false},
                                  {11, 1090, true}, {21, 1090, true}, {-1, 1090, false}}) {
        EXPECT_EQ(markOrientationOf(c.thumbnailType), c.orientation) << c.thumbnailType;
        // Both images are set to 0 in each round, so 255 shows which one was cleared and a
        // remaining 0 proves the other untouched.
        setCimageValue(common.portraitWorkImage, 0);
        setCimageValue(common.landscapeWorkImage, 0);
        clearMarkPageImage(common, c.thumbnailType);
        EXPECT_TRUE(isFilledWith(common.landscapeWorkImage, c.landscapeImage ? 255 : 0)) << c.thumbnailType;
        EXPECT_TRUE(isFilledWith(common.portraitWorkImage, c.landscapeImage ? 0 : 255)) << c.thumbnailType;
    }
}

TEST(Mark15Page, AContextWithoutMarkImagesIsLeftAlone) {
    IwCommon common;
    // Type 11 would take the landscape image and 0 the portrait one; with both null, neither call
    // may create one.
    clearMarkPageImage(common, 11);
    clearMarkPageImage(common, 0);
    EXPECT_EQ(common.portraitWorkImage, nullptr);
    EXPECT_EQ(common.landscapeWorkImage, nullptr);
}

}  // namespace
}  // namespace notecore
