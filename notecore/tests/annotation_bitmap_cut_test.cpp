// Whole-page title and link bitmaps cut to their rectangles and recoded, and the rectangle
// checks before the cut.

#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"
#include "IwProcess/IwFileProcess/IwFileData/iw_title_feature_module.h"
#include "IwProcess/IwFileProcess/iwupdatefile/annotation_bitmap_cut.h"

#include "log_capture/log_capture.h"
#include "note_fixture/rle_stream_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace notecore {
namespace {

using iw::test::LogCapture;
using iw::test::referenceRleEncode;
using testing::ElementsAre;
using testing::EndsWith;

constexpr Rect kTitleRect{120, 45, 300, 60};

// A whole page of stored pixel values (0x30 is the old grey stored as code 0x63, 0x00 black as
// 0x61, 0x70 a code no table knows): black and grey inside the rectangle, black outside it.
std::string wholePage() {
    std::string page(kWholePagePixels, '\xFF');
    const auto at = [&page](int x, int y) -> char& { return page[static_cast<std::size_t>(y) * kWholePageWidth + x]; };
    for (int y = kTitleRect.y; y < kTitleRect.y + kTitleRect.height; ++y) {
        for (int x = kTitleRect.x; x < kTitleRect.x + 100; ++x) at(x, y) = '\x00';
        for (int x = kTitleRect.x + 100; x < kTitleRect.x + 200; ++x) at(x, y) = '\x30';
    }
    at(kTitleRect.x + 250, kTitleRect.y + 10) = '\x70';
    for (int x = 0; x < 50; ++x) at(x, 5) = '\x00';                      // outside: cut away
    at(kTitleRect.x - 1, kTitleRect.y) = '\x30';                         // just left of it
    at(kTitleRect.x + kTitleRect.width, kTitleRect.y + 59) = '\x00';     // just right of it
    return page;
}

// The pixels the cut must hold: the rectangle, greys as their grey value, unknown codes white.
std::string expectedCut() {
    const std::string page = wholePage();
    std::string cut;
    for (int y = kTitleRect.y; y < kTitleRect.y + kTitleRect.height; ++y) {
        for (int x = kTitleRect.x; x < kTitleRect.x + kTitleRect.width; ++x) {
            const char pixel = page[static_cast<std::size_t>(y) * kWholePageWidth + x];
            cut += pixel == '\x30' ? '\x9D' : pixel == '\x70' ? '\xFF' : pixel;
        }
    }
    return cut;
}

IwTitleFeature titleWithBitmap(const std::string& stream) {
    IwTitleFeature title;
    title.TITLEBITMAP = 100;
    title.m_p_compressTitle.assign(stream.begin(), stream.end());
    title.m_l_compressTitle = stream.size();
    title.m_p_compressTitle.push_back(0);
    return title;
}

std::string bytesOf(const CutBitmap& cut) {
    return {reinterpret_cast<const char*>(cut.stream.data()), static_cast<std::size_t>(cut.length)};
}

TEST(AnnotationBitmapCut, CutsTheRectangleAndRecodesThroughTheOldTable) {
    const IwTitleFeature title = titleWithBitmap(referenceRleEncode(wholePage()));
    CutBitmap cut;
    const LogCapture log;
    ASSERT_EQ(cutWholePageBitmap([&title](unsigned char** pixels,
                                          std::uint64_t count) { return title.fetchCompressedTitleForUpdate(pixels, count); },
                                 kTitleRect, cut),
              BitmapCut::Done);
    // 0x61 stays, 0x63 becomes 0x9D, every other code 0x62.
    EXPECT_EQ(bytesOf(cut), referenceRleEncode(expectedCut()));
    // The page's rectangle and the cut image's own, in the debug log.
    EXPECT_THAT(log.messages(google::GLOG_INFO),
                ElementsAre(EndsWith(") copyCimageRect:120,45,300,60"), EndsWith(") copyShadowRect:0,0,300,60"),
                            EndsWith(") realShadowRect:0,0,300,60")));
}

TEST(AnnotationBitmapCut, RefusesAMissingBitmapAndOneThatOverrunsThePage) {
    IwLinkFeature link;  // no bitmap held
    const auto decodeLink = [&link](unsigned char** pixels, std::uint64_t count) {
        return link.fetchCompressedLinkForUpdate(pixels, count);
    };
    CutBitmap cut;
    EXPECT_EQ(cutWholePageBitmap(decodeLink, kTitleRect, cut), BitmapCut::NotDecoded);

    const std::string overrun = iw::test::RleStreamBuilder().run(0x00, kWholePagePixels + 1).bytes();
    link.LINKBITMAP = 40;
    link.m_p_compressLink.assign(overrun.begin(), overrun.end());
    link.m_l_compressLink = overrun.size();
    EXPECT_EQ(cutWholePageBitmap(decodeLink, kTitleRect, cut), BitmapCut::NotDecoded);
}

TEST(AnnotationBitmapCut, TakesOnlyRectanglesOfFourNumbersInsideThePage) {
    struct Row {
        const char* text;
        bool accepted;
    };
    const Row rows[] = {
        {"120,45,300,60", true},   {"0,0,1404,1872", true}, {"1403,1871,1,1", true}, {"1,2,3", false},
        {"a,2,3,4", false},        {"1,2,3x,4", false},     {"-1,0,10,10", false},   {"0,0,0,10", false},
        {"0,0,10,-2", false},      {"1400,0,5,10", false},  {"0,1870,10,3", false},  {"", false},
    };
    for (const Row& row : rows) {
        const std::optional<Rect> rect = wholePageCutRect(row.text, "vectTitleRect", "title 1");
        EXPECT_EQ(rect.has_value(), row.accepted) << row.text;
    }
    EXPECT_EQ(wholePageCutRect("120,45,300,60,9", "vectLinkRect", "link 1"), kTitleRect);
}

TEST(AnnotationRecords, RectCopiesAndTheLinkBitmapRelease) {
    IwTitleFeature title;
    title.TITLERECT = "1,2,3,4";
    EXPECT_EQ(title.getTitleRect(), "1,2,3,4");

    IwLinkFeature link;
    link.LINKRECT = "5,6,7,8";
    link.LINKBITMAP = 77;
    link.m_p_compressLink = {0x61, 0x00, 0x00};
    link.m_l_compressLink = 2;
    EXPECT_EQ(link.getLinkRect(), "5,6,7,8");
    link.freeBitmap();
    EXPECT_TRUE(link.m_p_compressLink.empty());
    EXPECT_EQ(link.m_p_compressLink.capacity(), 0u);
    EXPECT_EQ(link.m_l_compressLink, 0u);
    EXPECT_EQ(link.LINKBITMAP, 77);
    link.freeBitmap();
    EXPECT_FALSE(link.hasBitmap());
}

}  // namespace
}  // namespace notecore
