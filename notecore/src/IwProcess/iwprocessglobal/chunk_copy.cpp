/*
 * Moves a known byte range between files in pieces of at most kCopyChunkSize, so memory use does
 * not grow with the length. For a block, streamLength can supply the length, writeLengthWord puts
 * it in front, and copyChunks moves the payload after setting both positions itself.
 */
#include "IwProcess/iwprocessglobal/chunk_copy.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool seekTo(std::FILE* file, std::int64_t offset) {
    return seekOrLog(file, static_cast<long>(offset), SEEK_SET, "fseek failed-----errno:", ErrmsgLabel::Plain);
}

}  // namespace

std::optional<std::int64_t> streamLength(std::FILE* file) {
    if (!seekOrLog(file, 0, SEEK_END, "fseek failed-----errno:", ErrmsgLabel::Plain)) return std::nullopt;
    return std::ftell(file);
}

bool writeLengthWord(IwStream& destination, std::int64_t length, WritePosition position) {
    // 2147483647 still passes; 2147483648 is refused before anything is written.
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max()) {
        NOTE_LOG(ERROR) << "file will larger than 2G";
        return false;
    }
    const auto bytes = container::encodeInt32(static_cast<std::int32_t>(length));
    if (iwfwrite(bytes.data(), 1, bytes.size(), destination, position)) return true;
    NOTE_LOG(ERROR) << "iwfwrite error";
    return false;
}

bool copyChunks(std::FILE* source, std::int64_t sourceOffset, IwStream& destination, std::int64_t destinationOffset,
                std::int64_t length, WritePosition position) {
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kCopyChunkSize]);
    if (!buffer) {
        NOTE_LOG(ERROR) << "malloc failed";
        return false;
    }
    // Both positions are set once; the loop then relies on each read and write moving its stream
    // forward.
    if (!seekTo(source, sourceOffset) || !seekTo(destination.get(), destinationOffset)) return false;
    // A length of 0 runs no pass and succeeds after the seeks.
    for (std::int64_t copied = 0; copied < length;) {
        // The last chunk is the remainder: 2500000 bytes go as 1048576, 1048576 and 402848.
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(length - copied, kCopyChunkSize));
        if (!readOrLog(source, buffer.get(), chunk, "file read failed-----errno:", ErrmsgLabel::Comma)) return false;
        if (!iwfwrite(buffer.get(), 1, chunk, destination, position)) {
            NOTE_LOG(ERROR) << "iwfwrite error";
            return false;
        }
        copied += static_cast<std::int64_t>(chunk);
    }
    return true;
}

}  // namespace notecore
