/*
 * Turns one page into a picture file of the size the caller asks for. The two note workers begin
 * with prepareNotePage, which checks the request, reads the page record and fits the size, or
 * settles the request by itself; they differ in the renderer used afterwards.
 * generateMarkThumbnailsImpl instead decodes the stored main layer and converts it to ink. All
 * three finish in writeScaledPicture. The size array belongs to the caller and has to be fitted
 * before that step, because it is the size written.
 */
#include "IwProcess/IwDataProcess/page_pictures.h"

#include "IwProcess/IwDataProcess/page_renderer_table.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/heap_pixels.h"
#include "adapter/wfile.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/area_resize.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"

#include <optional>

namespace notecore {
namespace {

constexpr std::string_view kNoLayers = "nolayer";

// What the note workers read before they render: the page record (every key but the strokes)
// and its page size.
struct NotePage {
    IwPageFeature record;
    std::string model;
    PageSize size;
};

// Steps shared by both note workers up to the orientation fit; a code when they fail, the
// blank picture's code when "nolayer" made it.
struct NotePreparation {
    std::int32_t code = 0;
    // Needed beside the code, because 0 is ambiguous: a blank picture written for "nolayer" ends
    // with 0 and finished set, while a page ready to be rendered has 0 and finished unset.
    bool finished = false;
    NotePage page;
};

// Changes layers and size in place for the calling worker, which must test finished before it uses
// page.
NotePreparation prepareNotePage(const std::string& path, int pageNumber, std::string& layers, RequestedSize& size,
                                const std::string& pngPath) {
    NotePreparation preparation;
    // Ends the preparation with any code, including the 0 of a blank picture that was written.
    const auto fail = [&](std::int32_t code) {
        preparation.code = code;
        preparation.finished = true;
        return preparation;
    };
    if (pageNumber <= 0) {
        NOTE_LOG(ERROR) << "illeage para iPage:" << pageNumber;
        return fail(24);
    }
    // Comes before the "nolayer" branch, so even a blank picture needs an existing file.
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return fail(2);
    }
    if (layers == "none") layers = "BGLAYER";
    if (layers == kNoLayers) {
        // No matrix can be made from such a size; the empty one is passed on so that
        // writeScaledPicture logs "ratio error" and returns 18.
        if (size[0] <= 0 || size[1] <= 0) return fail(writeScaledPicture(cv::Mat(), size, pngPath));
        // cv::Mat takes rows before columns, hence the height first. The picture already has the
        // requested size, so it is written unscaled.
        return fail(writeScaledPicture(cv::Mat(size[1], size[0], CV_8UC1, cv::Scalar(255)), size, pngPath));
    }
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile failed";
        return fail(5);
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    if (file.fileLoad().fetchIndexFilefeaPagefea(index, feature, preparation.page.record, pageNumber,
                                                 PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return fail(26);
    }
    preparation.page.model = feature.normaliseMachineType();
    // The orientation comes from the page but the model from the file's record, unlike the mark
    // worker, which uses the page's own machine type.
    preparation.page.size = makePageSize(preparation.page.record.m_orientation, preparation.page.model);
    fitToPageOrientation(preparation.page.size, size);
    return preparation;
}

// 255 is blank paper here, so a single pixel of any other value counts as ink.
bool holdsInk(const cv::Mat& grey) { return cv::countNonZero(grey != 255) > 0; }

}  // namespace

// For a 1404 x 1872 page, a request of 400 x 300 becomes 300 x 400. The values are only exchanged,
// not adjusted to the page's proportions.
void fitToPageOrientation(const PageSize& page, RequestedSize& size) {
    const bool pageWide = page.width > page.height;
    const bool pageTall = page.width < page.height;
    if ((pageWide && size[0] < size[1]) || (pageTall && size[0] > size[1])) std::swap(size[0], size[1]);
}

std::int32_t writeScaledPicture(const cv::Mat& picture, const RequestedSize& size, const std::string& pngPath) {
    if (size[0] <= 0 || size[1] <= 0) {
        NOTE_LOG(ERROR) << "ratio error";
        return 18;
    }
    cv::Mat scaled;
    if (picture.cols == size[0] && picture.rows == size[1]) {
        scaled = picture;
    } else {
        // Scales each axis on its own, so a request with other proportions than the page stretches
        // the picture.
        resizeArea(picture, scaled, cv::Size(size[0], size[1]));
    }
    // Thumbnails and covers are made often and only shown, so they are written for speed.
    return iw_imwrite(pngPath, scaled, PngEffort::Quick) ? 0 : 18;
}

std::int32_t fetchNotePagePngWithSpecifySize(std::int64_t, std::string path, int pageNumber, std::string layers,
                                             RequestedSize& size, std::string pngPath) {
    NotePreparation preparation = prepareNotePage(path, pageNumber, layers, size, pngPath);
    if (preparation.finished) return preparation.code;
    NotePage& page = preparation.page;
    cv::Mat picture;
    // Looked up on each call, so a renderer installed in the meantime is used for the next
    // picture.
    const NotePageRenderer render = pageRenderers().fetchNotePageCimage;
    // The page's orientation is passed as both target and stored orientation, so the page is not
    // turned. The null test must stay first: it keeps an unset renderer from being called.
    if (!render || render(path, pageNumber, layers, page.record, picture, page.record.m_orientation,
                          page.record.m_orientation, 0, page.model, -1) != 0 ||
        picture.empty()) {
        NOTE_LOG(ERROR) << "fetchNotePageCimage error";
        return 59;
    }
    return writeScaledPicture(picture, size, pngPath);
}

std::int32_t fetchNotePagePngWithSpecifySizeForPC(std::int64_t, std::string path, int pageNumber, std::string layers,
                                                  RequestedSize& size, std::string pngPath) {
    NotePreparation preparation = prepareNotePage(path, pageNumber, layers, size, pngPath);
    if (preparation.finished) return preparation.code;
    IwFileLoad load;
    cv::Mat picture;
    // The loader gets only the path and page number; the record read in the preparation served to
    // fit the size.
    if (!load.loadNotePageForPCImpl(path, pageNumber, picture) || picture.empty()) {
        NOTE_LOG(ERROR) << "loadNotePageCimageForPC failed";
        return 5;
    }
    return writeScaledPicture(picture, size, pngPath);
}

std::int32_t generateMarkThumbnailsImpl(std::string path, int pageNumber, RequestedSize& size, std::string pngPath) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return 2;
    }
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    // Only what is used below: the layer to decode, and the two values that give the page size.
    const auto mask =
        PageFeatureMask::only({PageMaskEntry::MainLayer, PageMaskEntry::Orientation, PageMaskEntry::PageMachineType});
    if (file.fileLoad().fetchIndexFilefeaPagefea(index, feature, page, pageNumber, mask) != 0) {
        NOTE_LOG(ERROR) << "fetchIndexFilefeaPagefea error";
        return 26;
    }
    IwLayerFeature layer;
    if (file.fileLoad().fetchLayerFeature(layer, page, "MAINLAYER") != 0) {
        NOTE_LOG(ERROR) << "fetchLayerFeature error";
        return 27;
    }
    const PageSize pageSize = makePageSize(page.m_orientation, page.m_pagemachinetype);
    fitToPageOrientation(pageSize, size);
    // Decoded into exactly the page's pixels: a short stream leaves the rest white, a long one
    // fails instead of running past the buffer.
    const std::uint64_t pixels = std::uint64_t(pageSize.width) * std::uint64_t(pageSize.height);
    HeapPixels decoded;
    // One byte per pixel: a 1404 x 1872 page asks for 2,628,288 bytes.
    if (layer.fetchCompressedData(decoded.slot(), pixels, 0) != 0) {
        NOTE_LOG(ERROR) << "uncompresseDataByRLE error";
        return 5;
    }
    // The null test has to come first, as the matrix merely wraps the buffer.
    if (!decoded.data() || !holdsInk(cv::Mat(pageSize.height, pageSize.width, CV_8UC1, decoded.data()))) {
        NOTE_LOG(ERROR) << "current page color is empty";
        return 5;
    }
    // The matrix borrows the decoded buffer, which must therefore outlive the conversion.
    const cv::Mat ink =
        convertTo32BitMatForMark(cv::Mat(pageSize.height, pageSize.width, CV_8UC1, decoded.data()), -1);
    return writeScaledPicture(ink, size, pngPath);
}

}  // namespace notecore
