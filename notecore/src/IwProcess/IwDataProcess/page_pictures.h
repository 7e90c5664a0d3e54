#pragma once
// A page of a note or mark file as a picture file of the caller's size: rendered at full page
// size, scaled once with area interpolation, written by the path's extension. The requested
// size [width, height] is fitted to the page's orientation in the caller's array, so the caller
// sees the size that was written. Each worker opens the file afresh and uses no context.
//
// Codes: 0 the picture was written; 2 no file ("file not exist"); 5 the note not bound ("init_
// datafile failed"), the page not rendered by the PC loader ("loadNotePageCimageForPC failed"),
// a mark layer that does not decode ("uncompresseDataByRLE error") or holds no ink ("current
// page color is empty", no file); 18 the picture could not be written; 24 page below 1 ("illeage
// para iPage:"); 26 footer, FILE_FEATURE or page not read ("fetchIndexFilefeaPagefea error");
// 27 the mark's MAINLAYER not read ("fetchLayerFeature error"); 30 the mark not bound
// ("init_datafile error"); 59 the page not rendered ("fetchNotePageCimage error").

#include "IwProcess/iwgenericsfunction/page_sizes.h"

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace notecore {

// [width, height], changed in place by the orientation fit.
using RequestedSize = std::array<std::int32_t, 2>;

// Exchanges the requested width and height when their orientation is the other one of the
// page's (a square page or request keeps them).
void fitToPageOrientation(const PageSize& page, RequestedSize& size);

// The picture scaled to the requested size and written (a PNG with the quick effort); 0, or 18
// when the file was not written.
std::int32_t writeScaledPicture(const cv::Mat& picture, const RequestedSize& size, const std::string& pngPath);

// A note page through the current renderer. The layer list "none" draws the background alone;
// "nolayer" writes a white one-channel picture of the requested size without opening the file
// or fitting the size. The context is not used.
std::int32_t fetchNotePagePngWithSpecifySize(std::int64_t context, std::string path, int pageNumber,
                                             std::string layers, RequestedSize& size, std::string pngPath);
// The same through the PC page loader, which picks the renderer by the file's version and draws
// the page's own LAYERSEQ; the list matters only as "nolayer" (and "none", as above).
std::int32_t fetchNotePagePngWithSpecifySizeForPC(std::int64_t context, std::string path, int pageNumber,
                                                  std::string layers, RequestedSize& size, std::string pngPath);
// The MAINLAYER of a mark page over a transparent background, its grey values as black ink of
// that opacity, at the page size of the page's own PAGEMACHINETYPE (1404 x 1872 without one).
std::int32_t generateMarkThumbnailsImpl(std::string path, int pageNumber, RequestedSize& size, std::string pngPath);

}  // namespace notecore
