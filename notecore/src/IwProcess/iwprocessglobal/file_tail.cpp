/*
 * Prepares an open file for appending by checking its version and tail word and then moving to its
 * end. checkedEnd does the checks, and fail turns a refusal into a closed stream for both public
 * forms. The form without an end position calls the other and adds the test for 0.
 */
#include "IwProcess/iwprocessglobal/file_tail.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"

#include <optional>
#include <string_view>

namespace notecore {
namespace {

using log::ErrmsgLabel;

constexpr std::string_view kSeekText = "fseek failed-----errno:";
constexpr std::string_view kReadText = "read file tail failed-----errno:";

// The tail is the 4-byte word followed by a 4-byte offset, so stepping back 8 bytes from the end
// lands on the word: in a file of 500 bytes it is read from 492 to 495.
bool hasTailWord(std::FILE* file) {
    char word[container::kTailWord.size()];
    if (!seekOrLog(file, -static_cast<long>(container::kTailSize), SEEK_END, kSeekText, ErrmsgLabel::Plain) ||
        !readOrLog(file, word, sizeof word, kReadText, ErrmsgLabel::Plain))
        return false;
    if (std::string_view(word, sizeof word) == container::kTailWord) return true;
    NOTE_LOG(ERROR) << "file trail str error";
    return false;
}

// The end position after the checks, or none.
std::optional<std::int64_t> checkedEnd(std::FILE* file) {
    char version[container::kVersionSize];
    if (!seekOrLog(file, container::kTypeWordSize, SEEK_SET, kSeekText, ErrmsgLabel::Plain) ||
        !readOrLog(file, version, sizeof version, kReadText, ErrmsgLabel::Plain))
        return std::nullopt;
    // Only a version below the current one skips the tail word; an equal or newer one must have
    // it.
    const bool olderFile = compareFileVersions(textUpToZero(version, sizeof version), kCurrentFileVersion) < 0;
    if (!olderFile && !hasTailWord(file)) return std::nullopt;
    // The reads above left the stream inside the file. This seek gives the end position and is
    // also what C requires between reading and writing on a stream opened for update.
    if (!seekOrLog(file, 0, SEEK_END, kSeekText, ErrmsgLabel::Plain)) return std::nullopt;
    return std::ftell(file);
}

bool fail(IwStream& stream) {
    if (!iwfclose(stream, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
    return false;
}

}  // namespace

bool move2FileTail(IwStream& stream, std::int64_t& endPosition) {
    if (!stream) {
        NOTE_LOG(ERROR) << "ERROR para fp is null";
        return false;
    }
    const auto end = checkedEnd(stream.get());
    if (!end) return fail(stream);
    endPosition = *end;
    return true;
}

bool move2FileTail(IwStream& stream) {
    std::int64_t end = 0;
    if (!move2FileTail(stream, end)) return false;
    if (end != 0) return true;
    // The other form succeeded and left the stream open, so it must be closed here to keep the
    // rule for failures.
    NOTE_LOG(ERROR) << "wrong file tail site, no possible 0";
    return fail(stream);
}

}  // namespace notecore
