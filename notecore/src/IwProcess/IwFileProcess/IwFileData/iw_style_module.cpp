#include "IwProcess/IwFileProcess/IwFileData/iw_style_module.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/iw_stream.h"
#include "log/note_log.h"

#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

std::int32_t readDataBlock(IwDataBuffer& buffer, std::FILE* file) {
    constexpr std::string_view kSeekFailed = "fseek failed-----errno:";
    constexpr std::string_view kReadFailed = "read file failed-----errno:";
    if (!seekOrLog(file, 0, SEEK_END, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    const std::int64_t fileSize = std::ftell(file);
    const std::int64_t site = buffer.m_styleSite;
    if (fileSize < site + 4) {
        NOTE_LOG(ERROR) << "file size error";
        return 17;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, static_cast<long>(site), SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return 38;
    if (!readOrLog(file, word, sizeof word, kReadFailed, ErrmsgLabel::Plain)) return 17;
    buffer.length = container::decodeInt32(word);
    if (buffer.length < 0 || site + 4 + buffer.length > fileSize) {
        NOTE_LOG(ERROR) << "file size error";
        return 17;
    }
    try {
        buffer.data.assign(static_cast<std::size_t>(buffer.length) + 1, 0);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return 11;
    }
    if (!readOrLog(file, buffer.data.data(), static_cast<std::size_t>(buffer.length), kReadFailed, ErrmsgLabel::Plain))
        return 17;
    return 0;
}

}  // namespace

std::int32_t readStyleData(IwDataBuffer& buffer, std::int32_t site, std::string path) {
    buffer.m_styleSite = site;
    if (site <= 0) {
        NOTE_LOG(ERROR) << "wrong m_styleSite value:" << site;
        return 32;
    }
    IwStream stream = iwfopen(path.c_str(), "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Plain);
        return 1;
    }
    const std::int32_t result = readDataBlock(buffer, stream.get());
    return closeOrLog(stream) ? result : 25;
}

}  // namespace notecore
