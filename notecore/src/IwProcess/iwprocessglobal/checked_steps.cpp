/*
 * Wraps single stdio steps so that a failure is logged with the text its caller passes and comes
 * back as false or an empty optional. The two fileSizeOrLog overloads differ only in the handle
 * they measure and share sizeOrLog for the outcome.
 */
#include "IwProcess/iwprocessglobal/checked_steps.h"

#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/system_calls.h"

#include <cerrno>
#include <cstring>

namespace notecore {

bool seekOrLog(std::FILE* file, long offset, int origin, std::string_view failureText, log::ErrmsgLabel label) {
    if (std::fseek(file, offset, origin) == 0) return true;
    NOTE_LOG_SYSTEM_ERROR(failureText, label);
    return false;
}

namespace {

// A negative size is the failure signal; 0 is a valid result, so an empty file gives 0 and not
// none.
std::optional<std::int64_t> sizeOrLog(std::int64_t size, std::string_view failureText, log::ErrmsgLabel label) {
    if (size >= 0) return size;
    NOTE_LOG_SYSTEM_ERROR(failureText, label);
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> fileSizeOrLog(std::FILE* file, std::string_view failureText, log::ErrmsgLabel label) {
    return sizeOrLog(streamFileSize(file), failureText, label);
}

std::optional<std::int64_t> fileSizeOrLog(IwStream& stream, std::string_view failureText, log::ErrmsgLabel label) {
    return sizeOrLog(streamFileSize(stream), failureText, label);
}

bool readOrLog(std::FILE* file, void* buffer, std::size_t size, std::string_view failureText, log::ErrmsgLabel label) {
    if (std::fread(buffer, 1, size, file) == size) return true;
    NOTE_LOG_SYSTEM_ERROR(failureText, label);
    return false;
}

bool readWordOrLog(std::FILE* file, std::int32_t& value, std::string_view failureText) {
    unsigned char word[container::kLengthWordSize];
    if (!readOrLog(file, word, sizeof word, failureText, log::ErrmsgLabel::Comma)) return false;
    // Assigned only after all the bytes came, so on failure the caller's variable keeps what it
    // had.
    value = container::decodeInt32(word);
    return true;
}

bool closeOrLog(IwStream& stream) {
    // An empty stream counts as closed. The handle is given up before fclose runs, because a
    // stream must not be closed again even when fclose reports an error.
    if (!stream || systemCalls().fclose(stream.release()) == 0) return true;
    NOTE_LOG(ERROR) << "fclose error";
    return false;
}

// strnlen stops at size, so a field without a zero byte yields all its bytes.
std::string textUpToZero(const char* bytes, std::size_t size) { return std::string(bytes, ::strnlen(bytes, size)); }

bool isCurrentTypeWord(std::string_view typeWord) {
    return typeWord == container::kNoteTypeWord || typeWord == container::kMarkTypeWord;
}

}  // namespace notecore
