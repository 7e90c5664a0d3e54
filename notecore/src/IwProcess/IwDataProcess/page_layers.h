#pragma once
// The listed layers of a page as 8-bit images, decoded from their stored bitmaps or redrawn from
// the strokes, and their stack: as a picture of its own, or laid straight over the page
// background (the same bytes, without the stack's picture).

#include "IwProcess/IwDataProcess/layer_render_steps.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// The listed layers of a page as 8-bit images in stacking order (the first on top), with the
// palette that colours them: what a layer stack is made of before it becomes a picture.
class PageLayers {
public:
    PageLayers(const PageSize& size, ColourMode mode, std::int32_t colourType);

    // Whether the layer list named anything (an empty list leaves the caller's picture alone).
    bool listed() const { return listed_; }
    const PageSize& size() const { return size_; }
    void setListed() { listed_ = true; }
    void add(std::string name, HeapPixels pixels);
    void add(std::string name, WorkImage image);

    // Every layer as a picture of its own, in stacking order.
    std::vector<NamedLayerPicture> pictures() const;
    // The stack as a picture: opaque white when no layer is left; empty when it cannot be made.
    cv::Mat picture() const;
    // Lays the stack over the background (the size's 8UC4 picture) into it; with no layer left
    // the stack is opaque white, which the background becomes. False when they cannot be
    // combined.
    bool layOver(cv::Mat& background) const;

private:
    PageSize size_;
    LayerPalette palette_;
    bool listed_ = false;
    std::vector<HeapPixels> buffers_;
    std::vector<WorkImage> images_;
    std::vector<std::string> names_;
    std::vector<cv::Mat> greys_;  // over buffers_ and images_, in stacking order
};

// The stack as the output picture; an empty list leaves the output as it was. 0, or 44 after
// "copyMat failed" when the stack cannot be made.
std::int32_t stackInto(const PageLayers& layers, cv::Mat& output);

// The listed layers decoded from their stored bitmaps (the first "BGLAYER" left out), each on
// a transparent start; after a failure layers holds those decoded before it. 0 (an empty list after "no layers open"); 30 file not opened, 27 layer
// record not read, 9 bitmap not decoded, 11 no memory.
std::int32_t decodeListedLayers(const std::string& path, const IwPageFeature& page, const std::string& layerList,
                                PageLayers& layers);
// The listed layers drawn from the strokes. 0 (an empty list after "no layers open"); 58 when
// a work image cannot be had.
std::int32_t redrawListedLayers(TrailList& trails, const std::string& layerList, PageLayers& layers);

}  // namespace notecore
