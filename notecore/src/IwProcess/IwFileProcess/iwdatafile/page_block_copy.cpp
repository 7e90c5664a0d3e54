/*
 * Copies blocks one after another, each as a length word followed by its payload, and moves the
 * page record's offsets from source to copy. The first failure ends the run through failureEnd,
 * which closes the output; blocks copied before it already carry new offsets, while the failed one
 * and those after it keep the source's.
 */
#include "IwProcess/IwFileProcess/iwdatafile/page_block_copy.h"

#include "IwProcess/iwprocessglobal/container_format.h"
#include "log/note_log.h"

#include <new>
#include <vector>

namespace notecore {
namespace {

int copyOneBlock(IwFileLoad& source, IwStream& output, IwPageFeature& page, const PageBlockKind& kind) {
    std::int32_t& offset = page.*kind.offset;
    if (offset == 0) return 0;
    // The position has to be taken before the length word is written, because the block begins
    // with that word.
    const long position = output ? std::ftell(output.get()) : -1;
    const std::int32_t length = (source.*kind.readLength)(page);
    // A negative length is treated like 0; past this point the casts to size_t cannot wrap.
    if (length <= 0) {
        offset = 0;
        return 0;
    }
    std::vector<unsigned char> payload;
    try {
        payload.assign(static_cast<std::size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << kind.allocationFailureText;
        return 11;
    }
    // The reader is given the record while it still names the source block, so the offset is
    // replaced only after both writes succeed.
    if ((source.*kind.readPayload)(page, payload.data(), length) != 0) {
        NOTE_LOG(ERROR) << kind.readFailureText;
        return 13;
    }
    const auto lengthWord = container::encodeInt32(length);
    if (!iwfwrite(lengthWord.data(), 1, lengthWord.size(), output, WritePosition::AfterStart) ||
        !iwfwrite(payload.data(), 1, static_cast<std::size_t>(length), output, WritePosition::AfterStart)) {
        NOTE_LOG(ERROR) << "iwfwrite error";
        return 18;
    }
    // A block written below 2 GiB begins at an int32 offset.
    offset = static_cast<std::int32_t>(position);
    return 0;
}

int failureEnd(IwStream& output, int code) {
    // A clean close passes the first failure's code on; a failed close replaces it, so 13 becomes
    // 25.
    if (iwfclose(output, kCloseOnly)) return code;
    NOTE_LOG(ERROR) << "fclose error";
    return 25;
}

}  // namespace

int copyPageBlocks(IwDataFile& dataFile, IwStream& output, IwPageFeature& page, std::span<const PageBlockKind> blocks,
                   std::string_view notInitialisedText) {
    if (!dataFile.isInitialised()) {
        NOTE_LOG(ERROR) << notInitialisedText;
        for (const PageBlockKind& kind : blocks) page.*kind.offset = 0;
        return failureEnd(output, 12);
    }
    for (const PageBlockKind& kind : blocks) {
        if (const int code = copyOneBlock(dataFile.fileLoad(), output, page, kind); code != 0)
            return failureEnd(output, code);
    }
    return 0;
}

}  // namespace notecore
