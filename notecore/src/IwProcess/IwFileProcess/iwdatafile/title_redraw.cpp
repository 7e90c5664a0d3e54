/*
 * Turns separate title records into strokes and page pixels. titleStrokeFromRecord builds a
 * two-point stroke whose kind text carries the record's style and rectangles;
 * redrawTitlesIntoLayer decodes the layer and each title to whole-page bitmaps, merges them on one
 * canvas and encodes the result back into the layer. The two functions share no state and can be
 * called independently.
 */
#include "IwProcess/IwFileProcess/iwdatafile/title_redraw.h"

#include "IwProcess/iwgenericsfunction/heap_pixels.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "IwProcess/iwgenericsfunction/rect_conversions.h"
#include "IwProcess/iwgenericsfunction/rect_text.h"
#include "IwProcess/iwgenericsfunction/trail_upgrades.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"

#include <span>
#include <string>

namespace notecore {
namespace {

constexpr std::uint64_t kPagePixels = std::uint64_t{kSmallPage.width} * kSmallPage.height;
constexpr unsigned char kBlank = 255;

// Zero-based indexes into the kind text, so each is one less than the field number the header
// gives.
enum TitleField : std::size_t { kTypeField = 2, kRectField = 4, kOriginalRectField = 5, kFirstAddedField = 10 };

bool decodeOntoPage(std::span<const unsigned char> stream, std::uint64_t length, HeapPixels& pixels) {
    return uncompresseDataByRLE(pixels.slot(), kPagePixels, stream.data(), length);
}

}  // namespace

TrailContainer titleStrokeFromRecord(const IwTitleFeature& title, std::int32_t pageNumber, std::int32_t maxX,
                                     std::int32_t maxY) {
    // Starting from "none" everywhere means only the fields that carry a value need to be set
    // below.
    std::vector<std::string> fields(kWideKindFields, "none");
    fields[kTypeField] = std::to_string(title.TITLESTYLE);
    fields[kRectField] = title.TITLERECT;
    fields[kOriginalRectField] = title.TITLERECTORI;
    fields[kFirstAddedField].assign(1, '0');  // not = "0": GCC 12 warns falsely (-Wrestrict) on that assignment

    TrailContainer trail;
    trail.m_trailType = title.TITLESTYLE;
    trail.m_kindInfo = encodeKindFields(fields, kWideKindFields);
    trail.maxX = maxX;
    trail.maxY = maxY;
    trail.pageNum = pageNumber;
    trail.layer = 0;
    trail.m_renderFlag = 1;
    // The record's rectangle is in page pixels, while stroke points are in digitizer units, so it
    // is mapped before its corners become the points.
    const Rect d = mapRectToDigitizer(textToRect(title.TITLERECT), maxX, maxY, kRotation0, machineTypeName(kMachineIbis));
    trail.m_points = {{d.x, d.y}, {d.x + d.width, d.y + d.height}};
    // Pressures, angles and draw flags run parallel to m_points, so each needs exactly two
    // entries.
    trail.pressures.assign(2, 0);
    trail.angles.assign(2, AnglePair{});
    trail.flagDraw.assign(2, true);
    return trail;
}

TitleRedraw redrawTitlesIntoLayer(IwLayerFeature& layer, const std::vector<IwTitleFeature>& titles) {
    HeapPixels canvas;
    if (layer.hasBitmapData()) {
        if (!decodeOntoPage(layer.m_p_comopressData, layer.m_lenCompressData, canvas)) return TitleRedraw::LayerNotDecoded;
    } else if (!canvas.allocate(kPagePixels, kBlank)) {
        return TitleRedraw::NotEncoded;
    }
    HeapPixels title;
    for (const IwTitleFeature& record : titles) {
        if (!record.hasBitmap() || !decodeOntoPage(record.m_p_compressTitle, record.m_l_compressTitle, title))
            return TitleRedraw::TitleNotDecoded;
        for (std::uint64_t at = 0; at < kPagePixels; ++at) {
            // Only blank canvas pixels are filled, so layer ink wins over titles and an earlier
            // title wins over a later one: where titles hold 10 and then 20 on a blank pixel, 10
            // stays.
            if (title.data()[at] != kBlank && canvas.data()[at] == kBlank) canvas.data()[at] = title.data()[at];
        }
    }
    // The layer is first written here; the failure returns above have touched only the local
    // canvas.
    if (layer.setCompressedData(canvas.data(), kPagePixels) != 0) return TitleRedraw::NotEncoded;
    return TitleRedraw::Done;
}

}  // namespace notecore
