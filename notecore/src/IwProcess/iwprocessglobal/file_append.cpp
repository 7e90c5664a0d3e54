/*
 * Appends a file to another by measuring the source, seeking in the destination, writing the
 * length word and copying the content behind it. One entry point works on streams the caller has
 * opened and positioned, the other opens both files by path and places the block at the target's
 * end. The source is measured before the first write, so an empty one leaves the destination's
 * bytes unchanged.
 */
#include "IwProcess/iwprocessglobal/file_append.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/chunk_copy.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/wfile.h"

#include <optional>

namespace notecore {
namespace {

using container::kLengthWordSpan;

// The source's length, refusing an empty one.
std::optional<std::int64_t> contentLength(std::FILE* source) {
    const auto length = streamLength(source);
    if (!length) return std::nullopt;
    if (*length <= 0) {
        NOTE_LOG(ERROR) << "wrong content length 0";
        return std::nullopt;
    }
    return length;
}

// The length word at position, then the content behind it.
bool appendBlock(IwStream& destination, std::int64_t position, std::FILE* source, std::int64_t length,
                 WritePosition mode) {
    // The chain stops at the first failed step, so content is never copied behind a length word
    // that was not written. With position 1000 and length 50, the word takes bytes 1000 to 1003
    // and the content 1004 to 1053.
    return seekOrLog(destination.get(), static_cast<long>(position), SEEK_SET, "fseek failed-----errno:",
                     log::ErrmsgLabel::Plain) &&
           writeLengthWord(destination, length, mode) &&
           copyChunks(source, 0, destination, position + kLengthWordSpan, length, mode);
}

bool closeBoth(IwStream& first, IwStream& second) {
    // The first result is kept in a variable so that the second stream is closed even when the
    // first close fails.
    const bool firstClosed = closeOrLog(first);
    return closeOrLog(second) && firstClosed;
}

}  // namespace

bool appendFileContent(IwStream& destination, IwStream& source) {
    if (!destination || !source) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        closeBoth(destination, source);
        return false;
    }
    // The block goes to the current position, not to the end, so the caller must have placed the
    // stream.
    const long position = std::ftell(destination.get());
    const auto length = contentLength(source.get());
    if (!length || !appendBlock(destination, position, source.get(), *length, WritePosition::AfterStart)) {
        closeBoth(destination, source);
        return false;
    }
    return closeOrLog(source);
}

bool appendDataFile(const char* targetPath, const char* dataPath, std::int64_t& startPosition) {
    if (wfileAccess(targetPath, 0) != 0) {
        NOTE_LOG(ERROR) << "objFilePath not exist";
        return false;
    }
    if (wfileAccess(dataPath, 0) != 0) {
        NOTE_LOG(ERROR) << "dataFilePath not exist";
        return false;
    }
    IwStream data = iwfopen(dataPath, "rb");
    if (!data) {
        NOTE_LOG(ERROR) << "datafp error";
        return false;
    }
    IwStream target = iwfopen(targetPath, "rb+");
    if (!target) {
        NOTE_LOG(ERROR) << "objfp error";
        return false;
    }
    const auto length = contentLength(data.get());
    const auto end = streamLength(target.get());
    if (!length || !end || !appendBlock(target, *end, data.get(), *length, WritePosition::Anywhere)) {
        closeBoth(target, data);
        return false;
    }
    // Set before the target is synced and closed, so it can hold a value although the call then
    // returns false; use it only after a true result.
    startPosition = *end;
    if (!iwfclose(target, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "fclose error";
        closeOrLog(data);
        return false;
    }
    return closeOrLog(data);
}

}  // namespace notecore
