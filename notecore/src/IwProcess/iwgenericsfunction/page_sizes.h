#pragma once
// Page image sizes by orientation code and model. Codes 1000 and 1180 are portrait, 1090 and
// 1270 landscape; 2000/2180 and 2090/2270 are the landscape and portrait pages enlarged by 4:3.
// With W x H the model's page and L its enlarged long side (1920, 2560, 3414 for "HERON";
// 1404, 1872, 2496 for any other model):
//
//   1000, 1180  W x H        2000, 2180  L x H
//   1090, 1270  H x W        2090, 2270  H x L        any other: W x H, logged
//
// docs/notecore-layers.md has the table too.

#include <cstdint>
#include <string>

namespace notecore {

inline constexpr std::int32_t kRotation0 = 1000;
inline constexpr std::int32_t kRotation90 = 1090;
inline constexpr std::int32_t kRotation180 = 1180;
inline constexpr std::int32_t kRotation270 = 1270;
inline constexpr std::int32_t kEnlargedRotation0 = 2000;
inline constexpr std::int32_t kEnlargedRotation90 = 2090;
inline constexpr std::int32_t kEnlargedRotation180 = 2180;
inline constexpr std::int32_t kEnlargedRotation270 = 2270;

// The four classes of orientation codes; Unknown for any code outside the eight.
enum class RotationClass { Portrait, Landscape, EnlargedLandscape, EnlargedPortrait, Unknown };
RotationClass rotationClassOf(std::int32_t code);

// A model's page: width, height and the enlarged long side.
struct ModelPage {
    std::int32_t width;
    std::int32_t height;
    std::int32_t enlarged;
};
inline constexpr ModelPage kSmallPage{1404, 1872, 2496};
inline constexpr ModelPage kLargePage{1920, 2560, 3414};
ModelPage modelPageOf(const std::string& modelCode);

// Width, height and orientation code of a page image.
struct PageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t orientation = kRotation0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

// Width and height for the record's orientation.
void getCimagesize(PageSize& size, const std::string& modelCode);
PageSize makePageSize(std::int32_t orientation, const std::string& modelCode);
// Sets orientation, width and height.
void setPageSizeByOrientation(PageSize& size, std::int32_t orientation, const std::string& modelCode);
// The normal (not enlarged) size for the record's orientation: W x H for 1000, 1180, 2090,
// 2270; H x W for 1090, 1270, 2000, 2180.
void basePageSize(PageSize& size, const std::string& modelCode);

}  // namespace notecore
