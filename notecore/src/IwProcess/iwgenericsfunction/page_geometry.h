#pragma once
// The page geometry of the whole process: the current machine type, its four page sizes and
// the four screen-rectangle presets. Each initialisation of note or mark processing replaces
// the record whole, so the last one decides for every context; readers get a consistent copy
// (the record sits behind a mutex).

#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect.h"

#include <array>
#include <cstdint>

namespace notecore {

struct PageGeometry {
    struct Size {
        std::int32_t width = 0;
        std::int32_t height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    std::int32_t machineType = 3;
    Size portrait{1404, 1872};
    Size landscape{1872, 1404};
    Size enlargedLandscape{2496, 1872};
    Size enlargedPortrait{1872, 2496};
    // By RotationClass: Portrait, Landscape, EnlargedLandscape, EnlargedPortrait. All zero
    // until the first initialisation.
    std::array<Rect, 4> screenPresets{};

    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

// The size that the upgrade steps, the horizontal mark page and the title export use
// whatever the machine type.
inline constexpr PageGeometry::Size kFixedPageSize{1404, 1872};

// A copy of the current record.
PageGeometry currentGeometry();
// Replaces the record with the one of the machine type (5: the 1920 x 2560 page, any other:
// 1404 x 1872) and returns it.
PageGeometry setGeometryForMachineType(std::int32_t machineType);
// Back to the record before any initialisation (for tests).
void resetGeometry();

// The geometry's size of a rotation class (Unknown: the portrait size).
PageGeometry::Size sizeOfRotation(const PageGeometry& geometry, RotationClass rotation);
// The preset of the rotation code's class; false for a code outside the eight.
bool screenPresetOf(const PageGeometry& geometry, std::int32_t rotationType, Rect& preset);

// Width and height from the current size pairs by the record's orientation; any other code
// logs an error and takes the portrait pair.
void currentPageSize(PageSize& size);

}  // namespace notecore
