// The layer, keyword-text and style-block readers of IwFileLoad.

#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"
#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <array>
#include <tuple>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// The text block at offset of the open file: 0, 11, 17 or 38; the stream stays open.
std::int32_t readTextBlock(std::FILE* file, std::int32_t offset, std::int32_t& length, std::string& text) {
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    constexpr std::string_view kReadFailed = "fread failed-----errno:";
    const std::optional<std::int64_t> size = fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return 38;
    const std::int64_t fileSize = *size;
    // The sum is done in 64 bits because an offset near the int32 limit would overflow when 4 is
    // added. In a file of 100 bytes, offset 96 is the last one accepted, since its length word
    // fills bytes 96 to 99; offset 97 gives 17.
    if (offset < 0 || fileSize < std::int64_t{offset} + 4) {
        NOTE_LOG(ERROR) << "keywordContentSite error";
        return 17;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, offset, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readOrLog(file, word, sizeof word, kReadFailed, ErrmsgLabel::Comma)) return 17;
    length = container::decodeInt32(word);
    // Checking the stored length against the file size before allocating keeps a damaged length
    // from requesting a huge buffer. Offset 10 with length 20 needs a file of at least 34 bytes.
    // On failure length already holds the rejected value, while text is unchanged.
    if (length < 0 || std::int64_t{offset} + 4 + length > fileSize) {
        NOTE_LOG(ERROR) << "keywordContentSite error";
        return 17;
    }
    std::string bytes;
    try {
        // The extra byte stays zero after the read, so the text is terminated even when the block
        // holds no zero. If the block does contain one, text ends there and can be shorter than
        // length.
        bytes.assign(static_cast<std::size_t>(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc error";
        return 11;
    }
    if (!readOrLog(file, bytes.data(), static_cast<std::size_t>(length), kReadFailed, ErrmsgLabel::Comma)) return 17;
    text = textUpToZero(bytes.data(), bytes.size());
    return 0;
}

}  // namespace

// Starts with an empty stream, which the other overload opens when it has a block to read, and
// passes the result on through closeReaderStream.
std::int32_t IwFileLoad::fetchLayerFeature(IwLayerFeature& layer, const IwPageFeature& page, std::string layerName) {
    IwStream note;
    return closeReaderStream(note, fetchLayerFeature(note, layer, page, layerName));
}

std::int32_t IwFileLoad::fetchLayerFeature(IwStream& note, IwLayerFeature& layer, const IwPageFeature& page,
                                           std::string_view layerName) {
    if (!isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 30;
    }
    const std::optional<std::int32_t> site = layerOffsetByName(page, layerName);
    if (!site) {
        NOTE_LOG(ERROR) << "Unknown Layer Name.Please check para sLayer first. sLayer:" << layerName;
        return 17;
    }
    // Offset 0 means the page has no block for this layer. That counts as success: layer keeps its
    // previous contents and no file is opened.
    if (*site == 0) return 0;
    // A stream the caller already opened is reused, so several layers can be read through one
    // stream, which remains the caller's to close.
    if (!note) note = openForReading(path(), ErrmsgLabel::Comma);
    if (!note) return 1;
    ItemList items;
    if (!readModuleItemFromFile(note, items, *site)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return 17;
    }
    if (layer.setInfoOfLayerFeature(items, note) != 0) {
        NOTE_LOG(ERROR) << "setInfoOfLayerFeature error";
        return 34;
    }
    return 0;
}

std::int32_t IwFileLoad::fetchLayersFeature(IwLayerFeature& mainLayer, IwLayerFeature& layer1, IwLayerFeature& layer2,
                                            IwLayerFeature& layer3, IwLayerFeature& bgLayer, IwPageFeature page,
                                            std::string path) {
    if (!init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "file init error";
        return 30;
    }
    // The tuples hold references, so the loop fills the caller's layer objects directly. Loading
    // stops at the first failure with 27 in place of the specific code; layers read before it stay
    // filled.
    const std::array<std::tuple<const char*, IwLayerFeature&, const char*>, 5> layers = {{
        {"MAINLAYER", mainLayer, "fetch mainlayer error"},
        {"LAYER1", layer1, "fetch layer1 error"},
        {"LAYER2", layer2, "fetch layer2 error"},
        {"LAYER3", layer3, "fetch layer3 error"},
        {"BGLAYER", bgLayer, "fetch bglayer error"},
    }};
    for (const auto& [name, layer, failure] : layers) {
        if (fetchLayerFeature(layer, page, name) == 0) continue;
        NOTE_LOG(ERROR) << failure;
        return 27;
    }
    return 0;
}

// Success leaves the stream open, which lets the keyword list loader go on to its next block. A
// failure ends through closeReaderStream, so the caller should not continue reading from the
// stream after a nonzero result.
std::int32_t IwFileLoad::fetchKeywordBySite(IwStream& file, std::int32_t offset, std::int32_t& length,
                                            std::string& text) {
    if (!file) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return 17;
    }
    const std::int32_t result = readTextBlock(file.get(), offset, length, text);
    if (result == 0) return 0;
    return closeReaderStream(file, result);
}

std::int32_t IwFileLoad::fetchStyleData(IwDataBuffer& buffer, std::int32_t site) {
    if (!isReady()) return 12;
    if (readStyleData(buffer, site, path()) == 0) return 0;
    NOTE_LOG(ERROR) << "fetch style data error";
    return 32;
}

}  // namespace notecore
