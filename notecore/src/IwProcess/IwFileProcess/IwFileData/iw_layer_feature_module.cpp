/*
 * Converts a layer record to and from the items of its block, and keeps the layer's bitmap in its
 * encoded form. Parsing loads the encoded bytes as soon as the LAYERBITMAP item is met, from the
 * caller's open stream or from a file opened for that one read. Decoding and encoding are separate
 * steps that work on the held bytes alone. The byte count, the buffer with its extra zero byte and
 * the offset the bytes came from belong together, and the decoder depends on all three.
 */
#include "IwProcess/IwFileProcess/IwFileData/iw_layer_feature_module.h"

#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "IwProcess/iwprocessglobal/rle_codec.h"
#include "log/note_log.h"

#include <cstdlib>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Reads the bitmap block at the record's LAYERBITMAP into the record: 0, 1, 11, 17 or 38.
std::int32_t readBitmapBlock(IwLayerFeature& layer, IwStream& stream) {
    std::FILE* file = stream.get();
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    const std::optional<std::int64_t> size = fileSizeOrLog(stream, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return 38;
    const std::int64_t fileSize = *size;
    // Held in 64 bits so that the sums below cannot overflow for offsets near the 32-bit limit.
    const std::int64_t site = layer.m_siteCompressData;
    // The length word must fit before it is read: in a file of 100 bytes, 96 is the last offset
    // that passes.
    if (site < 0 || site + 4 > fileSize) {
        NOTE_LOG(ERROR) << "compress data m_siteCompressData error." << "fileSize:" << fileSize
                        << "m_siteCompressData:" << site;
        return 17;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, static_cast<long>(site), SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readOrLog(file, word, sizeof word, "compress data len read file failed-----errno:", ErrmsgLabel::Comma))
        return 17;
    const std::int32_t length = container::decodeInt32(word);
    layer.m_lenCompressData = static_cast<std::uint32_t>(length);
    // The length comes from the file, so it is checked before memory is reserved for it. With 100
    // bytes and offset 90, a length of 6 ends exactly at the end and passes; 7 is refused.
    if (length < 0 || site + 4 + length > fileSize) {
        NOTE_LOG(ERROR) << "compress data m_siteCompressData error." << " fileSize:" << fileSize
                        << " m_lenCompressData:" << length << " m_siteCompressData:" << site;
        return 17;
    }
    const auto bytes = static_cast<std::size_t>(length);
    try {
        layer.m_p_comopressData.resize(bytes + 1);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return 11;
    }
    // The extra byte lies outside m_lenCompressData: a block of 6 bytes gives a buffer of 7 and a
    // length of 6.
    layer.m_p_comopressData[bytes] = 0;
    if (!readOrLog(file, layer.m_p_comopressData.data(), bytes, "compress data read file failed-----errno:",
                   ErrmsgLabel::Comma)) {
        layer.m_p_comopressData.clear();  // holds no bytes the read did not give
        return 17;
    }
    return 0;
}

}  // namespace

// An offset cannot be set back to 0 here: setSites(500, 0, 0, -1) changes LAYERBITMAP alone.
// m_siteCompressData is not touched, so it can differ from LAYERBITMAP afterwards.
void IwLayerFeature::setSites(std::int32_t bitmap, std::int32_t path, std::int32_t vectorGraph,
                              std::int32_t recognition) {
    if (bitmap > 0) LAYERBITMAP = bitmap;
    if (path > 0) LAYERPATH = path;
    if (vectorGraph > 0) LAYERVECTORGRAPH = vectorGraph;
    if (recognition > 0) LAYERRECOGN = recognition;
}

void IwLayerFeature::layerFeatureToItems(ItemList& items) const {
    // LAYERPATH stands before LAYERBITMAP here, unlike the argument order of setSites. The held
    // bytes, their length and m_siteCompressData are not part of the block.
    items = {{"LAYERTYPE", LAYERTYPE},
             {"LAYERPROTOCOL", LAYERPROTOCOL},
             {"LAYERNAME", LAYERNAME},
             {"LAYERPATH", std::to_string(LAYERPATH)},
             {"LAYERBITMAP", std::to_string(LAYERBITMAP)},
             {"LAYERVECTORGRAPH", std::to_string(LAYERVECTORGRAPH)},
             {"LAYERRECOGN", std::to_string(LAYERRECOGN)}};
}

std::int32_t IwLayerFeature::setInfoOfLayerFeature(const ItemList& items, const BlockSource& note) {
    for (const auto& [key, value] : items) {
        if (key == "LAYERTYPE") LAYERTYPE = value;
        else if (key == "LAYERPROTOCOL") LAYERPROTOCOL = value;
        else if (key == "LAYERNAME") LAYERNAME = value;
        else if (key == "LAYERPATH") LAYERPATH = atoiLike(value);
        else if (key == "LAYERVECTORGRAPH") LAYERVECTORGRAPH = atoiLike(value);
        else if (key == "LAYERRECOGN") LAYERRECOGN = atoiLike(value);
        else if (key == "LAYERBITMAP") {
            LAYERBITMAP = atoiLike(value);
            // Set before the test for 0, so a layer without a bitmap also gets 0 here, which keeps
            // fetchCompressedData from decoding bytes held from earlier.
            m_siteCompressData = LAYERBITMAP;
            if (LAYERBITMAP == 0) continue;
            // A stream supplied by the note is used in place and left open for its owner; the path
            // is opened only when there is none.
            if (IwStream* open = note.stream()) {
                if (!*open) {
                    NOTE_LOG(ERROR) << "ERROR para fp is null";
                    return 1;
                }
                if (const std::int32_t result = readBitmapBlock(*this, *open)) return result;
                continue;
            }
            IwStream stream = iwfopen(note.path().c_str(), "rb");
            if (!stream) {
                NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
                return 1;
            }
            const std::int32_t result = readBitmapBlock(*this, stream);
            // A read failure takes precedence over the result of closing; 25 is returned only when
            // the bytes were read and the close then failed.
            if (result != 0) return result;  // the stream closes as it goes
            if (!closeOrLog(stream)) return 25;
        }
    }
    return 0;
}

std::int32_t IwLayerFeature::fetchCompressedData(unsigned char** pixels, std::uint64_t pixelCount, int oldTable) const {
    // A result of 0 does not prove that pixels were produced, so callers need to set *pixels
    // beforehand or ask hasBitmapData. Bytes stored by setCompressedData in a new record are not
    // decoded either, because m_siteCompressData is still 0.
    if (m_p_comopressData.empty() || m_siteCompressData == 0) {
        NOTE_LOG(WARNING) << " m_p_comopressData null";
        return 0;
    }
    // Only the value 1 selects the older table; any other number takes the current one.
    const bool decoded =
        oldTable == 1
            ? uncompresseDataByRLE_1_to_14(pixels, pixelCount, m_p_comopressData.data(), m_lenCompressData)
            : uncompresseDataByRLE(pixels, pixelCount, m_p_comopressData.data(), m_lenCompressData);
    if (decoded) return 0;
    NOTE_LOG(ERROR) << (oldTable == 1 ? " uncompresseDataByRLE_1_to_14 error" : " uncompresseDataByRLE error");
    return 9;
}

std::int32_t IwLayerFeature::setCompressedData(const unsigned char* pixels, std::uint64_t pixelCount) {
    // The old bytes go first, so when encoding fails the record holds no bitmap and hasBitmapData
    // is false.
    m_p_comopressData.clear();
    m_lenCompressData = 0;
    unsigned char* stream = nullptr;
    std::uint64_t streamLength = 0;
    if (!compresseDataByRLE(pixels, pixelCount, &stream, streamLength)) {
        NOTE_LOG(ERROR) << "uncompress error";
        return 10;
    }
    // Held as the bytes read from a file are: the stream and a zero byte.
    m_p_comopressData.assign(stream, stream + streamLength);
    // Added after the stream and not counted in the length: a stream of 3 bytes gives a buffer of
    // 4 and a length of 3. hasBitmapData relies on the buffer being larger than the length.
    m_p_comopressData.push_back(0);
    m_lenCompressData = streamLength;
    // The encoder's buffer is released with free, not delete; the record keeps its own copy.
    std::free(stream);
    return 0;
}

}  // namespace notecore
