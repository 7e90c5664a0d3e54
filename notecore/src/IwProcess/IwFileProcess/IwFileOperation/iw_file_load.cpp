// The file-level readers of IwFileLoad: footer, FILE_FEATURE, the dirty-page generation, the
// highlight information, and the copy of a page's layers into another file.

#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"

#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_add.h"
#include "IwProcess/iwgenericsfunction/base64.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <array>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// The HIGHLIGHTINFO block at site of the open file, decoded; none after logging.
std::optional<std::string> readHighlightBlock(std::FILE* file, std::int64_t site) {
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    const std::optional<std::int64_t> size = fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return std::nullopt;
    const std::int64_t fileSize = *size;
    if (fileSize < site + 4) {
        NOTE_LOG(ERROR) << "highlightinfo site error";
        return std::nullopt;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, static_cast<long>(site), SEEK_SET, kSeekFailed, ErrmsgLabel::Plain) ||
        !readOrLog(file, word, sizeof word, "read highlightinfo len error-----errno:", ErrmsgLabel::Comma))
        return std::nullopt;
    const std::int32_t length = container::decodeInt32(word);
    if (length < 0 || length > fileSize - site - 4) {
        NOTE_LOG(ERROR) << "read highlightinfo error";
        return std::nullopt;
    }
    std::string encoded;
    try {
        encoded.assign(static_cast<std::size_t>(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "pHighLighInfo malloc error";
        return std::nullopt;
    }
    if (std::fread(encoded.data(), 1, static_cast<std::size_t>(length), file) != static_cast<std::size_t>(length)) {
        NOTE_LOG(ERROR) << "read highlightinfo error";
        return std::nullopt;
    }
    return base64Decode(Base64Decoder(), textUpToZero(encoded.data(), encoded.size()));
}

// The four layers of copyNoteLayer, each appended by append(layer, offset) when the page has it.
template <typename Append>
std::int32_t copyLayers(IwPageFeature& page, IwLayerFeature& mainLayer, IwLayerFeature& layer1,
                        IwLayerFeature& layer2, IwLayerFeature& layer3, std::int32_t& mainOffset,
                        std::int32_t& layer1Offset, std::int32_t& layer2Offset, std::int32_t& layer3Offset,
                        Append append) {
    struct LayerCopy {
        std::string_view name;
        IwLayerFeature& layer;
        std::int32_t& offset;
        std::string_view failure;
    };
    const std::array<LayerCopy, 4> layers = {{
        {"MAINLAYER", mainLayer, mainOffset, "copyNoteLayer mainlayer error"},
        {"LAYER1", layer1, layer1Offset, "copyNoteLayer layer1 error"},
        {"LAYER2", layer2, layer2Offset, "copyNoteLayer layer2 error"},
        {"LAYER3", layer3, layer3Offset, "copyNoteLayer layer3 error"},
    }};
    for (const LayerCopy& copy : layers) {
        if (layerOffsetByName(page, copy.name).value_or(0) <= 0) continue;
        if (append(copy.layer, copy.offset) != 0) {
            NOTE_LOG(ERROR) << copy.failure;
            return 5;
        }
        setLayerFieldByName(page, copy.offset, std::string(copy.name));
    }
    return 0;
}

}  // namespace

std::int32_t IwFileLoad::fetchIndex(IwFileIndexModule& index) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "init path error";
        return 12;
    }
    IwStream stream = openForReading(path(), ErrmsgLabel::Comma);
    if (!stream) return 1;
    return closeReaderStream(stream, readFooterThroughTail(stream.get(), index, TailWordRule::CurrentVersionOnly));
}

std::int32_t IwFileLoad::fetchIndexFilefea(IwFileIndexModule& index, IwFileFeature& feature) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "init path error";
        return 12;
    }
    IwStream stream = openForReading(path(), ErrmsgLabel::Comma);
    if (!stream) return 1;
    std::int32_t result = readFooterThroughTail(stream.get(), index, TailWordRule::CurrentVersionOnly);
    if (result == 0) {
        const std::optional<std::int32_t> site = fileFeatureSite(index);
        result = site ? readFileFeatureBlock(stream, *site, feature) : 16;
    }
    return closeReaderStream(stream, result);
}

std::int32_t IwFileLoad::fetchFileFeature(IwFileFeature& feature) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    IwFileIndexModule index;
    if (fetchIndex(index) != 0) return 14;
    return fetchFileFeatureWithIndex(index, feature);
}

std::int32_t IwFileLoad::fetchFileFeatureWithIndex(const IwFileIndexModule& index, IwFileFeature& feature) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    const std::optional<std::int32_t> site = fileFeatureSite(index);
    if (!site) return 16;
    IwStream stream = openForReading(path(), ErrmsgLabel::Plain);
    if (!stream) return 1;
    return closeReaderStream(stream, readFileFeatureBlock(stream, *site, feature));
}

std::int32_t IwFileLoad::fetchDirtyPages() {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 0;
    }
    IwFileIndexModule index;
    if (fetchIndex(index) != 0) return 0;
    return index.valueOfJoinedKey(std::string(container::kDirtyKey), "");
}

std::string IwFileLoad::loadHighlightinfoImpl(std::string& text, std::string path) {
    text = "none";
    if (!init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return text;
    }
    IwFileFeature feature;
    if (fetchFileFeature(feature) != 0) {
        NOTE_LOG(ERROR) << "fetchFileFeature error";
        return text;
    }
    if (feature.HIGHLIGHTINFO <= 0) return text;
    IwStream stream = openForReading(this->path(), ErrmsgLabel::Comma);
    if (!stream) return text;
    std::optional<std::string> decoded = readHighlightBlock(stream.get(), feature.HIGHLIGHTINFO);
    if (decoded) text = std::move(*decoded);
    closeOrLog(stream);
    return text;
}

std::int32_t IwFileLoad::copyNoteLayer(std::string destination, IwPageFeature& page, IwLayerFeature& mainLayer,
                                       IwLayerFeature& layer1, IwLayerFeature& layer2, IwLayerFeature& layer3,
                                       std::int32_t& mainOffset, std::int32_t& layer1Offset,
                                       std::int32_t& layer2Offset, std::int32_t& layer3Offset) {
    return copyLayers(page, mainLayer, layer1, layer2, layer3, mainOffset, layer1Offset, layer2Offset, layer3Offset,
                      [&](IwLayerFeature& layer, std::int32_t& offset) {
                          return IwFileAdd().addLayerFeatureToFile(layer, destination, offset);
                      });
}

std::int32_t IwFileLoad::copyNoteLayer(IwStream& destination, IwPageFeature& page, IwLayerFeature& mainLayer,
                                       IwLayerFeature& layer1, IwLayerFeature& layer2, IwLayerFeature& layer3,
                                       std::int32_t& mainOffset, std::int32_t& layer1Offset,
                                       std::int32_t& layer2Offset, std::int32_t& layer3Offset) {
    return copyLayers(page, mainLayer, layer1, layer2, layer3, mainOffset, layer1Offset, layer2Offset, layer3Offset,
                      [&](IwLayerFeature& layer, std::int32_t& offset) {
                          return IwFileAdd::addLayerFeatureToFile(layer, destination, offset);
                      });
}

}  // namespace notecore
