#pragma once
// The seam between the page readers and the page compositing code: the two renderers through
// which the note and mark page renders (IwFileLoad::loadNotePageForPCImpl, loadMarkPageImpl)
// draw a page. The table starts as defaultPageRenderers() gives it: the compositing code's
// renderers of iw_data_load.h. A render whose renderer is missing fails like a renderer that
// fails. Tests install fakes with installPageRenderers.
//
// Arguments of both: the file path, the page number (from 1), the layers to draw as a
// comma-separated LAYERSEQ text ("BGLAYER" switches the background on), the page record, the
// output image (8-bit, 4 channels), then
//   current renderer (files from "IW_FILE_VER_20230015" on): the target orientation and the
//     page's own orientation;
//   older renderer (files before it): the page-size record of the page;
// then the mark option (1: colour the layer through the mark palette of the colour type), the
// device-model code and the colour type (-1 for notes). 0 on success.

#include "IwProcess/IwFileProcess/IwFileData/iw_page_feature_module.h"
#include "IwProcess/iwgenericsfunction/page_sizes.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <string>

namespace notecore {

using NotePageRenderer = std::int32_t (*)(std::string path, std::int32_t pageNumber, std::string layers,
                                          IwPageFeature& page, cv::Mat& image, std::int32_t targetOrientation,
                                          std::int32_t pageOrientation, std::int32_t markOption, std::string model,
                                          std::int32_t colourType);
using OlderNotePageRenderer = std::int32_t (*)(std::string path, std::int32_t pageNumber, std::string layers,
                                               IwPageFeature& page, cv::Mat& image, PageSize pageSize,
                                               std::int32_t markOption, std::string model, std::int32_t colourType);

struct PageRenderers {
    NotePageRenderer fetchNotePageCimage = nullptr;
    OlderNotePageRenderer fetchNotePageCimage_1_to_14 = nullptr;
};

// The table the library starts with.
PageRenderers defaultPageRenderers();
// The table in use. Installed before any render runs; not guarded against a concurrent install.
const PageRenderers& pageRenderers();
// Replaces the table and gives back the one it replaced.
PageRenderers installPageRenderers(PageRenderers renderers);

}  // namespace notecore
