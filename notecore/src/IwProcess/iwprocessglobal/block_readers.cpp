/*
 * Reads blocks made of a length word followed by that many payload bytes. The three block readers
 * share readBlockLength, which checks offset and length against the file size and leaves the
 * stream at the payload, so the payload read has to follow it directly. The readers that take a
 * path close their own stream on success and failure alike. readModuleItemFromFile works on the
 * caller's stream and closes it only when it fails.
 */
#include "IwProcess/iwprocessglobal/block_readers.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/module_text.h"
#include "adapter/system_calls.h"
#include "log/note_log.h"

#include <new>
#include <optional>
#include <string>

namespace notecore {
namespace {

using log::ErrmsgLabel;

bool seekTo(std::FILE* file, long offset, int origin) {
    if (std::fseek(file, offset, origin) == 0) return true;
    NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
    return false;
}

// A short read counts as a failure, though part of the buffer may already be filled by then.
bool readExactly(std::FILE* file, void* buffer, std::size_t size, std::string_view failureText) {
    if (std::fread(buffer, 1, size, file) == size) return true;
    NOTE_LOG_SYSTEM_ERROR(failureText, ErrmsgLabel::Comma);
    return false;
}

// Checks the offset against the file, reads the length word there and checks the length
// against the file. Leaves the stream at the payload.
std::optional<std::int32_t> readBlockLength(IwStream& stream, std::int64_t offset) {
    if (offset < 0) {
        NOTE_LOG(ERROR) << "nSite is error cause it's negative";
        return std::nullopt;
    }
    std::FILE* const file = stream.get();
    const std::optional<std::int64_t> fileSize = fileSizeOrLog(stream, "fseek failed-----errno:", ErrmsgLabel::Plain);
    if (!fileSize) return std::nullopt;
    const auto lengthWordEnd = offset + static_cast<std::int64_t>(container::kLengthWordSize);
    // The length word may end exactly at the end of the file here: with a 4-byte word and a file
    // of 100 bytes, offset 96 passes and 97 fails. The length check below then refuses 96, as no
    // payload can follow.
    if (lengthWordEnd > *fileSize) {
        NOTE_LOG(ERROR) << "nSite is error";
        return std::nullopt;
    }
    // The seek counts from the start of the file, so it doesn't matter where the size check left
    // the stream.
    if (!seekTo(file, static_cast<long>(offset), SEEK_SET)) return std::nullopt;
    unsigned char lengthWord[container::kLengthWordSize];
    if (!readExactly(file, lengthWord, sizeof lengthWord, "content size read file failed-----errno:"))
        return std::nullopt;
    const std::int32_t length = container::decodeInt32(lengthWord);
    // The sum is made in 64 bits, so a length near the int32 limit can't wrap round and pass. With
    // the word ending at 44 in a file of 100 bytes, a length of 56 is accepted and 57 refused. The
    // message is the same for zero, negative and too long.
    if (length <= 0 || lengthWordEnd + length > *fileSize) {
        NOTE_LOG(ERROR) << "nRead is error cause it's negative:" << length;
        return std::nullopt;
    }
    return length;
}

// Giving up the handle before fclose keeps the stream object from closing it a second time. The
// stream is empty afterwards, whatever the result.
bool closeOwnStream(IwStream& stream) {
    if (systemCalls().fclose(stream.release()) == 0) return true;
    NOTE_LOG(ERROR) << "fclose error";
    return false;
}

IwStream openForReading(const char* path, std::string_view failureText) {
    IwStream stream = iwfopen(path, "rb");
    if (!stream) NOTE_LOG(ERROR) << failureText;
    return stream;
}

}  // namespace

bool readLenFromFile(const char* path, std::int64_t offset, std::uint64_t& length) {
    IwStream stream = openForReading(path, "file unuseful");
    if (!stream) return false;
    const std::optional<std::int32_t> stored = readBlockLength(stream, offset);
    // Closed before the result is judged, so that a refused block doesn't leave the file open.
    // length is set only when both steps succeeded.
    const bool closed = closeOwnStream(stream);
    if (!stored || !closed) return false;
    length = static_cast<std::uint32_t>(*stored);
    return true;
}

bool readDataFromFile(const char* path, std::int64_t offset, void* buffer, std::size_t capacity) {
    if (!buffer) {
        NOTE_LOG(ERROR) << "dataContent is nullptr";
        return false;
    }
    IwStream stream = openForReading(path, "file unuseful");
    if (!stream) return false;
    const std::optional<std::int32_t> stored = readBlockLength(stream, offset);
    bool succeeded = stored.has_value();
    // Tested before the payload read, so a block that is too long leaves the buffer untouched. The
    // cast keeps the value, since an accepted length is above 0.
    if (succeeded && static_cast<std::size_t>(*stored) > capacity) {
        NOTE_LOG(ERROR) << "dataContent capacity is less than nRead:" << *stored;
        succeeded = false;
    }
    succeeded = succeeded && readExactly(stream.get(), buffer, static_cast<std::size_t>(*stored),
                                         "content read file failed-----errno:");
    // The close stands first in the condition because && would skip it after a failed read.
    return closeOwnStream(stream) && succeeded;
}

bool readModuleItemFromFile(IwStream& stream, ItemList& items, std::int64_t offset) {
    if (!stream) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return false;
    }
    auto fail = [&stream] {
        iwfclose(stream, kCloseOnly);
        return false;
    };
    const std::optional<std::int32_t> length = readBlockLength(stream, offset);
    if (!length) return fail();
    std::string payload;
    // The length is bounded only by the file size, so a large block can still exceed the memory;
    // the exception becomes an ordinary failure.
    try {
        payload.resize(static_cast<std::size_t>(*length));
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed :" << *length;
        return fail();
    }
    if (!readExactly(stream.get(), payload.data(), payload.size(), "content read file failed-----errno:"))
        return fail();
    // Parsed into a list of its own, so the caller's items are replaced only once the whole block
    // has proved readable.
    std::optional<ItemList> parsed = parseModuleText(payload);
    if (!parsed) {
        NOTE_LOG(ERROR) << "module format error";
        return fail();
    }
    items = std::move(*parsed);
    return true;
}

std::int64_t getFileSize(const char* path) {
    IwStream stream = iwfopen(path, "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
        return -1;
    }
    const std::int64_t size = fileSizeOrLog(stream.get(), "fseek failed-----errno:", ErrmsgLabel::Plain).value_or(-1);
    // A failed close also gives -1, even when the size was already known.
    if (!closeOwnStream(stream)) return -1;
    return size;
}

}  // namespace notecore
