/*
 * Gathers the listed layers of a page as 8-bit images and combines them into a picture.
 * decodeListedLayers fills a PageLayers from stored bitmaps and redrawListedLayers from strokes,
 * both in list order; picture, pictures and layOver then colour and stack what it holds. The
 * matrices are views on pixels owned by the same object, so they are valid only as long as it
 * lives. The listed flag, set once a list proves not empty, tells stackInto whether to touch the
 * output.
 */
#include "IwProcess/IwDataProcess/page_layers.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "log/note_log.h"
#include "morvo_draw_and_recg/include/draw_line/cimage.h"

namespace notecore {

PageLayers::PageLayers(const PageSize& size, ColourMode mode, std::int32_t colourType)
    : size_(size), palette_{mode == ColourMode::Mark, colourType} {}

void PageLayers::add(std::string name, HeapPixels pixels) {
    names_.push_back(std::move(name));
    // The view is taken while pixels still owns the buffer. Moving the owner afterwards must leave
    // the heap address unchanged, or the matrix would dangle.
    greys_.push_back(pointer2Mat(pixels.data(), size_.width, size_.height));
    buffers_.push_back(std::move(pixels));
}

void PageLayers::add(std::string name, WorkImage image) {
    // Both overloads push one name and one matrix, so names_ and greys_ share an index. buffers_
    // and images_ just keep the memory alive and must not be indexed alongside them.
    names_.push_back(std::move(name));
    greys_.push_back(cimage2Mat(image.get()));
    images_.push_back(std::move(image));
}

std::vector<NamedLayerPicture> PageLayers::pictures() const {
    std::vector<NamedLayerPicture> pictures;
    for (std::size_t index = 0; index < greys_.size(); ++index) {
        const cv::Mat& grey = greys_[index];
        pictures.push_back({names_[index], palette_.mark ? convertTo32BitMatForMark(grey, palette_.colorType)
                                                         : convertTo32BitMatForLayer(grey)});
    }
    return pictures;
}

cv::Mat PageLayers::picture() const { return greys_.empty() ? opaqueWhite(size_) : stackLayers(greys_, palette_); }

bool PageLayers::layOver(cv::Mat& background) const {
    if (greys_.empty()) {
        // No layer left: the stack is opaque white, which hides the background.
        background = opaqueWhite(size_);
        return true;
    }
    return stackLayersOver(greys_, palette_, background);
}

std::int32_t stackInto(const PageLayers& layers, cv::Mat& output) {
    if (!layers.listed()) return 0;
    // Built in a local matrix, so a failure with 44 leaves the output as it was.
    cv::Mat stack = layers.picture();
    if (stack.empty()) {
        NOTE_LOG(ERROR) << "copyMat failed";
        return 44;
    }
    output = stack;
    return 0;
}

std::int32_t decodeListedLayers(const std::string& path, const IwPageFeature& page, const std::string& layerList,
                                PageLayers& layers) {
    LayerList list = parseLayerList(layerList);
    IwDataFile file;
    // The file is opened before the list is looked at, so a file that cannot be opened gives 30
    // even for an empty list.
    if (!file.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    if (list.empty()) {
        NOTE_LOG(ERROR) << "no layers open";
        return 0;
    }
    // Set before the background is dropped: a list of only "BGLAYER" still counts as listed, and
    // stacking it gives opaque white instead of leaving the output alone.
    layers.setListed();
    list.dropBackground();
    const RLE_VERSION version = rleVersionOfFile(readFileTypeAndVersion(path.c_str()));
    NOTE_LOG(INFO) << "cimage_size width:" << layers.size().width << " height:" << layers.size().height;
    for (const std::string& name : list.names) {
        NOTE_DEBUG_LOG() << name;  // the layer being decoded: progress, no fault
        IwLayerFeature layer;
        if (file.fileLoad().fetchLayerFeature(layer, page, name) != 0) {
            NOTE_LOG(ERROR) << "fetchLayerFeature error";
            return 27;
        }
        // Every layer starts transparent, so one without a bitmap covers nothing.
        HeapPixels pixels;
        if (const std::int32_t decoded = decodeLayerPixels(layer, version, layers.size(), pixels); decoded != 0)
            return decoded;
        layers.add(name, std::move(pixels));
    }
    return 0;
}

std::int32_t redrawListedLayers(TrailList& trails, const std::string& layerList, PageLayers& layers) {
    LayerList list = parseLayerList(layerList);
    if (list.empty()) {
        NOTE_LOG(ERROR) << "no layers open";
        return 0;
    }
    layers.setListed();
    list.dropBackground();
    for (const std::string& name : list.names) {
        // Each layer needs an image of its own, since add takes ownership of it after the strokes
        // are drawn.
        WorkImage image = transparentWorkImage(layers.size());
        if (!image) {
            NOTE_LOG(ERROR) << "morvoCreateImage error";
            return 58;
        }
        redrawTrails(image.get(), trails, name, 1, 0, 0, true);
        layers.add(name, std::move(image));
    }
    return 0;
}

}  // namespace notecore
