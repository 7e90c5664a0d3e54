/*
 * Decides whether a note or mark file can be used by checking its header, version, tail, footer
 * and the blocks the footer names, in that order. verifyFile runs the steps on one stream; a
 * VersionRule may settle the result as soon as the version is read, and a TailRule chooses how the
 * file's end is checked. The public functions differ in the rules they pass, and verifyFileUseful
 * applies both sets. Of a block named by the footer only the length word is read, so its content
 * is not judged.
 */
#include "IwProcess/iwprocessglobal/file_verification.h"

#include "IwProcess/iwprocessglobal/block_readers.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "adapter/wfile.h"
#include "log/debug_dump.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace notecore {
namespace {

using container::kLengthWordSize;
using container::kLengthWordSpan;
using container::kTailWord;
using log::ErrmsgLabel;

// What the version read decides: nothing (the check goes on) or the result of the whole check.
using VersionRule = std::function<std::optional<bool>(const std::string& version)>;

// How the end of the file is checked.
enum class TailRule {
    WordAndOffset,  // "tail" at S - 8, then the footer offset F with F < S - 4
    OffsetOnly,     // only F at S - 4, with F <= S - 4
};

// Only an equal version lets the check go on. An older file gets true at once, with no look at its
// tail or blocks, and a newer one gets false, so true vouches for the structure only when the file
// has the current version.
std::optional<bool> againstCurrentVersion(const std::string& version) {
    const int order = compareFileVersions(kCurrentFileVersion, version);
    if (order == 0) return std::nullopt;
    if (order > 0) {
        NOTE_LOG(WARNING) << "file need update.";
        return true;
    }
    NOTE_LOG(WARNING) << "app need update";
    return false;
}

// The returned rule holds a view, not a copy, so the text behind required must live until the
// check is over. In verifyFileUseful that text is the temporary from readFileVersion, which lasts
// to the end of the full expression and so through the whole call.
VersionRule exactly(std::string_view required) {
    return [required](const std::string& version) -> std::optional<bool> {
        if (version == required) return std::nullopt;
        // Both branches refuse the file; the comparison only picks the message.
        if (compareFileVersions(kCurrentFileVersion, version) < 0) NOTE_LOG(ERROR) << "app need update";
        else NOTE_LOG(ERROR) << "file need update";
        return false;
    };
}

// True when the seek succeeded, false once its failure has been logged.
bool seekFailedLogged(std::FILE* file, long offset, int origin) {
    return seekOrLog(file, offset, origin, "fseek failed-----errno:", ErrmsgLabel::Plain);
}

// Path, existence, open, type word and version. The stream is left open on success.
std::optional<std::string> openAndReadVersion(const char* path, IwStream& stream) {
    if (!path || !*path) {
        NOTE_LOG(ERROR) << "ERROR para filePath is null";
        return std::nullopt;
    }
    if (wfileAccess(path, 0) != 0) {
        NOTE_LOG(ERROR) << "filePath not exist";
        return std::nullopt;
    }
    stream = iwfopen(path, "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
        return std::nullopt;
    }
    constexpr std::string_view readText = "idenification read file failed-----errno:";
    char typeWord[container::kTypeWordSize];
    if (!seekFailedLogged(stream.get(), 0, SEEK_SET) ||
        !readOrLog(stream.get(), typeWord, sizeof typeWord, readText, ErrmsgLabel::Comma))
        return std::nullopt;
    if (!isCurrentTypeWord(textUpToZero(typeWord, sizeof typeWord))) {
        NOTE_LOG(ERROR) << "file type error";
        return std::nullopt;
    }
    char version[container::kVersionSize];
    if (!seekFailedLogged(stream.get(), container::kTypeWordSize, SEEK_SET) ||
        !readOrLog(stream.get(), version, sizeof version, readText, ErrmsgLabel::Comma))
        return std::nullopt;
    // The version is returned as it stands; whether it is acceptable is left to the caller's rule.
    return textUpToZero(version, sizeof version);
}

std::optional<std::int32_t> readInt32(std::FILE* file, std::string_view failureText) {
    unsigned char bytes[kLengthWordSize];
    if (!readOrLog(file, bytes, sizeof bytes, failureText, ErrmsgLabel::Comma)) return std::nullopt;
    // The value is signed, so a damaged word can come out negative, and the callers test for that
    // before they use it as an offset or length.
    return container::decodeInt32(bytes);
}

// In a file of 1000 bytes, WordAndOffset reads the word at 992 and then the offset directly behind
// it, while OffsetOnly seeks to 996 itself. Either way the stream stands at 996 when the offset is
// read.
std::optional<std::int64_t> footerOffset(std::FILE* file, std::int64_t fileSize, TailRule rule) {
    if (rule == TailRule::WordAndOffset) {
        if (!seekFailedLogged(file, static_cast<long>(fileSize - container::kTailSize), SEEK_SET)) return std::nullopt;
        char word[kTailWord.size()];
        if (!readOrLog(file, word, sizeof word, "site read file failed-----errno:", ErrmsgLabel::Comma))
            return std::nullopt;
        if (std::string_view(word, sizeof word) != kTailWord) {
            NOTE_LOG(ERROR) << "file tail string error";
            return std::nullopt;
        }
    } else if (!seekFailedLogged(file, static_cast<long>(fileSize - kLengthWordSpan), SEEK_SET)) {
        return std::nullopt;
    }
    const auto offset = readInt32(file, "read tail site data failed-----errno:");
    if (!offset) return std::nullopt;
    // The two rules differ by one at the upper end: for 1000 bytes WordAndOffset takes offsets 0
    // to 995, OffsetOnly 0 to 996.
    const bool inRange = rule == TailRule::WordAndOffset ? *offset >= 0 && *offset < fileSize - kLengthWordSpan
                                                         : *offset >= 0 && *offset <= fileSize - kLengthWordSpan;
    if (inRange) return *offset;
    if (rule == TailRule::WordAndOffset) NOTE_LOG(ERROR) << "file tail site data value error";
    else NOTE_LOG(ERROR) << "file tail site data value error nSite:" << *offset << " fileSize:" << fileSize;
    return std::nullopt;
}

// The length word at offset, read after seeking there.
std::optional<std::int32_t> lengthAt(std::FILE* file, std::int64_t offset) {
    if (!seekFailedLogged(file, static_cast<long>(offset), SEEK_SET)) return std::nullopt;
    return readInt32(file, "content size read file failed-----errno:");
}

// Length word and payload lie inside the file.
bool blockFits(std::int64_t offset, std::int32_t length, std::int64_t fileSize) {
    // The offset is 64 bits wide, so the sum cannot overflow for a large length word. In a file of
    // 1000 bytes, a block at 900 may hold at most 96 bytes: 900 + 4 + 96 = 1000.
    return length >= 0 && length <= fileSize && offset + kLengthWordSpan + length <= fileSize;
}

// The footer's keys as one debug line ("strKey:PAGE1strKey:PAGE2..."): a line per key would
// cost a log line per block of every file a search checks.
void logFooterKeys(const ItemList& footer) {
    // The flag is true only with the last key, which keeps the earlier keys on the same line. An
    // empty footer logs nothing.
    for (std::size_t at = 0; at < footer.size(); ++at)
        DEBUGLOG(__FILE__, __LINE__, at + 1 == footer.size(), "strKey", footer[at].first);
}

// Every block the footer names; footer items that name none are skipped.
bool footerBlocksFit(std::FILE* file, const ItemList& footer, std::int64_t footerAt, std::int64_t fileSize) {
    logFooterKeys(footer);
    for (const auto& [key, value] : footer) {
        // This item's value is not a block offset, so it is skipped before it could be taken for
        // one.
        if (key == container::kDirtyKey) continue;
        const std::int64_t offset = footerItemValue(value);
        // Zero stands for no block: the file's type word is at offset 0, so no block can begin
        // there.
        if (offset == 0) continue;
        // The blocks a footer names lie before it: with the footer at 800, an item pointing to 801
        // is refused.
        if (offset > footerAt) {
            NOTE_LOG(ERROR) << "data offset error";
            return false;
        }
        // The length word itself must lie inside the file before lengthAt reads it; blockFits can
        // test the payload only after that.
        if (offset < 0 || offset + kLengthWordSpan > fileSize) {
            NOTE_LOG(ERROR) << "tmpSite error";
            return false;
        }
        const auto length = lengthAt(file, offset);
        if (!length) return false;
        if (!blockFits(offset, *length, fileSize)) {
            // Reached for a negative length and also for one that runs past the end of the file;
            // the logged number tells which.
            NOTE_LOG(ERROR) << "nRead is error cause it's negative:" << *length;
            return false;
        }
    }
    // A footer without items, or with only skipped ones, passes.
    return true;
}

bool containerIsSound(IwStream& stream, TailRule rule) {
    if (!seekFailedLogged(stream.get(), 0, SEEK_END)) return false;
    // The size is taken once, and the range checks that follow all measure against it.
    const std::int64_t fileSize = std::ftell(stream.get());
    const auto footerAt = footerOffset(stream.get(), fileSize, rule);
    if (!footerAt) return false;
    const auto footerLength = lengthAt(stream.get(), *footerAt);
    if (!footerLength) return false;
    // The footer is a block like the others, so its length is checked before
    // readModuleItemFromFile is asked to read its items.
    if (!blockFits(*footerAt, *footerLength, fileSize)) {
        NOTE_LOG(ERROR) << "content size read file failed-----errno:";
        return false;
    }
    ItemList footer;
    if (!readModuleItemFromFile(stream, footer, *footerAt)) {
        NOTE_LOG(ERROR) << "readModuleItemFromFile error";
        return false;
    }
    return footerBlocksFit(stream.get(), footer, *footerAt, fileSize);
}

bool verifyFile(const char* path, const VersionRule& versionRule, TailRule tailRule) {
    IwStream stream;
    const auto version = openAndReadVersion(path, stream);
    if (!version) return false;
    // The condition asks whether the rule gave a verdict, not whether the verdict is true; a
    // verdict of false also ends the check here. Without one the structure is checked.
    if (const auto verdict = versionRule(*version)) return *verdict;
    if (!containerIsSound(stream, tailRule)) return false;
    // A sound file still fails the check when its stream cannot be closed.
    return closeOrLog(stream);
}

}  // namespace

bool verifyNoteFileUseful(const char* path) { return verifyFile(path, againstCurrentVersion, TailRule::WordAndOffset); }

// The version must match as an exact text. The word "tail" is not looked for, so a file that ends
// with just the footer offset can pass.
bool verifyFileUsefulWithVersion(const char* path, std::string_view version) {
    return verifyFile(path, exactly(version), TailRule::OffsetOnly);
}

bool verifyFileUseful(const char* path) {
    // The version asked for is the file's own, so this call is in effect a check of the type word
    // and the structure under the looser tail rule. The call after it compares with the library's
    // current version and, when the two are equal, checks the structure again with the tail word
    // required. The file is opened anew for each of these steps.
    if (!verifyFileUsefulWithVersion(path, readFileVersion(path))) return false;
    if (!verifyNoteFileUseful(path)) {
        NOTE_LOG(ERROR) << "verifyFileUseful file error";
        return false;
    }
    return true;
}

}  // namespace notecore
