#pragma once
// Page renders: a page's layers decoded from their stored bitmaps, or redrawn from the page's
// strokes when the target page is wider or narrower than the stored one, turned into colour
// pictures and stacked in the page's layer order over the page background; and the page's
// layers as separate pictures. docs/notecore-render.md describes the road of a page.
//
// Pictures are 8-bit BGRA (cv::Mat CV_8UC4) of the target page size. A layer list is the
// page's LAYERSEQ: names separated by ",", the first on top; "BGLAYER" in it switches the
// page background on. Every function opens the file afresh and closes it before it returns.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"
#include "morvo_draw_and_recg/include/draw_line/adjusttrailcontainer.h"
#include "notecore/notecore.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace notecore {

// Which palette turns 8-bit layers into colour: the layer palette of notes, or the mark
// palette of a colour type (0 blue, 1 red, any other black).
enum class ColourMode : std::int32_t { Note = 0, Mark = 1 };
// The colour type of note renders, and of mark layers shown one by one.
inline constexpr std::int32_t kBlackInk = -1;

// Renders the page into output for the target rotation type and model, the layers of the list
// stacked over the background when the list holds "BGLAYER". Redraws from the strokes when
// the target page width differs from the stored one (the file's model at pageOrientation).
// 0; 30 file not opened, 24 page number below 1, 13 file record not read, 17 strokes not
// loaded or layers not rendered. Without a background, or when it cannot be had, the output is
// the layer stack alone (pixels no layer covers stay transparent).
std::int32_t fetchNotePageCimage(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                 cv::Mat& output, std::int32_t rotationType, std::int32_t pageOrientation,
                                 ColourMode mode, std::string model, std::int32_t colourType);

// The renderer of files before IW_FILE_VER_20230015: the stored bitmaps at the given size,
// never a redraw. 0; 30, 24, or 17 when the layers could not be decoded.
std::int32_t fetchNotePageCimage_1_to_14(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                         cv::Mat& output, const PageSize& size, ColourMode mode, std::string model,
                                         std::int32_t colourType);

// The layer stack at width x height, redrawn from trails or decoded from the stored bitmaps.
// 0, or 17 when the chosen path failed.
std::int32_t getRleMat(bool redraw, cv::Mat& output, std::int32_t width, std::int32_t height, std::string layers,
                       std::string path, const IwPageFeature& page, TrailList& trails, ColourMode mode,
                       std::int32_t colourType);

// The stored bitmaps of the listed layers (the first "BGLAYER" left out), stacked; opaque white
// when no layer is left. An empty list leaves output as it was. A listed layer without a
// bitmap is transparent. 0; 30 file not opened, 27 layer record not read, 9 bitmap not decoded,
// 11 no memory, 44 pictures not combined.
std::int32_t fetchRleMatDirectly(std::string path, const IwPageFeature& page, std::string layers, const PageSize& size,
                                 cv::Mat& output, ColourMode mode, std::int32_t colourType);

// The listed layers drawn from the strokes at their page size (set on every stroke), stacked;
// opaque white when no layer is left. An empty list leaves output as it was. 0, or 58 when the
// work image cannot be had.
std::int32_t fetchRleMatRedraw(TrailList& trails, std::string layers, const PageSize& size, cv::Mat& output,
                               ColourMode mode, std::int32_t colourType);

// Decodes the named layer of the page into image (its bytes are overwritten; it keeps its own
// buffer). 0; 24 no image, 30 file not opened, 26 page record not read, 27 the page has no data
// for the layer ("<layer> have no data", WARNING) or its record could not be read, 9 bitmap not
// decoded (image unchanged). A layer record without a bitmap leaves the image unchanged.
std::int32_t fetchNotePageLayer(std::string path, int pageNumber, std::string layerName, CIMAGE* image);

// One layer of a page as its own picture.
struct NamedLayerPicture {
    std::string name;  // MAINLAYER, LAYER1, LAYER2, LAYER3 or BGLAYER
    cv::Mat picture;   // owns its pixels
};

// The layers of a page as pictures in list order, the background last.
struct LayerImageResult {
    // kNothingProduced until a path has produced its pictures.
    std::int32_t code = 55;
    std::vector<NamedLayerPicture> pictures;
    static constexpr std::int32_t kNothingProduced = 55;
};

// One picture per listed layer at the target size (redrawn when the widths differ, as
// fetchNotePageCimage), then the background named "BGLAYER" when the list holds it and it can
// be had. Code 0 once the pictures were made, even when a layer failed (the list is then
// short); 30, 24, 13 or 17 for failures before that, with no pictures.
LayerImageResult preLoadNotePageImpl(std::string path, int pageNumber, std::string layers, const IwPageFeature& page,
                                     std::int32_t rotationType, std::int32_t pageOrientation, ColourMode mode,
                                     std::string model);

// fetchLayerImagesRedraw when redraw is set, else fetchLayerImagesDirectly.
LayerImageResult fetchLayerImages(bool redraw, std::string path, const IwPageFeature& page, TrailList& trails,
                                  std::string layers, const PageSize& size, ColourMode mode);
// The listed layers (the first "BGLAYER" left out) from their stored bitmaps, each on a
// transparent start. Code 0 when every layer was made; kNothingProduced when the file cannot
// be opened, the list is empty or "nolayer", or a layer fails (the pictures before it kept).
LayerImageResult fetchLayerImagesDirectly(std::string path, const IwPageFeature& page, std::string layers,
                                          const PageSize& size, ColourMode mode);
// The listed layers drawn from the strokes. Code 0; kNothingProduced for an empty or
// "nolayer" list or when the work image cannot be had.
LayerImageResult fetchLayerImagesRedraw(TrailList& trails, std::string layers, const PageSize& size, ColourMode mode);

}  // namespace notecore
