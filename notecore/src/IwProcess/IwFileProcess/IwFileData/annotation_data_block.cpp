#include "IwProcess/IwFileProcess/IwFileData/annotation_data_block.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kSeekFailed = "fseek failed-----errno:";

struct BlockRead {
    std::int32_t code = 0;
    bool bufferStage = false;  // the failure came at the allocation or the data read
};

BlockRead readBlock(IwStream& stream, std::int64_t site, const DataBlockTexts& texts, std::vector<unsigned char>& bytes,
                    std::uint64_t& length) {
    std::FILE* const file = stream.get();
    const std::optional<std::int64_t> size = fileSizeOrLog(stream, kSeekFailed, ErrmsgLabel::Plain);
    if (!size) return {38, false};
    const std::int64_t fileSize = *size;
    if (site < 0 || site + 4 > fileSize) {
        NOTE_LOG(ERROR) << texts.outside;
        return {17, false};
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, static_cast<long>(site), SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return {38, false};
    if (!readOrLog(file, word, sizeof word, texts.lengthReadFailed, ErrmsgLabel::Comma)) return {17, false};
    const auto stored = static_cast<std::uint32_t>(container::decodeInt32(word));
    if (site + std::int64_t{stored} > fileSize) {
        NOTE_LOG(ERROR) << texts.lengthTooLong;
        return {17, false};
    }
    std::vector<unsigned char> read;
    try {
        read.assign(std::size_t{stored} + 1, 0);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << texts.noMemory;
        return {11, true};
    }
    if (!readOrLog(file, read.data(), stored, texts.dataReadFailed, ErrmsgLabel::Comma)) return {17, true};
    bytes = std::move(read);
    length = stored;
    return {0, false};
}

}  // namespace

std::int32_t readAnnotationDataBlock(const BlockSource& source, std::int64_t site, const DataBlockTexts& texts,
                                     CloseFailure closeRule, std::vector<unsigned char>& bytes,
                                     std::uint64_t& length) {
    if (IwStream* open = source.stream()) {
        if (*open) return readBlock(*open, site, texts, bytes, length).code;
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return 1;
    }
    IwStream stream = iwfopen(source.path().c_str(), "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR(" open file failed-----errno:", ErrmsgLabel::Comma);
        return 1;
    }
    const BlockRead read = readBlock(stream, site, texts, bytes, length);
    if (iwfclose(stream, kCloseOnly)) return read.code;
    NOTE_LOG(ERROR) << texts.closeFailed;
    const bool keeps = closeRule == CloseFailure::KeepsBufferFailures && read.bufferStage;
    return keeps ? read.code : 25;
}

}  // namespace notecore
