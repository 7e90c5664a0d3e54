// The page renders of IwFileLoad: one page of a note or mark file drawn through the installed
// page renderers, the older renderer for files before "IW_FILE_VER_20230015".

#include "IwProcess/IwDataProcess/page_renderer_table.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/rle_format.h"
#include "log/note_log.h"

namespace notecore {
namespace {

// The note render draws the page's LAYERSEQ without mark colouring; the mark render the
// MAINLAYER in the caller's mark colours.
struct RenderChoice {
    bool mark;
    std::int32_t colourType;
};

std::int32_t callRenderer(const std::string& path, const std::string& version, int pageNumber,
                          const std::string& layers, IwPageFeature& page, const IwFileFeature& feature,
                          cv::Mat& image, const RenderChoice& choice) {
    const std::string model = feature.normaliseMachineType();
    const std::int32_t markOption = choice.mark ? 1 : 0;
    const PageRenderers& renderers = pageRenderers();
    // Files drawn by the older renderer are those whose bitmaps use the older code table.
    if (rleVersionOfFile(version) == RLE_1) {
        if (!renderers.fetchNotePageCimage_1_to_14) return -1;
        return renderers.fetchNotePageCimage_1_to_14(path, pageNumber, layers, page, image,
                                                     makePageSize(page.m_orientation, model), markOption, model,
                                                     choice.colourType);
    }
    if (!renderers.fetchNotePageCimage) return -1;
    return renderers.fetchNotePageCimage(path, pageNumber, layers, page, image, page.m_orientation,
                                         page.m_orientation, markOption, model, choice.colourType);
}

bool renderPage(IwFileLoad& load, std::string path, int pageNumber, cv::Mat& image, const RenderChoice& choice) {
    if (!load.init_fileload(path)) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return false;
    }
    const std::string version = readFileTypeAndVersion(path.c_str());
    PageFeatureMask mask = PageFeatureMask::all();
    for (const PageMaskEntry entry : {PageMaskEntry::TotalPath, PageMaskEntry::StrokeHead, PageMaskEntry::Strokes})
        mask.entries[static_cast<std::size_t>(entry)] = false;
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    if (load.fetchIndexFilefeaPagefea(index, feature, page, pageNumber, mask) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea failed";
        return false;
    }
    const std::string layers = choice.mark ? "MAINLAYER" : page.m_layerseq;
    if (callRenderer(path, version, pageNumber, layers, page, feature, image, choice) != 0) {
        NOTE_LOG(ERROR) << "fetchNotePageCimage error";
        return false;
    }
    return true;
}

}  // namespace

bool IwFileLoad::loadNotePageForPCImpl(std::string path, int pageNumber, cv::Mat& image) {
    return renderPage(*this, std::move(path), pageNumber, image, {false, -1});
}

bool IwFileLoad::loadMarkPageImpl(std::string path, int pageNumber, cv::Mat& image, std::int32_t colourType) {
    return renderPage(*this, std::move(path), pageNumber, image, {true, colourType});
}

}  // namespace notecore
