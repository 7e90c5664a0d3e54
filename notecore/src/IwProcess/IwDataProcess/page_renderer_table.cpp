/*
 * Keeps the pair of page render functions that callers reach through a table, so that they can be
 * exchanged at run time. Two adapters turn the integer mark option into a ColourMode and forward
 * to the real renderers. pageRenderers reads the pair and installPageRenderers replaces it.
 */
#include "IwProcess/IwDataProcess/page_renderer_table.h"

#include "IwProcess/IwDataProcess/iw_data_load.h"

#include <utility>

namespace notecore {
namespace {

// Only 1 selects Mark; 0 and any other value give Note.
ColourMode colourModeOf(std::int32_t markOption) { return markOption == 1 ? ColourMode::Mark : ColourMode::Note; }

std::int32_t renderCurrentPage(std::string path, std::int32_t pageNumber, std::string layers, IwPageFeature& page,
                               cv::Mat& image, std::int32_t targetOrientation, std::int32_t pageOrientation,
                               std::int32_t markOption, std::string model, std::int32_t colourType) {
    return fetchNotePageCimage(std::move(path), pageNumber, std::move(layers), page, image, targetOrientation,
                               pageOrientation, colourModeOf(markOption), std::move(model), colourType);
}

std::int32_t renderOlderPage(std::string path, std::int32_t pageNumber, std::string layers, IwPageFeature& page,
                             cv::Mat& image, PageSize pageSize, std::int32_t markOption, std::string model,
                             std::int32_t colourType) {
    return fetchNotePageCimage_1_to_14(std::move(path), pageNumber, std::move(layers), page, image, pageSize,
                                       colourModeOf(markOption), std::move(model), colourType);
}

PageRenderers& table() {
    // Built with the defaults on the first call, so no set-up step is needed.
    static PageRenderers renderers = defaultPageRenderers();
    return renderers;
}

}  // namespace

PageRenderers defaultPageRenderers() { return {renderCurrentPage, renderOlderPage}; }

const PageRenderers& pageRenderers() { return table(); }

// Returns the replaced pair, which the caller can install again to restore it.
PageRenderers installPageRenderers(PageRenderers renderers) { return std::exchange(table(), renderers); }

}  // namespace notecore
