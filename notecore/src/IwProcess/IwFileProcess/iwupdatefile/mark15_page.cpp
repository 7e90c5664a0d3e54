/*
 * Picks the upright or landscape setting of a mark page by its thumbnail type and readies the page
 * record for writing. prepareMark15Page uses both other functions; it runs before the strokes and
 * the page block are written, so the zeroed offsets are already in the record.
 */
#include "IwProcess/IwFileProcess/iwupdatefile/mark15_page.h"

#include "morvo_draw_and_recg/include/draw_line/cimage.h"

namespace notecore {
namespace {

constexpr std::int32_t kUprightPortrait = 1000;
constexpr std::int32_t kLandscape90 = 1090;
constexpr unsigned char kWhite = 255;

bool isLandscapeThumbnail(std::int32_t thumbnailType) { return thumbnailType == 11 || thumbnailType == 21; }

}  // namespace

std::int32_t markOrientationOf(std::int32_t thumbnailType) {
    // The cast folds the lower bound into one comparison: -1 becomes 4294967295, which is above 1
    // and so gives 1090.
    return static_cast<std::uint32_t>(thumbnailType) <= 1 ? kUprightPortrait : kLandscape90;
}

void clearMarkPageImage(IwCommon& common, std::int32_t thumbnailType) {
    CIMAGE* image = isLandscapeThumbnail(thumbnailType) ? common.landscapeWorkImage : common.portraitWorkImage;
    if (image) setCimageValue(image, kWhite);
}

std::int32_t prepareMark15Page(RewriteRun& run, PageRewrite& page) {
    IwPageFeature& record = page.record;
    if (record.m_mainlayer > 0) clearMarkPageImage(run.common, record.m_thumbnailtype);
    record.m_orientation = markOrientationOf(record.m_thumbnailtype);
    record.m_recogntext = 0;
    record.m_recognfile = 0;
    record.m_externallinkinfo = 0;
    record.m_idtable = 0;
    return 0;
}

}  // namespace notecore
