// The page image exports: the layers of a page as separate images for the note viewer, and the
// page flattened into one image, both scaled by the caller's ratio and handed out as R, G, B, A
// pixels.

#include "IwProcess/IwDataProcess/iw_data_load.h"
#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/machine_types.h"
#include "IwProcess/iwgenericsfunction/page_geometry.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/tools/pointer2mat.h"
#include "morvo_iw/export_frame.h"
#include "notecore/notecore.h"

#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace notecore {
namespace {

constexpr CNoteImage kNoImage{nullptr, nullptr, nullptr, 0, 0, -1};
constexpr CNoteImageList kNoImages{nullptr, 0};

// The picture's size times ratio, each side formed in single precision and truncated; false
// after "ratio error" when a side would be below 1 or beyond what an int holds.
bool scaledSize(const cv::Mat& picture, float ratio, cv::Size& size) {
    const float width = static_cast<float>(picture.cols) * ratio;
    const float height = static_cast<float>(picture.rows) * ratio;
    constexpr float kIntLimit = 2147483648.0f;
    if (!(width >= 1.0f && height >= 1.0f && width < kIntLimit && height < kIntLimit)) {
        NOTE_LOG(ERROR) << "ratio error";
        return false;
    }
    size = cv::Size(static_cast<int>(width), static_cast<int>(height));
    return true;
}

// The picture at the size (area interpolation) as an image record whose pixel buffer comes from
// malloc; std::bad_alloc when it cannot be had.
CNoteImage packedImage(const cv::Mat& picture, const cv::Size& size, std::int32_t status) {
    cv::Mat scaled = picture;
    if (size != picture.size()) cv::resize(picture, scaled, size, 0, 0, cv::INTER_AREA);
    const std::size_t bytes = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) * 4;
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(bytes));
    if (!pixels) throw std::bad_alloc();
    matToArgbInts(scaled, pixels);
    return {pixels, nullptr, nullptr, size.width, size.height, status};
}

// The items of an image list while it is made: their buffers are released unless the list is
// handed out.
class ImageItems {
public:
    ImageItems() = default;
    ImageItems(const ImageItems&) = delete;
    ImageItems& operator=(const ImageItems&) = delete;
    ~ImageItems() {
        for (const CNoteImage& item : items_) std::free(item.pixel);
    }

    void reserve(std::size_t count) { items_.reserve(count); }
    void add(const CNoteImage& item) { items_.push_back(item); }

    // The list on the C heap; the items are the caller's from here on.
    CNoteImageList release() {
        if (items_.empty()) return kNoImages;
        auto* array = static_cast<CNoteImage*>(std::malloc(items_.size() * sizeof(CNoteImage)));
        if (!array) throw std::bad_alloc();
        std::memcpy(array, items_.data(), items_.size() * sizeof(CNoteImage));
        const CNoteImageList list{array, static_cast<std::int32_t>(items_.size())};
        items_.clear();
        return list;
    }

private:
    std::vector<CNoteImage> items_;
};

std::string currentDeviceModel() { return machineTypeName(currentGeometry().machineType); }

CNoteImageList preLoadNotePageBody(ExportCall& call, const char* notePath, std::int32_t pageNumber, float ratio,
                                   std::int32_t flag) {
    const auto path = call.text(notePath);
    if (!path) return kNoImages;
    IwDataFile file;
    if (!file.init_datafile(*path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return kNoImages;
    }
    IwFileIndexModule index;
    IwFileFeature feature;
    IwPageFeature page;
    if (file.fileLoad().fetchIndexFilefeaPagefea(index, feature, page, pageNumber, PageFeatureMask::allButStrokes()) !=
        0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return kNoImages;
    }
    // Flag 0 renders the file as it was made; any other flag is the rotation type of the device.
    const bool forDevice = flag != 0;
    const std::string model = forDevice ? currentDeviceModel() : feature.normaliseMachineType();
    const std::int32_t rotationType = forDevice ? flag : page.m_orientation;
    const LayerImageResult layers = preLoadNotePageImpl(*path, pageNumber, page.m_layerseq, page, rotationType,
                                                        page.m_orientation, ColourMode::Note, model);
    if (layers.code != 0) {
        NOTE_LOG(ERROR) << "preLoadPageInfo error";
        return kNoImages;
    }
    ImageItems items;
    items.reserve(layers.pictures.size());
    for (const NamedLayerPicture& layer : layers.pictures) {
        cv::Size size;
        if (!scaledSize(layer.picture, ratio, size)) return kNoImages;
        items.add(packedImage(layer.picture, size, 0));
    }
    return items.release();
}

CNoteImage loadNoteRLEDataBody(ExportCall& call, const char* notePath, std::int32_t pageNumber, float ratio,
                               std::int32_t rotationType) {
    call.appendToEnd("\n");
    NOTE_LOG(INFO) << "loadNoteRLEData notePath:" << (notePath ? notePath : "") << ", pageNum:" << pageNumber
                   << ", ratio:" << ratio;
    if (!notePath || !*notePath) {
        NOTE_LOG(INFO) << "loadNoteRLEData para is empty." << '\n';
        return kNoImage;
    }
    const std::string path = notePath;
    IwDataFile file;
    if (!file.init_datafile(path)) {
        NOTE_LOG(INFO) << "loadNoteRLEData init_datafile error." << '\n';
        return kNoImage;
    }
    IwPageFeature page;
    if (file.fileLoad().fetchPageFeature(page, pageNumber, PageFeatureMask::allButStrokes()) != 0) {
        NOTE_LOG(INFO) << "loadNoteRLEData fetchPageFeature error." << '\n';
        return kNoImage;
    }
    NOTE_LOG(INFO) << " sLayers:" << page.m_layerseq;
    cv::Mat picture;
    if (fetchNotePageCimage(path, pageNumber, page.m_layerseq, page, picture, rotationType, page.m_orientation,
                            ColourMode::Note, currentDeviceModel(), kBlackInk) != 0 ||
        picture.empty()) {
        NOTE_LOG(ERROR) << "fetchNotePageCimage failed";
        return kNoImage;
    }
    cv::Size size;
    if (!scaledSize(picture, ratio, size)) return kNoImage;
    const CNoteImage image = packedImage(picture, size, -1);
    NOTE_LOG(INFO) << "loadNoteRLEData convertAndroidBitmapForNoteByThread end";
    return image;
}

}  // namespace
}  // namespace notecore

extern "C" {

NOTECORE_API CNoteImageList preLoadNotePage(const char* notePath, int32_t pageNumber, float ratio, int32_t flag) {
    using namespace notecore;
    return runExport({"preLoadNotePage", ExportLines::BeginEndTimed}, kNoImages, [&](ExportCall& call) {
        return preLoadNotePageBody(call, notePath, pageNumber, ratio, flag);
    });
}

NOTECORE_API CNoteImage loadNoteRLEData(const char* notePath, int32_t pageNumber, float ratio, int32_t rotationType) {
    using namespace notecore;
    return runExport({"loadNoteRLEData", ExportLines::BeginEndMarked}, kNoImage, [&](ExportCall& call) {
        return loadNoteRLEDataBody(call, notePath, pageNumber, ratio, rotationType);
    });
}

}  // extern "C"
