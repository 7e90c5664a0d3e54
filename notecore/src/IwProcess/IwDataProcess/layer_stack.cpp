// The layer stack of a page as a picture: the listed layers decoded from their stored bitmaps
// or redrawn from the strokes, coloured through the palette of the render and stacked, the
// first on top.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwDataProcess/page_layers.h"

namespace notecore {
std::int32_t fetchRleMatDirectly(std::string path, const IwPageFeature& page, std::string layers, const PageSize& size,
                                 cv::Mat& output, ColourMode mode, std::int32_t colourType) {
    PageLayers decoded(size, mode, colourType);
    if (const std::int32_t code = decodeListedLayers(path, page, layers, decoded); code != 0) return code;
    return stackInto(decoded, output);
}

std::int32_t fetchRleMatRedraw(TrailList& trails, std::string layers, const PageSize& size, cv::Mat& output,
                               ColourMode mode, std::int32_t colourType) {
    PageLayers drawn(size, mode, colourType);
    if (const std::int32_t code = redrawListedLayers(trails, layers, drawn); code != 0) return code;
    return stackInto(drawn, output);
}

}  // namespace notecore
