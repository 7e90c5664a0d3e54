/*
 * Writes the parts of a container file: the header, blocks with their length word in front, and
 * the tail that names the footer's offset. Once a stream is open, a failed write or refused input
 * closes it through fail, so a caller must stop at the first false and not use the stream again.
 * writeIndexAndTailToFile shows the order at the end of a file: index block, then tail, then the
 * closing flush.
 */
#include "IwProcess/iwprocessglobal/block_writers.h"

#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/footer_order.h"
#include "IwProcess/iwprocessglobal/module_text.h"
#include "log/note_log.h"

#include <optional>
#include <string>

namespace notecore {
namespace {

using log::ErrmsgLabel;

// Every writer failure ends the same way: the stream is closed and the handle cleared.
bool fail(IwStream& stream) {
    iwfclose(stream, kCloseOnly);
    return false;
}

bool writeInt32(IwStream& stream, std::int32_t value) {
    const auto bytes = container::encodeInt32(value);
    return iwfwrite(bytes.data(), 1, bytes.size(), stream, WritePosition::AfterStart);
}

bool writeBlock(IwStream& stream, const void* data, std::size_t length) {
    // The length word goes first because readers need it to find the end of the payload; if it
    // can't be written, the payload isn't tried.
    if (!writeInt32(stream, static_cast<std::int32_t>(static_cast<std::uint32_t>(length))) ||
        !iwfwrite(data, 1, length, stream, WritePosition::AfterStart)) {
        NOTE_LOG(ERROR) << "iwfwrite error";
        return fail(stream);
    }
    return true;
}

// Takes the text already built and refuses an empty list as well as a text that couldn't be built.
// Either way the stream is closed before anything is written.
bool writeModuleText(IwStream& stream, bool hasItems, const std::optional<std::string>& text) {
    if (!hasItems || !text) return fail(stream);
    return writeBlock(stream, text->data(), text->size());
}

bool hasStream(IwStream& stream) {
    if (stream) return true;
    NOTE_LOG(ERROR) << "ERROR para fp is null";
    return false;
}

}  // namespace

bool writeHeaderStrToFile(IwStream& stream, std::string_view header) {
    if (header.empty()) {
        NOTE_LOG(ERROR) << "file header string error";
        return fail(stream);
    }
    // The header is the one part written with AtStart; length words, payloads and the tail use
    // AfterStart.
    if (!iwfwrite(header.data(), 1, header.size(), stream, WritePosition::AtStart)) {
        NOTE_LOG(ERROR) << "iwfwrite error";
        return fail(stream);
    }
    return true;
}

bool writeDataToFile(IwStream& stream, const void* data, std::size_t length) {
    // Without a stream there is nothing to close, so this returns directly instead of going
    // through fail.
    if (!hasStream(stream)) return false;
    // An empty block is refused because readBlockLength accepts only lengths above 0 and could
    // never read it back.
    if (length == 0) {
        NOTE_LOG(ERROR) << "dataLen is 0";
        return fail(stream);
    }
    if (!data) {
        NOTE_LOG(ERROR) << "dataContent is nullptr";
        return fail(stream);
    }
    return writeBlock(stream, data, length);
}

bool writeModuleItemToFile(IwStream& stream, ItemList& items, ItemOrder order) {
    if (!hasStream(stream)) return false;
    // Sorts the caller's own list, which stays in footer order after the call, even if the write
    // fails.
    if (order == ItemOrder::FooterOrder) sortIndexItems(items);
    return writeModuleText(stream, !items.empty(), buildModuleText(items));
}

bool writeIndexToFile(IwStream& stream, IwFileIndexModule& index, ItemOrder order) {
    if (!hasStream(stream)) return false;
    if (order == ItemOrder::FooterOrder) index.sortItems();
    return writeModuleText(stream, !index.items().empty(), buildModuleText(index));
}

// The word and the offset go out in one write: a tail word without its offset would end the
// file in four bytes that name no footer.
bool writeTailStrToFile(IwStream& stream, std::int32_t footerOffset) {
    std::string tail(container::kTailWord);
    const auto offset = container::encodeInt32(footerOffset);
    tail.append(offset.begin(), offset.end());
    if (!iwfwrite(tail.data(), 1, tail.size(), stream, WritePosition::AfterStart)) {
        NOTE_LOG(ERROR) << "iwfwrite tail error";
        return fail(stream);
    }
    return true;
}

bool writeIndexAndTailToFile(const char* path, IwFileIndexModule& index) {
    // "rb+" needs an existing file and keeps its content, so the footer is added behind the blocks
    // already there.
    IwStream stream = iwfopen(path, "rb+");
    if (!stream) {
        NOTE_LOG(ERROR) << "file open error";
        return false;
    }
    if (std::fseek(stream.get(), 0, SEEK_END) != 0) {
        NOTE_LOG_SYSTEM_ERROR("fseek failed-----errno:", ErrmsgLabel::Plain);
        return fail(stream);
    }
    // Taken before the index is written, because writing moves the position. In a file of 500
    // bytes the footer block starts at 500, and the tail stores 500 however long the index is.
    const long footerOffset = std::ftell(stream.get());
    // On failure the writer has already closed the stream, so this branch and the one for the tail
    // only log and return.
    if (!writeIndexToFile(stream, index, ItemOrder::FooterOrder)) {
        NOTE_LOG(ERROR) << " write page moudle into file failed";
        return false;
    }
    // A footer past the int32 range cannot have been written: iwfwrite refuses files of 2 GiB.
    if (!writeTailStrToFile(stream, static_cast<std::int32_t>(footerOffset))) {
        NOTE_LOG(ERROR) << "writeTailStrToFile error";
        return false;
    }
    // Buffered bytes may fail to reach the file as late as this, so success is reported only after
    // the close.
    if (!iwfclose(stream, kFlushSyncClose)) {
        NOTE_LOG(ERROR) << "flushfsyncfclose error";
        return false;
    }
    return true;
}

}  // namespace notecore
