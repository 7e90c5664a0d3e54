/*
 * Reads the identifying bytes at the front of a file and returns them as text. Each reader opens a
 * stream and passes a reading function to readWithOwnStream, which closes the stream and turns a
 * failed close into an empty result. The readers differ in what they demand first: typeAndVersion
 * wants a minimum size and a current type word, versionBehindTypeWord only the type word, and
 * leadingText neither.
 */
#include "IwProcess/iwprocessglobal/file_identification.h"

#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "log/debug_dump.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace notecore {
namespace {

using container::kTailSize;
using container::kTypeWordSize;
using container::kVersionSize;
using log::ErrmsgLabel;

// Runs read on a stream of the file and closes it; empty when read gives nothing or the close
// fails.
std::string readWithOwnStream(IwStream& stream, const std::function<std::string(std::FILE*)>& read) {
    std::string text = read(stream.get());
    if (!closeOrLog(stream)) return {};
    return text;
}

// The field of size bytes at offset, up to its first zero byte; none after logging.
std::optional<std::string> readField(std::FILE* file, long offset, std::size_t size, std::string_view seekText,
                                     std::string_view readText) {
    // The buffer has room for the longest field read here, so size must not exceed kVersionSize;
    // the callers pass the 4 bytes of the type word or the 20 of the version.
    char bytes[kVersionSize] = {};
    if (!seekOrLog(file, offset, SEEK_SET, seekText, ErrmsgLabel::Comma)) return std::nullopt;
    if (!readOrLog(file, bytes, size, readText, ErrmsgLabel::Comma)) return std::nullopt;
    return textUpToZero(bytes, size);
}

std::string typeAndVersion(std::FILE* file) {
    const std::optional<std::int64_t> size = fileSizeOrLog(file, "fseek failed-----errno:", ErrmsgLabel::Plain);
    if (!size) return {};
    // The minimum is 20 version bytes plus 8 tail bytes, so a file of 27 bytes is refused before
    // its type word is looked at.
    if (*size < static_cast<std::int64_t>(kVersionSize + kTailSize)) {
        NOTE_LOG(ERROR) << "filesize error";
        return {};
    }
    // The stream has to stand at offset 0 for the type word. The version read further down does no
    // seek of its own and relies on following directly at offset 4.
    if (!seekOrLog(file, 0, SEEK_SET, "fseek failed-----errno:", ErrmsgLabel::Plain)) return {};
    char typeWord[kTypeWordSize];
    if (!readOrLog(file, typeWord, sizeof typeWord, "idenification read file failed-----errno:", ErrmsgLabel::Comma))
        return {};
    // Only behind a current type word are the next 20 bytes the version, so the word is tested
    // before they are read.
    if (!isCurrentTypeWord(textUpToZero(typeWord, sizeof typeWord))) {
        NOTE_LOG(ERROR) << "file type error";
        return {};
    }
    char version[kVersionSize];
    if (!readOrLog(file, version, sizeof version, "idenification read file failed-----errno:", ErrmsgLabel::Comma))
        return {};
    std::string text = textUpToZero(version, sizeof version);
    DEBUGLOG(__FILE__, __LINE__, true, "strVerify", text);
    return text;
}

std::string versionBehindTypeWord(std::FILE* file) {
    const auto typeWord = readField(file, 0, kTypeWordSize, "fseek error-----errno:", "read file error-----errno:");
    if (!typeWord) return {};
    if (!isCurrentTypeWord(*typeWord)) {
        NOTE_LOG(ERROR) << "file type error";
        return {};
    }
    // The offset skips the type word, so the version field is bytes 4 to 23.
    const auto version =
        readField(file, kTypeWordSize, kVersionSize, "fseek error-----errno:", "read file ver failed-----errno:");
    if (!version) return {};
    NOTE_LOG(INFO) << "fileVersion:" << *version;
    return *version;
}

// The first size bytes as text, logged under label.
std::string leadingText(const char* path, std::size_t size, std::string_view label) {
    IwStream stream = iwfopen(path, "rb");
    if (!stream) return {};
    return readWithOwnStream(stream, [size, label](std::FILE* file) -> std::string {
        const auto text = readField(file, 0, size, "fseek error-----errno:", "read file error-----errno:");
        if (!text) return {};
        NOTE_LOG(INFO) << label << *text;
        return *text;
    });
}

}  // namespace

std::string readFileTypeAndVersion(const char* path) {
    if (!path || !*path) {
        NOTE_LOG(ERROR) << "ERROR para filePath is null";
        return {};
    }
    IwStream stream = iwfopen(path, "rb");
    if (!stream) {
        NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
        return {};
    }
    return readWithOwnStream(stream, typeAndVersion);
}

std::string readFileVersion(const char* path) {
    IwStream stream = iwfopen(path, "rb");
    if (!stream) return {};
    return readWithOwnStream(stream, versionBehindTypeWord);
}

std::string readFileTypeWord(const char* path) { return leadingText(path, kTypeWordSize, "sFileType:"); }

// In a file of the current format these bytes begin with the type word, so a version "V1" would
// come back as "noteV1"; the result is a plain version only for files that start with it.
std::string readVersionAtStart(const char* path) { return leadingText(path, kVersionSize, "fileVersion:"); }

// The version must equal an entry of kFileVersions as a whole text. No order is applied, so a
// version newer than the listed ones gives false.
bool isKnownVersionFile(const char* path) {
    const std::string version = readFileTypeAndVersion(path);
    return std::find(kFileVersions.begin(), kFileVersions.end(), version) != kFileVersions.end();
}

}  // namespace notecore
